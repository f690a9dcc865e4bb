#include "engine/render/StatsOverlay.h"

#include <algorithm>
#include <cstdio>

namespace leapling {

std::vector<std::string> StatsOverlay::Lines(const FrameStats::Summary& recent) {
    std::vector<std::string> lines;
    char line[256];
    std::snprintf(line, sizeof line, "%.1f fps   frame p50 %.2f ms   p99 %.2f ms   max %.2f ms   busy %.2f ms",
                  recent.framesPerSecond, recent.p50, recent.p99, recent.max, recent.workMean);
    lines.emplace_back(line);
    std::string phases;
    for (int phase = 0; phase < FrameStats::kPhases; ++phase) {
        std::snprintf(line, sizeof line, "%s%s %.2f", phase == 0 ? "" : "   ",
                      FrameStats::PhaseName(static_cast<FrameStats::Phase>(phase)),
                      recent.phaseMeans[static_cast<size_t>(phase)]);
        phases += line;
    }
    lines.push_back(phases + " ms");
    std::snprintf(line, sizeof line, "%.0f draw calls   %.1f sprites   %.1f lights   %.2f M pixels filled",
                  recent.drawCalls, recent.sprites, recent.lights, recent.pixels / 1e6);
    lines.emplace_back(line);
    return lines;
}

void StatsOverlay::Draw(RenderDevice& device, const FrameStats& stats) {
    if (!shown_) return;
    const FrameStats::Clock::time_point now = FrameStats::Clock::now();
    if (lines_.empty() || std::chrono::duration<double>(now - refreshed_).count() >= kRefreshSeconds) {
        lines_ = Lines(stats.Recent());
        refreshed_ = now;
    }
    constexpr float kMargin = 6.0f;
    constexpr float kLineHeight = kPixelSize + 4.0f;
    float width = 0.0f;
    try {
        for (const std::string& text : lines_) {
            width = std::max(width, static_cast<float>(device.MeasureText(font_, kPixelSize, text).w));
        }
        device.FillRect({0.0f, 0.0f},
                        {width + 2.0f * kMargin, kLineHeight * static_cast<float>(lines_.size()) + kMargin},
                        {0.0f, 0.0f, 0.0f, 0.6f});
        for (size_t i = 0; i < lines_.size(); ++i) {
            device.DrawText({font_,
                             kPixelSize,
                             lines_[i],
                             {kMargin, kMargin * 0.5f + kLineHeight * static_cast<float>(i)},
                             {1.0f, 1.0f, 1.0f, 1.0f}});
        }
    } catch (const RenderError& error) {
        shown_ = false;
        log_(std::string("the frame statistics cannot be shown: ") + error.what());
    }
}

}  // namespace leapling
