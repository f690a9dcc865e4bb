#pragma once

namespace leapling {

// What the player asks of the boss: the boss component implements it next to Component. A stomp takes a life by
// the message "RemoveLife", which every component of the boss's object that has the method answers.
class SmashableBoss {
public:
    virtual ~SmashableBoss() = default;

    // Whether a stomp hits the boss now (its `canBeSmashed`); otherwise the player only bounces off.
    virtual bool CanBeSmashed() const = 0;
    // The lives left (its `lives`); below 1 after the final stomp.
    virtual int Lives() const = 0;
    // Wakes the boss: it becomes active after `delay` seconds.
    virtual void Enable(float delay) = 0;
};

}  // namespace leapling
