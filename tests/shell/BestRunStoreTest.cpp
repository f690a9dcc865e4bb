// Best-run files: written beside the saved state, read back, and set aside when they cannot be used.

#include "shell/BestRunStore.h"

#include "engine/save/PreferenceStore.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace leapling {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A valid run with seed 11, two input steps and a ghost that moves from x = 1 at 0 s to x = 3 at 1
// s; the expectations below are worked out from these numbers.
std::string ARun(const std::string& level) {
    return BestRun::Write(level, {7.25f, 20, 2}, 11, {{0.0f, {1.0f, 2.0f}}, {1.0f, {3.0f, 2.0f}}},
                          "@0 dt 0.5\n@0 down key Right\n@1 dt 0.5\n");
}

// Gives bare names, folders included, in no particular order, so lists of several names must be
// compared unordered.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
    return files;
}

TEST(BestRunStoreTest, ARunIsKeptBesideTheSavedStateAndReadBackWithItsResultPathAndInput) {
    const test::TempFolder work("bestruns");
    PreferenceStore prefs(work / "prefs.json", nullptr);
    BestRunStore store(prefs, nullptr);
    EXPECT_EQ(store.Folder(), work / "replays");
    EXPECT_FALSE(store.Has("Level1"));
    store.KeepRecord("Level1", 7.25f, ARun("Level1"));
    EXPECT_EQ(prefs.GetFloat("RecordLevel1"), 7.25f);
    EXPECT_THAT(FilesIn(work / "replays"), ::testing::ElementsAre("Level1.replay")) << "no temporary file left";

    const std::optional<BestRun> run = store.Load("Level1");
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->result.SameAs({7.25f, 20, 2}));
    EXPECT_EQ(run->input.Seed(), 11u);
    EXPECT_EQ(run->input.Length(), 2);
    // Halfway between the samples at 0 s and 1 s, x is 1 + 0.5 * (3 - 1) = 2. After the last
    // sample the position stays where the path ended.
    EXPECT_EQ(run->PositionAt(0.5f), (Vector2{2.0f, 2.0f})) << "between two samples";
    EXPECT_EQ(run->PositionAt(9.0f), (Vector2{3.0f, 2.0f})) << "the path's end";

    // Names that would leave the folder have no file.
    for (const char* name : {"", "..", "../prefs", "a/b"}) {
        store.KeepRecord(name, 1.0f, ARun(name));
        EXPECT_FALSE(store.FileOf(name)) << name;
    }
    // The whole work folder is listed, because a name such as "../prefs" would put its file here
    // and not in the replays.
    EXPECT_THAT(FilesIn(work.Path()), ::testing::UnorderedElementsAre("replays", "prefs.json", "leapling.lock"));
}

TEST(BestRunStoreTest, ADamagedFileIsSetAsideLoggedOnceAndTheLevelHasNoBestRun) {
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    // The last two are the subtle ones: a single bad line after a valid run spoils the whole file,
    // and a well-formed run is refused when the level it names is not the one in its file name.
    const Case cases[] = {
        {"not a script", "garbage\n", "expected"},
        {"another version", "meta replay 9\nmeta level Level1\nmeta result 1 0 0\nseed 0\n", "version \"9\""},
        {"no result", "meta replay 1\nmeta level Level1\nseed 0\n", "no \"meta result\""},
        {"a broken ghost sample", ARun("Level1") + "meta ghost 1 x\n", "ghost sample"},
        {"another level's run", ARun("Level2"), "Level2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder work("bestruns");
        std::vector<std::string> log;
        PreferenceStore prefs(work / "prefs.json", nullptr);
        // Made before the file exists, so the damage has to be found by Load and not while the
        // store is set up.
        BestRunStore store(prefs, [&log](const std::string& line) { log.push_back(line); });
        fs::create_directories(work / "replays");
        std::ofstream(work / "replays" / "Level1.replay") << c.text;

        EXPECT_FALSE(store.Load("Level1"));
        EXPECT_FALSE(store.Has("Level1"));
        // One line for both calls above: Load has moved the file away, so Has finds nothing more
        // to report.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_THAT(log[0], HasSubstr(c.why));
        const std::vector<fs::path> files = FilesIn(work / "replays");
        // A single file means that the damaged one was renamed, not copied.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_THAT(files[0].string(), HasSubstr("Level1.replay.damaged-"));
        EXPECT_EQ(test::ReadFile(work / "replays" / files[0]), c.text) << "kept as it was";
    }
}

TEST(BestRunStoreTest, WithTheSavedStateInMemoryRunsAreKeptInMemory) {
    // Without a path the saved state has no file, and so the store has no folder to put runs in.
    PreferenceStore prefs;
    BestRunStore store(prefs, nullptr);
    EXPECT_TRUE(store.Folder().empty());
    store.KeepRecord("Level1", 7.25f, ARun("Level1"));
    ASSERT_TRUE(store.Load("Level1"));
    EXPECT_EQ(store.Load("Level1")->level, "Level1");
    EXPECT_EQ(prefs.GetFloat("RecordLevel1"), 7.25f);
    // The run of 7.25 must go as well, or it would stand beside a record of 7.0 that it did not
    // set.
    store.KeepRecord("Level1", 7.0f, std::nullopt);
    EXPECT_FALSE(store.Has("Level1")) << "a record kept without a run has none";
}

// A run of `time`, as the game writes it.
std::string ARunOf(float time) {
    // Only the time varies, as it is what ties a run to its record.
    return BestRun::Write("Level1", {time, 20, 0}, 11, {{0.0f, {1.0f, 2.0f}}}, "@0 dt 0.5\n");
}

// Empty when the level has no usable run, which lets a case expect "none" in the same comparison
// as a time.
std::optional<float> BestTimeIn(BestRunStore& store) {
    const std::optional<BestRun> run = store.Load("Level1");
    if (!run) return std::nullopt;
    return run->result.time;
}

// What a kill during a finish can leave: the run written as pending, the record (the commit) and the run in its
// place are three steps; the next start finishes a committed change and drops one that was not. Older versions
// wrote the record first, so a kill there left a record with the run of the record before it.
TEST(BestRunStoreTest, TheNextStartSettlesWhatAKillLeftSoTheRecordAndItsRunMatch) {
    // The files and the record as the kill left them, then what the next start must make of them.
    // A record of 0 means that none is written; an empty time means no such file. With no setAside
    // word, nothing may be left over or logged.
    struct Case {
        const char* name;
        float record;
        std::optional<float> run;
        std::optional<float> pending;
        std::optional<float> best;
        const char* setAside;
    };
    // The record decides. With a record of 8.45, a pending 8.45 replaces the run of 8.95; with a
    // record of 8.95 the same pending file is dropped and the run stays. A run that differs from
    // the record, with no pending one to replace it, is set aside as stale.
    const Case cases[] = {
        {"killed before the record was written", 8.95f, 8.95f, 8.45f, 8.95f, nullptr},
        {"killed after the record, before the run took its place", 8.45f, 8.95f, 8.45f, 8.45f, nullptr},
        {"a first record killed before the run took its place", 8.45f, std::nullopt, 8.45f, 8.45f, nullptr},
        {"everything in place (as older versions left it too)", 8.45f, 8.45f, std::nullopt, 8.45f, nullptr},
        {"an older version's record without its run", 8.45f, 8.95f, std::nullopt, std::nullopt, "stale"},
        {"a run with no record at all", 0.0f, 8.95f, std::nullopt, std::nullopt, "stale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder work("bestruns");
        const fs::path replays = work / "replays";
        fs::create_directories(replays);
        {
            // The inner block destroys this store before the same file is opened again below, so
            // the record is read back from disk as in a real start.
            PreferenceStore seed(work / "prefs.json", nullptr);
            if (c.record != 0.0f) seed.SetFloat("RecordLevel1", c.record);
        }
        if (c.run) std::ofstream(replays / "Level1.replay") << ARunOf(*c.run);
        if (c.pending) std::ofstream(replays / "Level1.replay.pending") << ARunOf(*c.pending);
        // A write cut off halfway. It has to disappear in every case, as the count of leftover
        // files below allows for none.
        std::ofstream(replays / "Level1.replay.pending.a1B2c3.tmp") << "half a ru";

        std::vector<std::string> log;
        PreferenceStore prefs(work / "prefs.json", nullptr);
        BestRunStore store(prefs, [&log](const std::string& line) { log.push_back(line); });
        EXPECT_EQ(BestTimeIn(store), c.best);
        std::vector<std::string> left;
        for (const fs::path& file : FilesIn(replays)) {
            if (file != "Level1.replay") left.push_back(file.string());
        }
        if (c.setAside) {
            ASSERT_EQ(left.size(), 1u);
            EXPECT_THAT(left[0], HasSubstr(std::string("Level1.replay.") + c.setAside + "-"));
            ASSERT_EQ(log.size(), 1u);
            EXPECT_THAT(log[0], HasSubstr("not the run of the record of Level1"));
        } else {
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(left.empty()) << left.front();
            EXPECT_TRUE(log.empty()) << log.front();
        }
    }
}

// The disk takes the saved state but not the run (here a folder stands where the run is written): the new record
// is kept and the level has no best run, rather than the old record's run beside the new record.
TEST(BestRunStoreTest, ARecordWhoseRunCannotBeWrittenIsNotLeftWithTheOldRun) {
    const test::TempFolder work("bestruns");
    PreferenceStore prefs(work / "prefs.json", nullptr);
    std::vector<std::string> log;
    BestRunStore store(prefs, [&log](const std::string& line) { log.push_back(line); });
    store.KeepRecord("Level1", 8.95f, ARunOf(8.95f));
    ASSERT_EQ(BestTimeIn(store), 8.95f);

    // The inner folder matters: a folder with something in it can be neither replaced by a file
    // nor removed as an empty one.
    fs::create_directories(work / "replays" / "Level1.replay.pending" / "in-the-way");
    store.KeepRecord("Level1", 8.45f, ARunOf(8.45f));
    EXPECT_EQ(prefs.GetFloat("RecordLevel1"), 8.45f);
    EXPECT_FALSE(store.Has("Level1"));
    // First the failed write of the new run, then the old run of 8.95 being set aside, since it no
    // longer matches the record of 8.45.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_THAT(log[0], HasSubstr("Could not save the best run of Level1"));
    EXPECT_THAT(log[1], HasSubstr("Level1.replay.stale-"));

    // The next start agrees.
    fs::remove_all(work / "replays" / "Level1.replay.pending");
    // With the obstacle gone, a new store on the same saved state must not bring the stale run
    // back.
    BestRunStore again(prefs, nullptr);
    EXPECT_EQ(BestTimeIn(again), std::nullopt);
}

}  // namespace
}  // namespace leapling
