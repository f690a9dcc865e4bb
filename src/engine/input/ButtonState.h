#pragma once

namespace leapling {

// A button's held flag and its edges. Changes arrive between frames; BeginFrame turns them into "went down" and
// "went up" for exactly the frame that follows, so a press and release between two frames shows both.
class ButtonState {
public:
    void Set(bool held) {
        if (held == held_) return;
        held_ = held;
        (held ? pendingDown_ : pendingUp_) = true;
    }
    void BeginFrame() {
        down_ = pendingDown_;
        up_ = pendingUp_;
        pendingDown_ = false;
        pendingUp_ = false;
    }
    bool Held() const { return held_; }
    bool Down() const { return down_; }
    bool Up() const { return up_; }

private:
    bool held_ = false;
    bool pendingDown_ = false;
    bool pendingUp_ = false;
    bool down_ = false;
    bool up_ = false;
};

}  // namespace leapling
