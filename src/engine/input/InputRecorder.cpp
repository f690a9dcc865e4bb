/*
 * Streams input events and frame time steps to a text file as script lines, after a header with a
 * replay hint and the seed. A frame counter stamps the lines.
 */
#include "engine/input/InputRecorder.h"

#include "engine/content/ContentError.h"
#include "engine/input/InputScript.h"

namespace leapling {

InputRecorder::InputRecorder(const std::filesystem::path& file, uint32_t seed)
    : file_(file), out_(file, std::ios::binary | std::ios::trunc) {
    Write("# Leapling input recording: replay with leapling --headless --scene NAME --input " +
          file.filename().string());
    Write("seed " + std::to_string(seed));
    out_.flush();
}

void InputRecorder::OnInputEvent(const InputEvent& event) { Write(InputScript::EventLine(frame_, event)); }

void InputRecorder::OnFrameStart(double realDeltaSeconds) {
    Write(InputScript::FrameTimeLine(frame_, realDeltaSeconds));
    // Flushed every frame, so a crash still leaves the run that led to it.
    out_.flush();
    // Moves on only after the dt line is written, so a frame's events come before its time step
    // and share its number.
    ++frame_;
}

void InputRecorder::Write(const std::string& line) {
    out_ << line << '\n';
    if (!out_) throw ContentError(file_.generic_string(), "", "", "cannot write the input recording");
}

}  // namespace leapling
