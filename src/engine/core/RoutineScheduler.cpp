#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <utility>

namespace leapling {
namespace {

// Waits of exact frame multiples (0.1 s at 60 fps) must not slip a frame through rounding.
constexpr double kWaitTolerance = 1e-6;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_) entry->coroutine.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->coroutine = routine.Release();
    entry->owner = &owner;
    entry->ownerKey = &owner;
    entry->ended = std::make_shared<bool>(false);
    RoutineHandle handle(entry->ended);
    if (!OwnerCanRun(*entry)) {
        entry->coroutine.destroy();
        return {};
    }
    Entry& running = *entry;
    entries_.push_back(std::move(entry));
    Resume(running);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.state_ != nullptr) *handle.state_ = true;
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : entries_) {
        if (entry->ownerKey == &owner) *entry->ended = true;
    }
}

bool RoutineScheduler::OwnerCanRun(const Entry& entry) {
    const Component* owner = entry.owner.Get();
    return owner != nullptr && owner->GetObject().IsActiveInHierarchy();
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
    if (time_.FrameCount() <= entry.waitStartedInFrame) return false;
    switch (entry.wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameSeconds:
            return time_.GameTime() + kWaitTolerance >= entry.waitStartedAt + entry.wait.seconds;
        case RoutineWait::Kind::RealSeconds:
            return time_.RealTime() + kWaitTolerance >= entry.waitStartedAt + entry.wait.seconds;
    }
    return false;
}

void RoutineScheduler::Resume(Entry& entry) {
    ++resumeDepth_;
    entry.coroutine.resume();
    --resumeDepth_;
    auto& promise = entry.coroutine.promise();
    if (entry.coroutine.done()) *entry.ended = true;
    if (promise.error) {
        *entry.ended = true;
        std::rethrow_exception(std::exchange(promise.error, nullptr));
    }
    // A wait never ends in the frame it began in; one begun before the first frame may end in it.
    entry.waitStartedInFrame = time_.InFrame() ? time_.FrameCount() : time_.FrameCount() - 1;
    entry.waitStartedAt = promise.wait.kind == RoutineWait::Kind::RealSeconds ? time_.RealTime() : time_.GameTime();
    entry.wait = promise.wait;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass are appended and, having just run to their first wait, are not due.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (*entry.ended) continue;
        if (!OwnerCanRun(entry)) {
            *entry.ended = true;
            continue;
        }
        if (IsDue(entry)) Resume(entry);
    }
    RemoveEnded();
}

void RoutineScheduler::RemoveEnded() {
    if (resumeDepth_ > 0) return;  // a routine is on the stack; its frame must live until it suspends
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) {
        if (!*entry->ended) return false;
        entry->coroutine.destroy();
        return true;
    });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !*entry->ended; }));
}

}  // namespace leapling
