#pragma once

#include <string>
#include <vector>

namespace leapling {

// What one speaker says, edited in the scene: the sentences are shown one at a time, in order.
struct Dialogue {
    std::string name;
    std::vector<std::string> sentences;

    template <class Fields>
    static void Reflect(Fields& fields) {
        fields.Field("name", &Dialogue::name).Field("sentences", &Dialogue::sentences);
    }
};

}  // namespace leapling
