#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace leapling {

// SDL's names of the physical keys ("Left", "A", "Left Shift", "Escape"), as printed on a US keyboard. A key is
// its SDL scancode, so bindings stay where they are on any layout. Works without starting SDL, so the engine's
// parsers and the headless runner use it too; this header itself keeps SDL out.
class SdlKeyNames {
public:
    // The key of a name, ignoring case; none for a name SDL does not know.
    static std::optional<int> KeyFromName(std::string_view name);
    // The name SDL gives a key, empty for a key without one. Two keys may share a name ("Return"); the key the
    // name reads back to stands for both.
    static std::string Name(int key);
};

}  // namespace leapling
