#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace leapling {

class World;

// What a designer needs to hear about a loaded scene that loads and runs but does not play as a level should: a
// level without its goal, a goal without the animator that flies it off, a boss without its wall, a coin count
// other than the catalogue row's. The content tests hold every shipped level to it, `leapling --check` runs it on
// any scene, and the window's live reload shows what it finds.
class LevelCheck {
public:
    struct Problem {
        std::string object;  // the object's name; empty for the scene as a whole
        std::string problem;

        bool operator==(const Problem&) const = default;
    };

    // The problems of the scene called `sceneName` as loaded into `world`, in the order its objects are listed.
    static std::vector<Problem> Run(const World& world, std::string_view sceneName);
    // "OBJECT: PROBLEM", or the problem alone for the scene as a whole.
    static std::string Describe(const Problem& problem);
};

}  // namespace leapling
