#include "engine/input/InputCapture.h"

#include "engine/input/InputScript.h"

#include <algorithm>

namespace leapling {

void InputCapture::OnInputEvent(const InputEvent& event) {
    lines_.push_back({.frame = frame_, .isEvent = true, .event = event});
}

void InputCapture::OnFrameStart(double realDeltaSeconds) {
    lines_.push_back({.frame = frame_, .isEvent = false, .event = {}, .step = realDeltaSeconds});
    ++frame_;
}

void InputCapture::Restart() {
    // The frame running now started at frame_ - 1; its events and time step came in before the start.
    origin_ = std::max<int64_t>(frame_ - 1, 0);
    std::erase_if(lines_, [this](const Line& line) { return line.frame < origin_; });
}

std::string InputCapture::ScriptLines() const {
    std::string text;
    for (const Line& line : lines_) {
        const int64_t frame = line.frame - origin_;
        text += line.isEvent ? InputScript::EventLine(frame, line.event) : InputScript::FrameTimeLine(frame, line.step);
        text += '\n';
    }
    return text;
}

}  // namespace leapling
