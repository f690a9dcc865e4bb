#include "shell/FinalScene.h"

#include "shell/UserInterface.h"

namespace leapling {

namespace {

// Real seconds the closing scene stays before its fade-out.
constexpr float kClosingSeconds = 3.0f;

}  // namespace

void FinalScene::OnStart() {
    if (UserInterface::instance) UserInterface::instance->CallFadeOut(kClosingSeconds);
}

}  // namespace leapling
