#pragma once

#include "engine/core/FrameStats.h"
#include "engine/render/RenderDevice.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace leapling {

// The live frame statistics in the top-left corner of the window: frames per second, frame times, time per phase
// and what drawing did, over the last frames. The figures change twice a second, so their text is made anew only
// then and reads steadily. Below them, shown or not, a notice the window wants read (a live reload's error).
class StatsOverlay {
public:
    // `log` hears why the overlay cannot be shown (its font is missing).
    StatsOverlay(std::filesystem::path font, std::function<void(const std::string&)> log)
        : font_(std::move(font)), log_(std::move(log)) {}

    bool Shown() const { return shown_; }
    void Toggle() { shown_ = !shown_; }
    // Empty: no notice. A long one is broken into lines at spaces.
    void SetNotice(const std::string& notice);
    // Draws the lines over whatever is on the output, when shown, and the notice.
    void Draw(RenderDevice& device, const FrameStats& stats);

    // The lines for a span of frames.
    static std::vector<std::string> Lines(const FrameStats::Summary& recent);

private:
    // A panel of lines on a dark backing from `top` down; returns where it ends.
    float DrawPanel(RenderDevice& device, const std::vector<std::string>& lines, float top, const Color& color) const;

    static constexpr double kRefreshSeconds = 0.5;
    static constexpr int kPixelSize = 14;
    static constexpr size_t kNoticeLineLength = 110;

    std::filesystem::path font_;
    std::function<void(const std::string&)> log_;
    bool shown_ = false;
    std::vector<std::string> lines_;
    std::string notice_;
    std::vector<std::string> noticeLines_;
    // Off once drawing text failed (no font): it is said once, not every frame.
    bool drawable_ = true;
    FrameStats::Clock::time_point refreshed_;
};

}  // namespace leapling
