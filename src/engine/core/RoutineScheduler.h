#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace leapling {

class Component;
class Time;

// Runs the timed routines of all components. Routines resume once per frame, after the frame updates, in the
// order they were started. A routine never resumes once its component or object is gone or its object is
// inactive; deactivating an object stops its routines for good.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait now. An owner whose object is inactive starts nothing.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    void ResumeDue();
    size_t RunningCount() const;

private:
    struct Entry {
        Routine::Handle coroutine;
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        std::shared_ptr<bool> ended;
        RoutineWait wait;
        double waitStartedAt = 0.0;
        int64_t waitStartedInFrame = 0;
    };

    void Resume(Entry& entry);
    bool IsDue(const Entry& entry) const;
    static bool OwnerCanRun(const Entry& entry);
    void RemoveEnded();

    const Time& time_;
    // Pointers stay put while routines start others during a resume.
    std::vector<std::unique_ptr<Entry>> entries_;
    int resumeDepth_ = 0;
};

}  // namespace leapling
