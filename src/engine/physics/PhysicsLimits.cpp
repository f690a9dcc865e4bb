/*
 * Turns a range check into text: an empty string means the value passed, anything else is a phrase
 * the caller puts after the field's name.
 */
#include "engine/physics/PhysicsLimits.h"

#include <cmath>
#include <sstream>

namespace leapling {
namespace {

std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

std::string PhysicsLimits::Check(float value, float min, float max) {
    if (std::isfinite(value) && value >= min && value <= max) return {};
    return "must be a number from " + Text(min) + " to " + Text(max) + ", got " + Text(value);
}

std::string PhysicsLimits::Check(Vector2 value, float limit) {
    // One bad axis reports the pair: (2e6, 5) against 1e6 ends in "got (2e+06, 5)".
    if (Check(value.x, -limit, limit).empty() && Check(value.y, -limit, limit).empty()) return {};
    return "must be numbers from " + Text(-limit) + " to " + Text(limit) + ", got (" + Text(value.x) + ", " +
        Text(value.y) + ")";
}

}  // namespace leapling
