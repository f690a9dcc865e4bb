/*
 * Measures how long frames take and what they draw, and sums that up for a whole run or for the
 * latest frames. BeginFrame and EndFrame bracket the work, but a frame is only booked by Close,
 * when the next one begins or Finish is called, because its full length includes the wait in
 * between. Close feeds running totals and a histogram for Total, and a ring of whole frames for
 * Recent. Call Finish before the final Report, or the last frame is not counted.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace leapling {
namespace {

double Milliseconds(FrameStats::Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

}  // namespace

const char* FrameStats::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Physics:
            return "physics";
        case Phase::Updates:
            return "updates";
        case Phase::Routines:
            return "routines";
        case Phase::Animation:
            return "animation";
        case Phase::Drawing:
            return "drawing";
        case Phase::Present:
            return "present";
        case Phase::Other:
            break;
    }
    return "other";
}

void FrameStats::BeginFrame() {
    const Clock::time_point now = Clock::now();
    // The previous frame ends where this one starts. If it worked for 4 ms and this call comes 16
    // ms after its start, its `workMs` is 4 and its `frameMs` 16.
    if (pending_) Close(now);
    if (!started_) {
        started_ = true;
        runStart_ = now;
    }
    frameStart_ = now;
    current_ = {};
}

void FrameStats::EndFrame() {
    lastEnd_ = Clock::now();
    current_.workMs = Milliseconds(lastEnd_ - frameStart_);
    // Whatever no phase claimed: input, the interface's focus, audio, destruction and scene loads.
    double claimed = 0.0;
    // Stops one short of kPhases, which relies on Other being the last phase. With 5.0 ms of work
    // and 4.2 ms claimed, Other gets 0.8 ms; it is held at zero if the claims add up to more than
    // the work.
    for (int phase = 0; phase < kPhases - 1; ++phase) claimed += current_.phaseMs[static_cast<size_t>(phase)];
    current_.phaseMs[static_cast<size_t>(Phase::Other)] = std::max(0.0, current_.workMs - claimed);
    pending_ = true;
}

void FrameStats::Finish() {
    // The last frame has no successor to end it, so it closes at its own end and its length equals
    // its work time. A second call does nothing.
    if (pending_) Close(lastEnd_);
}

void FrameStats::AddPhase(Phase phase, Clock::duration spent) {
    // Adds rather than sets, since a phase can be timed several times in one frame, as Updates is
    // in Engine::RunFrame.
    current_.phaseMs[static_cast<size_t>(phase)] += Milliseconds(spent);
}

void FrameStats::Close(Clock::time_point end) {
    pending_ = false;
    current_.frameMs = Milliseconds(end - frameStart_);
    ++frames_;
    maxMs_ = std::max(maxMs_, current_.frameMs);
    workTotal_ += current_.workMs;
    for (size_t phase = 0; phase < phaseTotals_.size(); ++phase) phaseTotals_[phase] += current_.phaseMs[phase];
    drawnTotals_.drawCalls += current_.drawn.drawCalls;
    drawnTotals_.sprites += current_.drawn.sprites;
    drawnTotals_.lights += current_.drawn.lights;
    drawnTotals_.pixels += current_.drawn.pixels;
    // The limit is applied before the cast, so a very long frame lands in bucket kBuckets instead
    // of past the end. The histogram therefore needs kBuckets + 1 entries.
    const auto bucket = static_cast<size_t>(std::min<double>(kBuckets, std::floor(current_.frameMs / kBucketMs)));
    ++histogram_[bucket];
    if (recent_.size() < kRecentFrames) {
        recent_.push_back(current_);
    } else {
        recent_[recentNext_] = current_;
    }
    // Moves on while the ring is still filling too, so it is back at 0 when the ring is full and
    // from then on points at the oldest frame.
    recentNext_ = (recentNext_ + 1) % kRecentFrames;
}

// The upper edge of the bucket holding the frame at `fraction` of the run, so a figure never flatters.
double FrameStats::Percentile(const std::vector<int64_t>& histogram, int64_t count, double fraction) {
    // The rank counts from 1. For 5 frames and a fraction of 0.5 it is 3; with bucket counts 2, 2,
    // 1 the running sum reaches 3 in the second bucket, so the result is 2 * kBucketMs.
    const auto rank = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(fraction * static_cast<double>(count))));
    int64_t seen = 0;
    for (size_t bucket = 0; bucket < histogram.size(); ++bucket) {
        seen += histogram[bucket];
        if (seen >= rank) return static_cast<double>(bucket + 1) * kBucketMs;
    }
    return 0.0;
}

// Divides by `frames`, which must not be zero; both callers return early when they have no frames.
void FrameStats::SetDrawnMeans(Summary& summary, const DrawCounts& totals, int64_t frames) {
    const auto count = static_cast<double>(frames);
    summary.drawCalls = static_cast<double>(totals.drawCalls) / count;
    summary.sprites = static_cast<double>(totals.sprites) / count;
    summary.lights = static_cast<double>(totals.lights) / count;
    summary.pixels = static_cast<double>(totals.pixels) / count;
}

FrameStats::Summary FrameStats::Total() const {
    Summary summary;
    summary.frames = frames_;
    if (frames_ == 0) return summary;
    const auto frames = static_cast<double>(frames_);
    // Wall time from the first frame's start to the last frame's end, waits between frames
    // included.
    summary.seconds = Milliseconds(lastEnd_ - runStart_) / 1000.0;
    summary.framesPerSecond = summary.seconds > 0.0 ? frames / summary.seconds : 0.0;
    summary.p50 = Percentile(histogram_, frames_, 0.5);
    summary.p99 = Percentile(histogram_, frames_, 0.99);
    // The top bucket holds every longer frame, so the largest is its own figure.
    summary.p50 = std::min(summary.p50, maxMs_);
    // A percentile is a bucket's upper edge, which can lie above the longest frame measured, so it
    // is capped there.
    summary.p99 = std::min(summary.p99, maxMs_);
    summary.max = maxMs_;
    summary.workMean = workTotal_ / frames;
    for (size_t phase = 0; phase < phaseTotals_.size(); ++phase)
        summary.phaseMeans[phase] = phaseTotals_[phase] / frames;
    SetDrawnMeans(summary, drawnTotals_, frames_);
    return summary;
}

FrameStats::Summary FrameStats::Recent() const {
    Summary summary;
    summary.frames = static_cast<int64_t>(recent_.size());
    if (recent_.empty()) return summary;
    std::vector<double> times;
    times.reserve(recent_.size());
    DrawCounts drawn;
    for (const Frame& frame : recent_) {
        times.push_back(frame.frameMs);
        // The sum of the kept frames' lengths stands for elapsed time here. Means are gathered as
        // sums first and divided after the loop.
        summary.seconds += frame.frameMs / 1000.0;
        summary.workMean += frame.workMs;
        for (size_t phase = 0; phase < frame.phaseMs.size(); ++phase) summary.phaseMeans[phase] += frame.phaseMs[phase];
        drawn.drawCalls += frame.drawn.drawCalls;
        drawn.sprites += frame.drawn.sprites;
        drawn.lights += frame.drawn.lights;
        drawn.pixels += frame.drawn.pixels;
    }
    const auto count = static_cast<double>(recent_.size());
    std::sort(times.begin(), times.end());
    const auto at = [&](double fraction) {
        // Exact, unlike the histogram figures, as the times themselves are sorted. With 5 frames,
        // 0.5 gives rank 3 and so `times[2]`, while 0.99 gives rank 5, the longest.
        const auto rank = static_cast<size_t>(std::ceil(fraction * count));
        return times[std::clamp<size_t>(rank, 1, times.size()) - 1];
    };
    summary.framesPerSecond = summary.seconds > 0.0 ? count / summary.seconds : 0.0;
    summary.p50 = at(0.5);
    summary.p99 = at(0.99);
    summary.max = times.back();
    summary.workMean /= count;
    for (double& mean : summary.phaseMeans) mean /= count;
    SetDrawnMeans(summary, drawn, summary.frames);
    return summary;
}

std::string FrameStats::Report() const {
    const Summary total = Total();
    std::string text;
    // Reused for each piece of text; snprintf cuts off whatever would not fit.
    char line[256];
    std::snprintf(line, sizeof line, "frames: %lld in %.3f s, %.1f frames per second\n",
                  static_cast<long long>(total.frames), total.seconds, total.framesPerSecond);
    text += line;
    std::snprintf(line, sizeof line, "frame time: p50 %.2f ms, p99 %.2f ms, max %.2f ms; busy %.3f ms a frame\n",
                  total.p50, total.p99, total.max, total.workMean);
    text += line;
    text += "per frame:";
    for (int phase = 0; phase < kPhases; ++phase) {
        std::snprintf(line, sizeof line, "%s %s %.3f ms", phase == 0 ? "" : ",", PhaseName(static_cast<Phase>(phase)),
                      total.phaseMeans[static_cast<size_t>(phase)]);
        text += line;
    }
    std::snprintf(line, sizeof line,
                  "\ndrawn per frame: %.1f draw calls, %.1f sprites, %.1f lights, %.0f pixels filled\n",
                  total.drawCalls, total.sprites, total.lights, total.pixels);
    text += line;
    return text;
}

}  // namespace leapling
