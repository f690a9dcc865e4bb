/*
 * Gives a test its own folder and reads files back whole.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace leapling::test {

TempFolder::TempFolder(const std::string& prefix)
    : path_(std::filesystem::temp_directory_path() /
            ("leapling-" + prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Clears what an interrupted earlier run left under the same name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace leapling::test
