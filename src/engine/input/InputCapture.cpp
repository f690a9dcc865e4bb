#include "engine/input/InputCapture.h"

#include "engine/input/InputScript.h"

#include <algorithm>

namespace leapling {

InputCapture::InputCapture(std::size_t limitBytes) : limitBytes_(limitBytes) {}

void InputCapture::OnInputEvent(const InputEvent& event) {
    recent_.push_back({.frame = frame_, .isEvent = true, .event = event});
    Append(recent_.back());
}

void InputCapture::OnFrameStart(double realDeltaSeconds) {
    // Events of this frame came in before its start; older frames can no longer begin a recording.
    std::erase_if(recent_, [this](const Line& kept) { return kept.frame < frame_; });
    recent_.push_back({.frame = frame_, .isEvent = false, .event = {}, .step = realDeltaSeconds});
    Append(recent_.back());
    ++frame_;
}

void InputCapture::Restart() {
    // The frame running now started at frame_ - 1; its events and time step came in before the start.
    origin_ = std::max<int64_t>(frame_ - 1, 0);
    Stop();
    recording_ = true;
    for (const Line& line : recent_) {
        if (line.frame >= origin_) Append(line);
    }
}

std::size_t InputCapture::KeptLines() const {
    return recent_.size() + static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n'));
}

void InputCapture::Stop() {
    recording_ = false;
    // clear() keeps the capacity; a long recording's memory is given back.
    std::string().swap(text_);
}

void InputCapture::Append(const Line& line) {
    if (!recording_) return;
    const int64_t frame = line.frame - origin_;
    text_ += line.isEvent ? InputScript::EventLine(frame, line.event) : InputScript::FrameTimeLine(frame, line.step);
    text_ += '\n';
    if (text_.size() > limitBytes_) Stop();
}

}  // namespace leapling
