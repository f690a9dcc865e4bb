// Finding the game's content: an installed copy beside the executable first, then a checkout's assets.

#include "engine/content/ContentError.h"
#include "engine/content/ContentSearch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace leapling {
namespace {

namespace fs = std::filesystem;

// Sets up a search over three places below a temporary folder. None of them exists at first; a
// test creates those it needs with AddProject.
class ContentSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. Whatever an earlier process with the same id left behind is removed first.
        root = fs::temp_directory_path() / ("leapling-content-search-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "prefix/bin");
        search.executableFolder = root / "prefix/bin/";  // as the system reports it, with a trailing slash
        // Relative to the executable's folder: from prefix/bin/ it leads to prefix/share/leapling.
        search.installedContent = "../share/leapling";
        search.workingAssets = root / "checkout/assets";
        search.sourceAssets = root / "source/assets";
    }
    void TearDown() override { fs::remove_all(root); }

    void AddProject(const fs::path& folder) {
        fs::create_directories(root / folder);
        // The temporary stream is closed at the end of the statement, so the file is on disk
        // before the search runs.
        std::ofstream(root / folder / "project.json") << "{}";
    }

    fs::path root;
    ContentSearch search;
};

TEST_F(ContentSearchTest, TakesTheFirstFolderThatHoldsAProject) {
    struct Case {
        std::vector<std::string> present;
        std::string found;
    };
    const Case cases[] = {
        {{"prefix/share/leapling", "checkout/assets", "source/assets"}, "prefix/share/leapling"},
        {{"checkout/assets", "source/assets"}, "checkout/assets"},
        {{"source/assets"}, "source/assets"},
    };
    for (const Case& c : cases) {
        // Clears what the previous case created. Each case leaves out the place that won before,
        // so the next in order has to be found.
        fs::remove_all(root / "prefix/share");
        fs::remove_all(root / "checkout");
        fs::remove_all(root / "source");
        for (const std::string& folder : c.present) AddProject(folder);
        // Paths are compared by their parts and not on disk, so the installed folder must come
        // back with its ".." already resolved.
        EXPECT_EQ(search.Find(), root / c.found) << c.found;
    }
}

TEST_F(ContentSearchTest, AFolderWithoutAProjectDoesNotCount) {
    // The folder exists and has something in it, but no project.json, so the search has to pass it
    // by and go on to the source assets.
    fs::create_directories(root / "prefix/share/leapling/scenes");
    AddProject("source/assets");
    EXPECT_EQ(search.Find(), root / "source/assets");
}

TEST_F(ContentSearchTest, NoContentNamesEveryFolderLookedIn) {
    try {
        search.Find();
        // FAIL leaves the test function, so the second half is not run when the first finds no
        // error.
        FAIL() << "no content was found, yet no error";
    } catch (const ContentError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("the game's content is missing"), std::string::npos) << message;
        // The installed folder is expected in its resolved form here too, without the bin/..
        // detour.
        for (const char* folder : {"prefix/share/leapling", "checkout/assets", "source/assets"})
            EXPECT_NE(message.find((root / folder).string()), std::string::npos) << message;
    }
    // A build made for installing has no checkout to fall back on, and a system may not tell where the
    // executable is: neither is looked in then.
    search.sourceAssets.clear();
    // The installed path is relative to this folder, so without it that place cannot be worked out
    // and drops out as well.
    search.executableFolder.clear();
    try {
        search.Find();
        FAIL() << "no content was found, yet no error";
    } catch (const ContentError& error) {
        // Compares the whole message, so a trace of either skipped place, even a stray separator,
        // would show.
        EXPECT_EQ(std::string(error.what()),
                  "the game's content is missing: no project.json in " + (root / "checkout/assets").string());
    }
}

}  // namespace
}  // namespace leapling
