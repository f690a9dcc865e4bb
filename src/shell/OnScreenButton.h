#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>

namespace leapling {

// An on-screen control that holds a named virtual button ("Jump") while a finger, or the mouse, is on its
// rectangle. Every finger counts, so the button works while another finger steers the stick.
class OnScreenButton : public Component {
public:
    std::string buttonName = "Jump";

    static void Reflect(TypeBuilder<OnScreenButton>& type);

    void OnFrame() override;
    void OnDisable() override;
};

}  // namespace leapling
