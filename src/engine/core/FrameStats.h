#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace leapling {

// What each frame cost, from the engine's own clock: the time from one frame's start to the next (waiting for the
// display included), the time spent in each phase of the frame, and what drawing did. It keeps a histogram of frame
// times for the whole run and the last second or so of frames for a live view, so it costs a few clock readings a
// frame and no memory that grows.
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    enum class Phase { Physics, Updates, Routines, Animation, Drawing, Present, Other };
    static constexpr int kPhases = 7;
    static const char* PhaseName(Phase phase);

    // What the renderer drew in a frame. Pixels filled count every pixel a draw covers on its target (the light map's
    // own pixels for lights), clipped to the target.
    struct DrawCounts {
        int64_t drawCalls = 0;
        int64_t sprites = 0;
        int64_t lights = 0;
        int64_t pixels = 0;
    };

    // Figures over a run or a span of frames; times in milliseconds.
    struct Summary {
        int64_t frames = 0;
        double seconds = 0.0;  // from the first frame's start to the last one's end
        double framesPerSecond = 0.0;
        double p50 = 0.0;
        double p99 = 0.0;
        double max = 0.0;
        double workMean = 0.0;  // inside the frame, waiting for the display left out
        std::array<double, kPhases> phaseMeans{};
        // Per frame.
        double drawCalls = 0.0;
        double sprites = 0.0;
        double lights = 0.0;
        double pixels = 0.0;
    };

    // Times a phase from construction to destruction and adds it to the current frame.
    class Scope {
    public:
        Scope(FrameStats& stats, Phase phase) : stats_(stats), phase_(phase), start_(Clock::now()) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { stats_.AddPhase(phase_, Clock::now() - start_); }

    private:
        FrameStats& stats_;
        Phase phase_;
        Clock::time_point start_;
    };

    // Called by the engine around each frame; a frame's time runs from its BeginFrame to the next one, or to its
    // EndFrame once Finish says no frame follows.
    void BeginFrame();
    void EndFrame();
    void Finish();
    void AddPhase(Phase phase, Clock::duration spent);
    DrawCounts& Drawn() { return current_.drawn; }

    // The whole run so far.
    Summary Total() const;
    // The most recent frames, up to about two seconds at 144 frames per second.
    Summary Recent() const;
    // The whole run as the lines `--stats` prints.
    std::string Report() const;

private:
    struct Frame {
        double frameMs = 0.0;
        double workMs = 0.0;
        std::array<double, kPhases> phaseMs{};
        DrawCounts drawn;
    };
    // Frame times in 10 microsecond steps up to 100 ms, then one bucket for longer ones.
    static constexpr double kBucketMs = 0.01;
    static constexpr int kBuckets = 10000;
    static constexpr size_t kRecentFrames = 288;

    void Close(Clock::time_point end);
    static void SetDrawnMeans(Summary& summary, const DrawCounts& totals, int64_t frames);
    static double Percentile(const std::vector<int64_t>& histogram, int64_t count, double fraction);

    bool pending_ = false;  // a frame has ended and waits for the next one's start to know its length
    bool started_ = false;
    Clock::time_point frameStart_;
    Clock::time_point runStart_;
    Clock::time_point lastEnd_;
    Frame current_;
    int64_t frames_ = 0;
    double maxMs_ = 0.0;
    double workTotal_ = 0.0;
    std::array<double, kPhases> phaseTotals_{};
    DrawCounts drawnTotals_;
    std::vector<int64_t> histogram_ = std::vector<int64_t>(kBuckets + 1, 0);
    std::vector<Frame> recent_;
    size_t recentNext_ = 0;
};

}  // namespace leapling
