/*
 * Tests a key-value preference store that holds ints, floats and strings and saves them to a JSON
 * file. Tests without a path check values in memory and the compact text form; the others write
 * through one store and read back with a second one, or plant raw bytes and see how a store opens
 * them. Expected carries the wanted value, Put writes it and ExpectHolds checks it through all
 * three getters, while LogCapture collects what the store reports. An open store holds its
 * folder's lock, so a second one beside it has to be opened with Writers::Shared, as Reopened
 * does.
 */
#include "engine/save/PreferenceStore.h"

#include "engine/save/SaveFolderLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

namespace leapling {
namespace {

namespace fs = std::filesystem;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// What a key should hold; monostate means nothing readable (every getter returns its default).
using Expected = std::variant<std::monostate, int, float, std::string>;

// Collects a store's log lines for counting. The sink keeps a pointer to this object, so the
// capture must outlive the store and stay where it is: tests declare it before the store, and
// locals are destroyed in reverse order.
struct LogCapture {
    std::vector<std::string> lines;

    PreferenceStore::LogSink Sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// A file that is missing or cannot be opened gives an empty string, because the stream then yields
// no characters. Callers cannot tell that from an empty file.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are flushed before a
    // store opens the path.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Matches by prefix, so copies with an extra "-2" or "-3" are found too. The order is whatever the
// directory iterator gives, so callers must not rely on it.
std::vector<fs::path> DamagedCopies(const fs::path& folder, const std::string& fileName) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(fileName + ".damaged-")) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

// A second store on the file of one still open, to see what reached the disk: past the folder's lock, which
// keeps a second writer out.
PreferenceStore Reopened(const fs::path& path, PreferenceStore::LogSink log = nullptr) {
    return PreferenceStore(path, std::move(log), PreferenceStore::Writers::Shared);
}

// Picks the setter from the type held in the variant. A monostate matches no branch and writes
// nothing.
void Put(PreferenceStore& store, const std::string& key, const Expected& value) {
    if (const int* whole = std::get_if<int>(&value)) {
        store.SetInt(key, *whole);
    } else if (const float* number = std::get_if<float>(&value)) {
        store.SetFloat(key, *number);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        store.SetString(key, *text);
    }
}

// Checks the key reads as `expected` through its own getter and as the default through the other two.
void ExpectHolds(const PreferenceStore& store, const std::string& key, const Expected& expected) {
    SCOPED_TRACE("key \"" + key + "\"");
    const int* number = std::get_if<int>(&expected);
    const float* real = std::get_if<float>(&expected);
    const std::string* text = std::get_if<std::string>(&expected);
    // get_if gives null for a type that is not held, and the wanted result is then that getter's
    // default. With 7 expected, GetInt must give 7, GetString "" and GetFloat 0.0f. A stored 0
    // looks the same as an absent key here, so tests that must tell them apart need other values.
    EXPECT_EQ(store.GetInt(key), number ? *number : 0);
    EXPECT_EQ(store.GetString(key), text ? *text : "");
    // NaN is unequal to itself, and its exact bits are not part of the check, so any NaN passes.
    if (real && std::isnan(*real)) {
        EXPECT_TRUE(std::isnan(store.GetFloat(key)));
    } else {
        // Bitwise, so -0.0f and 0.0f are told apart.
        const float wanted = real ? *real : 0.0f;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key)), std::bit_cast<std::uint32_t>(wanted));
    }
}

// Gives each test an empty folder of its own and removes it afterwards. Stores local to the test
// body are already destroyed when TearDown runs.
class PreferenceStoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The random number keeps repeated or parallel runs of the same test out of each other's
        // folder, where they would meet the other's lock and files.
        const std::string name =
            "leapling-prefs-" + std::string(test->name()) + "-" + std::to_string(std::random_device{}());
        folder_ = fs::temp_directory_path() / name;
        fs::create_directories(folder_);
    }

    void TearDown() override {
        // With an error code passed in, a failed removal does not throw and so does not fail a
        // test that passed.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    const fs::path& Folder() const { return folder_; }
    fs::path PrefsPath() const { return folder_ / "prefs.json"; }

private:
    fs::path folder_;
};

// A store built without a path works in memory only, and its Path() is empty.
TEST(PreferenceStoreTest, AbsentKeysAndOtherTypesReadAsDefaults) {
    PreferenceStore store;
    store.SetInt("int", 7);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "text");

    ExpectHolds(store, "absent", std::monostate{});
    ExpectHolds(store, "int", 7);
    ExpectHolds(store, "float", 2.5f);
    ExpectHolds(store, "string", std::string("text"));
    EXPECT_TRUE(store.Path().empty());
}

// A key has one value whatever its type: once "skin" becomes a string, GetInt has to return 0
// again instead of the earlier 3. The reload at the end shows that the file carries only the last
// type as well.
TEST_F(PreferenceStoreFileTest, WritingAnotherTypeReplacesTheValue) {
    PreferenceStore store(PrefsPath(), nullptr);
    store.SetInt("skin", 3);
    store.SetString("skin", "Skin2");
    ExpectHolds(store, "skin", std::string("Skin2"));

    store.SetFloat("skin", 0.5f);
    ExpectHolds(store, "skin", 0.5f);
    ExpectHolds(Reopened(PrefsPath()), "skin", 0.5f);
}

TEST_F(PreferenceStoreFileTest, KeysMatchExactlyIncludingCaseAndSpaces) {
    const std::vector<std::string> keys = {
        "Level1 Passed",  "level1 passed",  "LEVEL1 PASSED",  "Level1Passed",
        " Level1 Passed", "Level1 Passed ", "Level1  Passed", "",
        "Stufe \u00fc",
    };
    PreferenceStore store(PrefsPath(), nullptr);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Values start at 1 because 0 is what an absent key returns, which would hide a lost first
        // key.
        store.SetInt(keys[i], static_cast<int>(i) + 1);
    }

    const PreferenceStore reloaded = Reopened(PrefsPath());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ExpectHolds(reloaded, keys[i], static_cast<int>(i) + 1);
    }
    // Differs from the stored keys only in its mix of cases, so a lookup that ignored case would
    // find a value here.
    ExpectHolds(reloaded, "level1 Passed", std::monostate{});
}

TEST_F(PreferenceStoreFileTest, FloatsReloadBitIdentical) {
    // The values sit at the edges of the format: both zeros, the smallest and largest subnormals,
    // and the normal limits. 16777216 is 2^24, where the gap between floats grows from 1 to 2, so
    // its neighbours are 16777215 and 16777218. Infinities and NaN have no JSON number and need
    // another form in the file.
    const std::vector<float> values = {
        0.1f,
        0.3f,
        1.0f,
        -2.5f,
        12.5f,
        123456.789f,
        1e10f,
        -0.0f,
        0.0f,
        std::numeric_limits<float>::denorm_min(),
        std::nextafter(FLT_MIN, 0.0f),
        FLT_MIN,
        FLT_MAX,
        -FLT_MAX,
        3.4028235e38f,
        16777216.0f,
        std::nextafter(16777216.0f, 0.0f),
        std::nextafter(16777216.0f, 1e9f),
        std::nextafter(1.0f, 2.0f),
        kInfinity,
        -kInfinity,
        kNaN,
    };
    PreferenceStore store(PrefsPath(), nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) {
        store.SetFloat("value " + std::to_string(i), values[i]);
    }

    const PreferenceStore reloaded = Reopened(PrefsPath());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ExpectHolds(reloaded, "value " + std::to_string(i), values[i]);
    }
}

TEST_F(PreferenceStoreFileTest, EverySetIsVisibleToAStoreOpenedRightAfter) {
    // The folders do not exist yet: the first write creates them.
    const fs::path path = Folder() / "saves" / "slot 1" / "prefs.json";
    LogCapture log;
    PreferenceStore writer(path, log.Sink());
    EXPECT_EQ(writer.Path(), path);
    EXPECT_EQ(writer.ToJsonText(), "{}");

    // "Level1 Passed" comes twice, so the last step covers replacing a saved value as well as
    // adding one.
    const std::vector<std::pair<std::string, Expected>> steps = {
        {"Level1 Passed", 1},
        {"RecordLevel1", 12.5f},
        {"skinName", std::string("Skin2")},
        {"Level1 Passed", 2},
    };
    for (const auto& [key, value] : steps) {
        Put(writer, key, value);
        // The reader opens while the writer is still open, so the set itself must have reached the
        // disk, without a flush or close. It shares the log, so a complaint from either store
        // fails the check below.
        const PreferenceStore reader = Reopened(path, log.Sink());
        EXPECT_EQ(reader.ToJsonText(), writer.ToJsonText()) << "after setting " << key;
    }
    EXPECT_TRUE(log.lines.empty());
    // The temporary file is renamed over the real one, never left behind; the folder's lock stays.
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) files.insert(entry.path().filename());
    EXPECT_EQ(files, (std::set<std::string>{"prefs.json", "leapling.lock"}));
}

// The keys are set out of order and expected in byte order, which puts capitals before small
// letters: "Unset" comes before "skinName". Values without a JSON number form are saved as a typed
// object, such as {"float": "inf"}.
TEST_F(PreferenceStoreFileTest, SavedFileIsSortedPrettyJson) {
    PreferenceStore store(PrefsPath(), nullptr);
    store.SetString("skinName", "Skin2");
    store.SetFloat("whole", 1.0f);
    store.SetFloat("Unset", kNaN);
    store.SetFloat("Speed", kInfinity);
    store.SetFloat("RecordLevel1", 12.5f);
    store.SetInt("Level1 Passed", 1);

    const std::string text = ReadBytes(PrefsPath());
    EXPECT_EQ(text,
              "{\n"
              "  \"Level1 Passed\": 1,\n"
              "  \"RecordLevel1\": 12.5,\n"
              "  \"Speed\": {\"float\": \"inf\"},\n"
              "  \"Unset\": {\"float\": \"nan\"},\n"
              "  \"skinName\": \"Skin2\",\n"
              "  \"whole\": 1.0\n"
              "}\n");
    const nlohmann::json parsed = nlohmann::json::parse(text);
    EXPECT_TRUE(parsed["Level1 Passed"].is_number_integer());
    // The ".0" carries the type: saved as plain 1, the value would come back as an int and
    // GetFloat would return 0.
    EXPECT_TRUE(parsed["whole"].is_number_float());
    EXPECT_EQ(parsed["skinName"], "Skin2");
}

TEST_F(PreferenceStoreFileTest, ReadsHandWrittenPlainJson) {
    WriteBytes(PrefsPath(), R"({"Level1 Passed": 1, "RecordLevel1": 12.5, "skinName": "Skin2"})");
    LogCapture log;
    const PreferenceStore store(PrefsPath(), log.Sink());

    ExpectHolds(store, "Level1 Passed", 1);
    ExpectHolds(store, "RecordLevel1", 12.5f);
    ExpectHolds(store, "skinName", std::string("Skin2"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PreferenceStoreFileTest, ReadsEveryAcceptedValueForm) {
    // A bare number is an int unless it has a fraction or an exponent, so 1 is an int while 1.0
    // and 1e2 are floats. The typed object overrides that: {"float": 3} reads as 3.0f. 1E-45 is
    // not exactly a float and rounds to the smallest subnormal, about 1.4e-45.
    const std::vector<std::pair<std::string, Expected>> cases = {
        {"1", 1},
        {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX},
        {"12.5", 12.5f},
        {"1.0", 1.0f},
        {"1e2", 100.0f},
        {"1E-45", std::numeric_limits<float>::denorm_min()},
        {"-0.0", -0.0f},
        {"3.4028235e+38", FLT_MAX},
        {R"("Skin2")", std::string("Skin2")},
        {R"("caf\u00e9 \"quoted\"")", std::string("caf\u00e9 \"quoted\"")},
        {R"({"int": 7})", 7},
        {R"({"float": 3})", 3.0f},
        {R"({"float": 0.25})", 0.25f},
        {R"({"float": "inf"})", kInfinity},
        {R"({"float": "-inf"})", -kInfinity},
        {R"({"float": "nan"})", kNaN},
        {R"({"string": "x"})", std::string("x")},
    };
    for (const auto& [entry, expected] : cases) {
        SCOPED_TRACE("entry " + entry);
        WriteBytes(PrefsPath(), "{\"value\": " + entry + "}");
        LogCapture log;
        // The store is a temporary that is gone after this statement, so the next case rewrites
        // the file with no store open on it.
        ExpectHolds(Reopened(PrefsPath(), log.Sink()), "value", expected);
        EXPECT_TRUE(log.lines.empty());
    }
}

// One bad entry rejects the whole file: most cases hold a valid "keep": 1, yet "keep" must read as
// absent. The original bytes survive under a new name, and a single log line gives that name and
// the reason.
TEST_F(PreferenceStoreFileTest, DamagedFileIsKeptAsideAndTheRunStartsFresh) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string reasonHint;  // the log line should say why
    };
    // The integer cases sit one step outside the int range, at 2147483648 and -2147483649.
    // 99999999999999999999 does not fit 64 bits either, so the parser hands it over as a
    // floating-point number, yet the reason must still speak of 32 bits. 1e39 fits a double but
    // exceeds FLT_MAX, about 3.4e38.
    const std::vector<Case> cases = {
        {"syntax error", R"({"keep": 1, "a": })", "parse error"},
        {"truncated", R"({"keep": 1,)", "parse error"},
        {"empty file", "", "parse error"},
        {"trailing text", R"({"keep": 1} x)", "parse error"},
        {"invalid UTF-8", "{\"keep\": \"\xff\"}", "parse error"},
        {"root array", R"([{"keep": 1}])", "not a JSON object"},
        {"root string", R"("keep")", "not a JSON object"},
        {"bool entry", R"({"keep": 1, "a": true})", "boolean"},
        {"null entry", R"({"keep": 1, "a": null})", "null"},
        {"array entry", R"({"keep": 1, "a": [1]})", "array"},
        {"int above 32 bits", R"({"keep": 1, "a": 2147483648})", "32-bit"},
        {"int below 32 bits", R"({"keep": 1, "a": -2147483649})", "32-bit"},
        {"int beyond 64 bits", R"({"keep": 1, "a": 99999999999999999999})", "32-bit"},
        {"float beyond range", R"({"keep": 1, "a": 1e39})", "float range"},
        {"typed with two members", R"({"keep": 1, "a": {"int": 1, "float": 2}})", "exactly one member"},
        {"typed without members", R"({"keep": 1, "a": {}})", "exactly one member"},
        {"typed unknown type", R"({"keep": 1, "a": {"double": 1}})", "unknown type"},
        {"typed int not whole", R"({"keep": 1, "a": {"int": 1.5}})", "whole number"},
        {"typed float bad text", R"({"keep": 1, "a": {"float": "fast"}})", "\"nan\""},
        {"typed string number", R"({"keep": 1, "a": {"string": 5}})", "JSON string"},
        {"typed nested object", R"({"keep": 1, "a": {"int": {"int": 1}}})", "cannot contain"},
    };
    // The whole name has to match, with no room for a "-2" suffix. That holds because every case
    // has its own folder and so makes the first copy there.
    const std::regex copyName(R"(prefs\.json\.damaged-\d{8}-\d{6})");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& damage = cases[i];
        SCOPED_TRACE(damage.name);
        const fs::path folder = Folder() / std::to_string(i);
        const fs::path path = folder / "prefs.json";
        WriteBytes(path, damage.bytes);

        LogCapture log;
        PreferenceStore store(path, log.Sink());
        ExpectHolds(store, "keep", std::monostate{});

        const std::vector<fs::path> copies = DamagedCopies(folder, "prefs.json");
        // An ASSERT, because the lines below index copies[0]; the log count is asserted for the
        // same reason.
        ASSERT_EQ(copies.size(), 1u);
        const std::string copyFileName = copies[0].filename().string();
        EXPECT_TRUE(std::regex_match(copyFileName, copyName)) << copyFileName;
        EXPECT_EQ(ReadBytes(copies[0]), damage.bytes);
        // The file is moved aside, not copied, so nothing is at the path until the next set.
        EXPECT_FALSE(fs::exists(path));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("damaged"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(copyFileName), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(damage.reasonHint), std::string::npos) << log.lines[0];

        // Saving works again at once. The log still has one line afterwards, so neither this save
        // nor the reopening found anything to report, and the copy keeps its bytes.
        store.SetInt("keep", 2);
        ExpectHolds(Reopened(path, log.Sink()), "keep", 2);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), damage.bytes);
    }
}

TEST_F(PreferenceStoreFileTest, RepeatedDamageNeverOverwritesEarlierCopies) {
    // Usually all within one second, so later copies need the "-2", "-3" suffixes.
    const std::set<std::string> damages = {"{broken 1", "{broken 2", "{broken 3"};
    for (const std::string& bytes : damages) {
        WriteBytes(PrefsPath(), bytes);
        // Opening the store is the whole step: the constructor moves the broken file aside, and
        // the destructor frees the folder before the next round.
        PreferenceStore store(PrefsPath(), nullptr);
    }

    std::set<std::string> kept;
    for (const fs::path& copy : DamagedCopies(Folder(), "prefs.json")) {
        kept.insert(ReadBytes(copy));
    }
    // Compared as sets because the directory order is not fixed. Had one copy replaced another,
    // only two of the three texts would be left.
    EXPECT_EQ(kept, damages);
}

TEST_F(PreferenceStoreFileTest, UnreadablePathIsLeftAloneAndSavesFailQuietly) {
    // A folder where the file should be: it cannot be read, must not be moved, and cannot be replaced.
    WriteBytes(PrefsPath() / "inside.txt", "player data");
    LogCapture log;
    PreferenceStore store(PrefsPath(), log.Sink());
    // One line for the failed read. The three sets below fail to save too but add a single line
    // between them, which makes two in total.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(PrefsPath().string()), std::string::npos) << log.lines[0];

    store.SetInt("Level1 Passed", 1);
    store.SetInt("Level1 Passed", 2);
    store.SetString("skinName", "Skin2");

    // A failed save does not undo the set: the values stay readable in memory.
    ExpectHolds(store, "Level1 Passed", 2);
    ExpectHolds(store, "skinName", std::string("Skin2"));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find(PrefsPath().string()), std::string::npos) << log.lines[1];
    EXPECT_TRUE(DamagedCopies(Folder(), "prefs.json").empty());
    EXPECT_EQ(ReadBytes(PrefsPath() / "inside.txt"), "player data");
}

TEST_F(PreferenceStoreFileTest, WriteFailureIsLoggedOnceUntilASaveSucceeds) {
    const fs::path saves = Folder() / "saves";
    const fs::path path = saves / "prefs.json";
    // Puts a plain file where the folder belongs, so nothing can be created beneath it. The folder
    // has to go first, since a file cannot be opened for writing over it.
    const auto blockSaves = [&saves] {
        fs::remove_all(saves);
        WriteBytes(saves, "a file where the folder should be");
    };
    LogCapture log;
    PreferenceStore store(path, log.Sink());

    blockSaves();
    store.SetInt("Level1 Passed", 1);
    store.SetFloat("RecordLevel1", 12.5f);
    store.SetString("skinName", "Skin2");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path.string()), std::string::npos) << log.lines[0];
    ExpectHolds(store, "RecordLevel1", 12.5f);

    // With the blocking file gone, the next set recreates the folder and saves all values, not
    // just its own. That is how RecordLevel1 and skinName, whose own saves failed, reach the disk.
    fs::remove(saves);
    store.SetInt("Level1 Passed", 2);
    EXPECT_EQ(log.lines.size(), 1u);
    const PreferenceStore reloaded = Reopened(path);
    ExpectHolds(reloaded, "Level1 Passed", 2);
    ExpectHolds(reloaded, "RecordLevel1", 12.5f);
    ExpectHolds(reloaded, "skinName", std::string("Skin2"));

    // The successful save in between rearmed the log, so this second outage adds one line for its
    // two failed sets: two in all.
    blockSaves();
    store.SetInt("Level1 Passed", 3);
    store.SetInt("Level1 Passed", 4);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(PreferenceStoreTest, ToJsonTextWritesEachValueKind) {
    // Floats use the shortest text that reads back to the same float, so 0.1f gives 0.1 and not
    // 0.10000000149. Unlike the saved file, this text writes NaN and both infinities as null, so
    // those cannot be restored from it. Control characters are escaped, while "/" and non-ASCII
    // letters stay as they are.
    const std::vector<std::pair<Expected, std::string>> cases = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-0.0f, "-0.0"},
        {16777216.0f, "16777216.0"},
        {1e10f, "1e+10"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {FLT_MAX, "3.4028235e+38"},
        {kNaN, "null"},
        {kInfinity, "null"},
        {-kInfinity, "null"},
        {42, "42"},
        {INT_MIN, "-2147483648"},
        {std::string("say \"hi\" \\o/"), R"("say \"hi\" \\o/")"},
        {std::string("line\nbreak\ttab\x01"), R"("line\nbreak\ttab\u0001")"},
        {std::string("caf\u00e9 \u2713"), "\"caf\u00e9 \u2713\""},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        PreferenceStore store;
        Put(store, "k", value);
        EXPECT_EQ(store.ToJsonText(), "{\"k\":" + text + "}");
    }
}

TEST(PreferenceStoreTest, ToJsonTextIsSortedByKeyAndParses) {
    PreferenceStore store;
    store.SetString("b", "x");
    store.SetInt("a b", 3);
    store.SetFloat("a", 0.5f);
    store.SetInt("B", 1);

    const std::string text = store.ToJsonText();
    // Sorted by bytes: "B" comes before "a", and "a" before "a b", which it is a prefix of.
    EXPECT_EQ(text, R"({"B":1,"a":0.5,"a b":3,"b":"x"})");
    EXPECT_EQ(nlohmann::json::parse(text).size(), 4u);
}

TEST(PreferenceStoreTest, ASandboxKeepsWritesOffTheFileAndClosingItPutsTheOldValuesBack) {
    const test::TempFolder folder("sandbox");
    const std::filesystem::path path = folder / "prefs.json";
    {
        PreferenceStore store(path, nullptr);
        store.SetInt("Level1 Death Count", 3);
        // Taken before the sandbox opens, as the bytes the file must still have after the
        // sandboxed sets.
        const std::string saved = [&path] {
            std::ifstream in(path);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        store.OpenSandbox();
        store.SetInt("Level1 Death Count", 5);
        // This key did not exist before the sandbox, so closing has to remove it, whereas the
        // death count goes from 5 back to 3.
        store.SetFloat("RecordLevel1", 2.5f);
        EXPECT_EQ(store.GetInt("Level1 Death Count"), 5) << "the game reads what it wrote";
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved) << "the file is untouched";
        store.CloseSandbox();
        EXPECT_EQ(store.GetInt("Level1 Death Count"), 3);
        EXPECT_EQ(store.GetFloat("RecordLevel1"), 0.0f);
        // An ordinary set after closing must save again, and must not carry the sandbox's values
        // into the file.
        store.SetInt("Level1 Passed", 1);
    }
    const PreferenceStore reread = Reopened(path);
    EXPECT_EQ(reread.GetInt("Level1 Death Count"), 3);
    EXPECT_EQ(reread.GetInt("Level1 Passed"), 1) << "writes reach the file again";
}

// One writer per folder: a second store there is refused while the first lives, and the folder is free again once
// it is gone (also when its process is killed: the kernel drops the lock).
TEST_F(PreferenceStoreFileTest, ASecondWriterOfTheFolderIsRefusedWhileTheFirstLives) {
    {
        PreferenceStore first(PrefsPath(), nullptr);
        first.SetInt("Level1 Passed", 1);
        try {
            // Names a different file on purpose: the lock covers the folder, so even other.json is
            // refused.
            PreferenceStore second(Folder() / "other.json", nullptr);
            ADD_FAILURE() << "a second writer of the folder was let in";
        } catch (const SaveFolderBusy& busy) {
            const std::string message = busy.what();
            EXPECT_NE(message.find("already using the saved state in " + Folder().string()), std::string::npos)
                << message;
            // Both stores live in this process, so the holder named in the message is the test's
            // own process id.
            EXPECT_NE(message.find("process " + std::to_string(::getpid())), std::string::npos) << message;
        }
        // The refused attempt must not have taken the lock away from the first store.
        EXPECT_TRUE(first.SoleWriter());
    }
    PreferenceStore again(PrefsPath(), nullptr);
    EXPECT_TRUE(again.SoleWriter());
    ExpectHolds(again, "Level1 Passed", 1);
}

// Two writers forced past the lock, writing as fast as they can while a reader watches: each write has a
// temporary file of its own, so the file always reads whole and no write fails for the other's rename.
TEST_F(PreferenceStoreFileTest, TwoForcedWritersNeverMixTheirWrites) {
    constexpr int kWrites = 150;
    // One capture for each writer, because the vector inside is not synchronised and the two
    // stores run on different threads.
    LogCapture logs[2];
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            const std::string bytes = ReadBytes(PrefsPath());
            // Empty bytes are skipped, since the reader starts before the first save and ReadBytes
            // gives "" for a missing file. Any other content that is not complete JSON counts as
            // torn.
            if (!bytes.empty() && !nlohmann::json::accept(bytes)) ++torn;
        }
    });
    // Both open the empty folder, so each file holds one writer's key only.
    PreferenceStore stores[2] = {{PrefsPath(), logs[0].Sink(), PreferenceStore::Writers::Shared},
                                 {PrefsPath(), logs[1].Sink(), PreferenceStore::Writers::Shared}};
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kWrites; ++i) {
                // The text grows from 64 to 213 characters, so successive saves differ in length
                // and leftovers of a longer one would break the JSON.
                stores[w].SetString("writer " + std::to_string(w), std::string(64 + i, 'x'));
            }
        });
    }
    // The writers are joined before the flag is set, so the reader watches until the last save.
    // Joining the reader before setting the flag would wait forever.
    for (std::thread& writer : writers) writer.join();
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    for (const LogCapture& log : logs) EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    const PreferenceStore last = Reopened(PrefsPath());
    // Each store knows only its own key, so the last rename leaves one key of 64 + 149 = 213
    // characters and the other reads as empty. A mix of both writers would give a larger sum.
    EXPECT_EQ(last.GetString("writer 0").size() + last.GetString("writer 1").size(), 64u + kWrites - 1)
        << "the file is one writer's last write";
    EXPECT_TRUE(nlohmann::json::accept(ReadBytes(PrefsPath())));
}

// What a writer killed mid-write leaves (its temporary file, or the one name every writer shared before) is
// cleared by the next start; the saved state itself is read as it is.
TEST_F(PreferenceStoreFileTest, TemporaryFilesOfAKilledWriterAreClearedAtTheNextStart) {
    WriteBytes(PrefsPath(), R"({"Level1 Passed": 1})");
    // The first two names belong to prefs.json and must go. The third belongs to other.json, which
    // this store does not own, so it must stay.
    for (const char* name : {"prefs.json.tmp", "prefs.json.Ab3xZ9.tmp", "other.json.Ab3xZ9.tmp"}) {
        WriteBytes(Folder() / name, "{\"half");
    }
    // Nothing is set on this store, so the clearing has to happen in the constructor.
    const PreferenceStore store(PrefsPath(), nullptr);
    ExpectHolds(store, "Level1 Passed", 1);
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(Folder())) files.insert(entry.path().filename());
    EXPECT_EQ(files, (std::set<std::string>{"prefs.json", "leapling.lock", "other.json.Ab3xZ9.tmp"}));
}

// A FIFO where the saved state should be is never opened, so the start does not wait for a writer: one line, the
// defaults, and the FIFO left as it is.
TEST_F(PreferenceStoreFileTest, AFifoAtThePathNeitherBlocksTheStartNorIsReplaced) {
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here, so a store that opened it would hang the test.
    ASSERT_EQ(::mkfifo(PrefsPath().c_str(), 0644), 0);
    LogCapture log;
    PreferenceStore store(PrefsPath(), log.Sink());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(PrefsPath().string() + " are a FIFO, not a file"), std::string::npos) << log.lines[0];
    store.SetInt("Level1 Passed", 1);
    ExpectHolds(store, "Level1 Passed", 1);
    // The set above is kept in memory, but its save must not rename a regular file over the FIFO.
    EXPECT_TRUE(fs::is_fifo(PrefsPath()));
    EXPECT_TRUE(DamagedCopies(Folder(), "prefs.json").empty());
}

}  // namespace
}  // namespace leapling
