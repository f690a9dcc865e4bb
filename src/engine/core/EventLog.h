#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace leapling {

// Something the game did that a player would see or hear, stamped with its frame: sounds, music changes,
// particle effects, scene loads, vibrations, camera shakes, log lines. The headless runner reports them; the
// live game does not keep them.
struct GameEvent {
    int64_t frame = 0;
    std::string type;
    std::string name;
    std::optional<Vector3> position;
    std::optional<double> value;
};

class EventLog {
public:
    explicit EventLog(bool recording) : recording_(recording) {}
    bool IsRecording() const { return recording_; }
    void Record(GameEvent event) {
        if (recording_) events_.push_back(std::move(event));
    }
    const std::vector<GameEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    bool recording_;
    std::vector<GameEvent> events_;
};

}  // namespace leapling
