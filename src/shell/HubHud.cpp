// The hub's heads-up display: the level's clock, coins, deaths, hearts, and the camera shakes it forwards.

#include "shell/UserInterface.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "map/LEVELS_INFO.h"
#include "shell/InterfaceWidgets.h"
#include "shell/SavedState.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace leapling {

using namespace InterfaceWidgets;

namespace {

// A number in printf's fixed or scientific form with `precision` digits after the point, always with a '.'.
std::string Printed(float value, std::chars_format format, int precision) {
    char buffer[64];
    const std::to_chars_result end =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), format, precision);
    return std::string(buffer, end.ptr);
}

std::string TwoDigits(long long value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

// Sixtieths of a second in `rest`: the fraction of `rest` rounded to 7 significant decimal digits, times 60,
// truncated. Done in exact decimal arithmetic so that a fraction such as 0.35 gives 21, not 20.99...
long long Sixtieths(float rest) {
    // d.dddddde±XX, seven significant digits times 10^(exponent - 6): printf's "%.6e", made without its cost, which
    // the clock pays every frame.
    const std::string text = Printed(std::fabs(rest), std::chars_format::scientific, 6);
    const long long digits = std::stoll(text.substr(0, 1) + text.substr(2, 6));
    const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
    const int fractionDigits = 6 - exponent;
    if (fractionDigits <= 0) return 0;
    if (fractionDigits > 18) return 0;  // far below one sixtieth
    long long scale = 1;
    for (int i = 0; i < fractionDigits; ++i) scale *= 10;
    const long long fraction = digits % scale;
    const long long sixtieths = fraction * 60 / scale;
    return rest < 0.0f ? -sixtieths : sixtieths;
}

}  // namespace

std::string UserInterface::FormatValueToTime(float value) {
    const int minutes = static_cast<int>(value / 60.0f);
    const float rest = value - static_cast<float>(minutes) * 60.0f;
    const std::string minutesPart = minutes <= 0 ? "" : std::to_string(minutes) + ":";
    std::string seconds = Printed(rest, std::chars_format::fixed, 2);
    seconds = seconds.substr(0, seconds.find('.'));
    if (seconds.size() == 1) seconds = "0" + seconds;
    return minutesPart + seconds + ":" + TwoDigits(Sixtieths(rest));
}

void UserInterface::ShowClock() {
    if (clockValue_ != currentTime) {
        clockValue_ = currentTime;
        clockText_ = FormatValueToTime(currentTime);
    }
    if (timeText && timeText->text != clockText_) timeText->text = clockText_;
}

void UserInterface::AddCoin() {
    if (speedrun) return;
    ++currentCoinCount;
    ShowCoinCount();
}

void UserInterface::AddDeathCount() {
    ++currentDeathCount;
    ShowDeathCount();
    SavedState::AddDeath(GetEngine().GetPrefs(), currentSceneName);
}

void UserInterface::ShowCoinCount() {
    SetText(coinText, std::to_string(currentCoinCount) + "/" + std::to_string(CurrentRow().totalCoins));
}

void UserInterface::ShowDeathCount() { SetText(deathCountText, "x" + std::to_string(currentDeathCount)); }

void UserInterface::UpdateHearts() {
    SetShown(heartContainer, InGameplayLevel());
    for (size_t i = 0; i < hearts.size(); ++i) SetShown(hearts[i], static_cast<int>(i) < currentLives);
}

void UserInterface::TriggerCameraShake(const std::string& animationName) {
    if (cameraAnimator) cameraAnimator->SetTrigger(animationName);
    Engine& engine = GetEngine();
    engine.GetEvents().Record({engine.GetTime().FrameCount(), "shake", animationName, {}, {}});
}

}  // namespace leapling
