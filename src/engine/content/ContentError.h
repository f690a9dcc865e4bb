#pragma once

#include <stdexcept>
#include <string>

namespace leapling {

// A content file that cannot be used: unreadable, malformed, or naming something that does not exist. The
// message names the file and, where known, the object and the field.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& object, const std::string& field,
                 const std::string& problem);
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace leapling
