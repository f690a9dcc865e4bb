/*
 * Joins the known parts of a content error into one message and also keeps each part by itself.
 */
#include "engine/content/ContentError.h"

namespace leapling {
namespace {

std::string Compose(const std::string& file, const std::string& object, const std::string& field,
                    const std::string& problem) {
    // File "a.json", no object, field "x" and problem "is missing" give "a.json: field 'x': is
    // missing".
    std::string message = file.empty() ? std::string("content") : file;
    if (!object.empty()) message += ": object " + object;
    if (!field.empty()) message += ": field '" + field + "'";
    return message + ": " + problem;
}

}  // namespace

ContentError::ContentError(const std::string& file, const std::string& object, const std::string& field,
                           const std::string& problem)
    : std::runtime_error(Compose(file, object, field, problem)),
      file_(file),
      object_(object),
      field_(field),
      problem_(problem) {}

}  // namespace leapling
