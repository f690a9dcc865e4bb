/*
 * Turns the input events and frame steps it is told about into script lines in a file. An event is
 * stamped with the current frame number, and the frame start that follows writes that frame's time
 * step, flushes and moves the number on, so events must arrive before their frame's start. The
 * first failed write or flush ends the recording for good, and later calls write nothing.
 */
#include "engine/input/InputRecorder.h"

#include "engine/content/ContentError.h"
#include "engine/input/InputScript.h"

#include <cerrno>
#include <cstring>

namespace leapling {

InputRecorder::InputRecorder(const std::filesystem::path& file, uint32_t seed, LogSink log)
    : file_(file), out_(file, std::ios::binary | std::ios::trunc), log_(std::move(log)) {
    if (!out_.is_open()) {
        throw ContentError(file_.generic_string(), "", "", "cannot write the input recording");
    }
    Write("# Leapling input recording: replay with leapling --headless --scene NAME --input " +
          file.filename().string());
    Write("seed " + std::to_string(seed));
    Flush();
}

void InputRecorder::OnInputEvent(const InputEvent& event) { Write(InputScript::EventLine(frame_, event)); }

void InputRecorder::OnFrameStart(double realDeltaSeconds) {
    Write(InputScript::FrameTimeLine(frame_, realDeltaSeconds));
    // Flushed every frame, so a crash still leaves the run that led to it.
    Flush();
    ++frame_;
}

void InputRecorder::Write(const std::string& line) {
    if (!recording_) return;
    out_ << line << '\n';
    if (!out_) GiveUp();
}

void InputRecorder::Flush() {
    // Buffered text can fail here rather than in Write, since a full disk may show only when the
    // buffer goes out.
    if (recording_ && !out_.flush()) GiveUp();
}

void InputRecorder::GiveUp() {
    recording_ = false;
    // The stream keeps no reason of its own; errno still holds the failed write's.
    const std::string why = errno != 0 ? std::strerror(errno) : "the write failed";
    if (log_) {
        log_("Could not write the input recording " + file_.generic_string() + " (" + why + "); it ends at frame " +
             std::to_string(frame_) + " and the game goes on without recording");
    }
    out_.close();
}

}  // namespace leapling
