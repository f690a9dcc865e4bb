#pragma once

#include <stdexcept>
#include <string>

namespace leapling {

// A content file that cannot be used: unreadable, malformed, or naming something that does not exist. The
// message names the file and, where known, the object and the field; each part can be read on its own, so a
// caller that knows the file an error came from can name it when the thrower could not.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& object, const std::string& field,
                 const std::string& problem);
    explicit ContentError(const std::string& message) : std::runtime_error(message), problem_(message) {}

    const std::string& File() const { return file_; }
    const std::string& Object() const { return object_; }
    const std::string& Field() const { return field_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string file_;
    std::string object_;
    std::string field_;
    std::string problem_;
};

}  // namespace leapling
