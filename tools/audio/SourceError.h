#pragma once

#include <stdexcept>
#include <string>

namespace leapling::audio {

// A sound or music source that cannot be used. The message names the file and where in it the fault is: a
// line ("line 12") for scores, a key path ("layers[1].envelope.decay") for effects, or nothing for the whole file.
class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& file, const std::string& where, const std::string& problem);
};

}  // namespace leapling::audio
