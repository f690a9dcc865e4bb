#pragma once

#include "engine/input/ButtonState.h"
#include "engine/math/Vector2.h"

#include <map>
#include <string>
#include <string_view>

namespace leapling {

// The input layer of the on-screen controls: named axes and buttons that the controls set and the game reads,
// apart from the devices. A button set during a frame goes "down" in the next one, for one frame, like a key.
// The on-screen stick turns a point into the axes "Horizontal" and "Vertical" by its offset from the stick's
// centre over its radius; centre, radius and point share one unit (screen fractions or pixels) with y growing
// downwards, as on the screen, while the vertical axis is positive upwards.
class VirtualInput {
public:
    // Clamped to -1 to 1; an axis never set reads 0.
    void SetVirtualAxis(std::string_view name, float value);
    void SetVirtualAxisZero(std::string_view name) { SetVirtualAxis(name, 0.0f); }
    float Axis(std::string_view name) const;

    void SetVirtualButton(std::string_view name, bool held);
    bool ButtonHeld(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;

    void SetStickCentre(Vector2 centre) { stickCentre_ = centre; }
    Vector2 StickCentre() const { return stickCentre_; }
    void SetStickRadius(float radius);
    float StickRadius() const { return stickRadius_; }
    // Sets the stick's axes from a point, at most 1 long together.
    void MoveStick(Vector2 point);
    void ReleaseStick();

    // Every axis back to 0 and every button up, without edges; the stick keeps its place.
    void Release() {
        axes_.clear();
        buttons_.clear();
    }

    // Called by Input at the start of each frame.
    void BeginFrame();

private:
    const ButtonState* Button(std::string_view name) const;

    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    Vector2 stickCentre_;
    float stickRadius_ = 0.1f;
};

}  // namespace leapling
