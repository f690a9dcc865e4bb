#include "fuzz/FuzzTargets.h"

#include "engine/content/JsonFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace leapling {
namespace {

// Replays the fuzzers' seed inputs and every crash they once found, so a fixed crash stays fixed in the
// ordinary build. Each file is its own test, so a crash names the input that caused it.
struct CorpusInput {
    std::filesystem::path file;
    void (*load)(const uint8_t*, size_t);
};

// CTest lists a parameter by how it prints: the folder and file name, the same in every build (the raw bytes
// gtest prints otherwise hold pointers, which differ between builds and break -R and --rerun-failed).
void PrintTo(const CorpusInput& input, std::ostream* out) {
    *out << input.file.parent_path().filename().string() << '/' << input.file.filename().string();
}

std::vector<CorpusInput> CorpusInputs() {
    const std::pair<const char*, void (*)(const uint8_t*, size_t)> targets[] = {
        {"map", &fuzz::LoadMapBytes},
        {"prefab", &fuzz::LoadPrefabBytes},
        {"tileset", &fuzz::LoadTilesetBytes},
        {"animator", &fuzz::LoadAnimatorBytes},
        {"script", &fuzz::LoadInputScriptBytes},
        {"prefs", &fuzz::LoadSavedStateBytes},
    };
    const std::filesystem::path corpus = LEAPLING_FUZZ_CORPUS;
    std::vector<CorpusInput> inputs;
    for (const auto& [folder, load] : targets) {
        for (const auto& entry : std::filesystem::directory_iterator(corpus / folder)) {
            if (entry.is_regular_file()) inputs.push_back({entry.path(), load});
        }
    }
    std::sort(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return inputs;
}

std::string InputName(const ::testing::TestParamInfo<CorpusInput>& info) {
    const std::filesystem::path& file = info.param.file;
    std::string name = file.parent_path().filename().string() + "_" + file.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
}

class FuzzCorpusTest : public ::testing::TestWithParam<CorpusInput> {};

TEST_P(FuzzCorpusTest, LoadsOrFailsWithAContentError) {
    const std::string bytes = ReadTextFile(GetParam().file);
    EXPECT_NO_THROW(GetParam().load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzCorpusTest, ::testing::ValuesIn(CorpusInputs()), InputName);

}  // namespace
}  // namespace leapling
