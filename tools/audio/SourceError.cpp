/*
 * Joins file, place and problem with colons into one message, dropping the place and its colon
 * when it is empty.
 */
#include "SourceError.h"

namespace leapling::audio {
namespace {

std::string Compose(const std::string& file, const std::string& where, const std::string& problem) {
    return file + (where.empty() ? "" : ": " + where) + ": " + problem;
}

}  // namespace

SourceError::SourceError(const std::string& file, const std::string& where, const std::string& problem)
    : std::runtime_error(Compose(file, where, problem)) {}

}  // namespace leapling::audio
