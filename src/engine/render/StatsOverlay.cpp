/*
 * Formats recent frame statistics as text and draws them as a panel, with a separate notice panel
 * below. Draw rebuilds the cached statistics lines when they are due, while SetNotice breaks a
 * notice into lines once, when its text changes. Each panel returns its lower edge, which places
 * the next one. A rendering error ends drawing for the life of the overlay.
 */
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

void StatsOverlay::SetNotice(const std::string& notice) {
    if (notice == notice_) return;
    notice_ = notice;
    noticeLines_.clear();
    size_t start = 0;
    while (start < notice.size()) {
        size_t end = std::min(notice.size(), start + kNoticeLineLength);
        if (end < notice.size()) {
            // Looks back from the limit, so a space right at it still allows a full 110-character
            // line. The search can run past this line's start into earlier text, hence the second
            // test. Without a usable space the text is cut at the limit: 250 unbroken characters
            // give lines of 110, 110 and 30.
            const size_t space = notice.rfind(' ', end);
            if (space != std::string::npos && space > start) end = space;
        }
        noticeLines_.push_back(notice.substr(start, end - start));
        start = end < notice.size() && notice[end] == ' ' ? end + 1 : end;
    }
}

void StatsOverlay::Draw(RenderDevice& device, const FrameStats& stats) {
    if (!drawable_ || (!shown_ && noticeLines_.empty())) return;
    const FrameStats::Clock::time_point now = FrameStats::Clock::now();
    if (shown_ && (lines_.empty() || std::chrono::duration<double>(now - refreshed_).count() >= kRefreshSeconds)) {
        lines_ = Lines(stats.Recent());
        refreshed_ = now;
    }
    try {
        const float statsEnd = shown_ ? DrawPanel(device, lines_, 0.0f, {1.0f, 1.0f, 1.0f, 1.0f}) : 0.0f;
        if (!noticeLines_.empty()) DrawPanel(device, noticeLines_, statsEnd, {1.0f, 0.55f, 0.45f, 1.0f});
    } catch (const RenderError& error) {
        // Clearing drawable_ is what stops further attempts, since Toggle could set shown_ again.
        shown_ = false;
        drawable_ = false;
        log_(std::string("the frame statistics and notices cannot be shown: ") + error.what());
    }
}

float StatsOverlay::DrawPanel(RenderDevice& device, const std::vector<std::string>& lines, float top,
                              const Color& color) const {
    constexpr float kMargin = 6.0f;
    constexpr float kLineHeight = kPixelSize + 4.0f;
    float width = 0.0f;
    for (const std::string& text : lines) {
        width = std::max(width, static_cast<float>(device.MeasureText(font_, kPixelSize, text).w));
    }
    // Three lines make 3 * 18 + 6 = 60 pixels, so a notice below them starts at 60.
    const float height = kLineHeight * static_cast<float>(lines.size()) + kMargin;
    device.FillRect({0.0f, top}, {width + 2.0f * kMargin, height}, {0.0f, 0.0f, 0.0f, 0.6f});
    for (size_t i = 0; i < lines.size(); ++i) {
        device.DrawText({font_,
                         kPixelSize,
                         lines[i],
                         {kMargin, top + kMargin * 0.5f + kLineHeight * static_cast<float>(i)},
                         color});
    }
    return top + height;
}

}  // namespace leapling
