#pragma once

#include "engine/input/InputEvent.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace leapling {

class Input;

// A list of device events by frame, as text: one event per line, `#` comments, blank lines.
//   fps F  |  seed K
//   meta NAME VALUE...             a note the script carries for whoever made it; playing ignores it
//   @N down|up|tap key NAME        SDL key name, may hold spaces ("Left Shift"); tap: down now, up next frame
//   @N down|up|tap pad[S] B        gamepad slot S (pad = pad0); button 0-13 or dpup dpdown dpleft dpright
//   @N axis pad[S] leftx|lefty|rightx|righty V
//   @N connect pad[S] NAME  |  @N disconnect pad[S]
//   @N touch ID down X Y  |  @N touch ID move X Y  |  @N touch ID up [X Y]
//   @N click X Y                   mouse move and left press now, release next frame
//   @N move mouse X Y  |  @N down|up|tap mouse B      B: 0 left, 1 right, 2 middle
//   @N dt S                        the frame's real time step in seconds (recordings write one per frame)
// Frame numbers never go backwards; events of one frame keep their order.
class InputScript {
public:
    struct Entry {
        int64_t frame = 0;
        int line = 0;
        InputEvent event;
    };

    // A ContentError names the label, the line and what is wrong with it.
    static InputScript Parse(std::string_view text, const std::string& label);
    static InputScript Load(const std::filesystem::path& file);

    std::optional<double> Fps() const { return fps_; }
    std::optional<uint32_t> Seed() const { return seed_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // The notes in file order; a name may come more than once.
    const std::vector<std::pair<std::string, std::string>>& Meta() const { return meta_; }
    std::optional<double> FrameTime(int64_t frame) const;
    // The frames it takes to play every event and time step.
    int64_t Length() const;
    // Applies the frame's events, past any diversion of the devices.
    void Feed(int64_t frame, Input& input) const;
    // The gamepad slots the script uses before any line plugs them in: they count as plugged in from the start.
    // A ContentError names a line that uses a slot the script has unplugged.
    std::set<int> PadsPluggedInFromStart() const;

    // The lines that play an event and a frame's time step back exactly; the recorder writes them.
    static std::string EventLine(int64_t frame, const InputEvent& event);
    static std::string FrameTimeLine(int64_t frame, double seconds);
    // A gamepad name as a line can carry it: no '#', single spaces, never empty.
    static std::string WritableName(std::string_view name);

private:
    std::string label_;
    std::optional<double> fps_;
    std::optional<uint32_t> seed_;
    std::vector<Entry> entries_;
    std::vector<std::pair<std::string, std::string>> meta_;
    std::map<int64_t, double> frameTimes_;
};

}  // namespace leapling
