/*
 * Runs the built program headless on one scene and checks its exit code, its printed text and the
 * PNG files it writes. Run comes first in each test, because it replaces the texts that the later
 * checks and DrawCallsPerFrame read. Captured text and most pictures go to a temporary folder held
 * by the fixture.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace leapling {
namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    int Run(const std::string& arguments) {
        const std::string command = std::string(LEAPLING_EXECUTABLE) + " --headless --scene Gallery " + arguments +
            " 2>" + (work / "stderr.txt").string() + " >" + (work / "stdout.txt").string();
        // std::system hands back only a status, so both streams are sent to files and read back
        // once the program has ended.
        const int status = std::system(command.c_str());
        std::ifstream in(work / "stderr.txt");
        std::ostringstream text;
        text << in.rdbuf();
        errors = text.str();
        std::ifstream out(work / "stdout.txt");
        std::ostringstream printed;
        printed << out.rdbuf();
        output = printed.str();
        // -1 marks a run that did not end by exiting; it equals none of the codes the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Width and height from the PNG's header chunk; {0, 0} when the file is not a PNG.
    std::pair<int, int> PngSize(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof(header));
        // A missing file or one shorter than 24 bytes leaves the stream failed, so it ends here
        // too.
        if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
        // PNG numbers have their highest byte first: 0, 0, 5, 0 gives 5 << 8 = 1280.
        auto big = [&](int at) {
            return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
        };
        return {big(16), big(20)};
    }

    // The mean draw calls a frame from the --stats lines.
    double DrawCallsPerFrame() const {
        const size_t line = output.find("drawn per frame: ");
        // The label is 17 characters long, so parsing starts right behind it. The -1 for a missing
        // line fails both the check for more than 0 and the one for exactly 0.
        return line == std::string::npos ? -1.0 : std::stod(output.substr(line + 17));
    }

    // Its own folder per run, so two checkouts testing at once on one machine keep apart.
    test::TempFolder folder{"shot"};
    // Bound to the folder's path, so the folder must be declared first: members are set up in
    // order of declaration.
    const std::filesystem::path& work = folder.Path();
    std::string errors;
    std::string output;
};

TEST_F(ScreenshotTest, WritesThePngOfTheLastFrameAtTheAskedSize) {
    ASSERT_EQ(Run("--frames 3 --screenshot " + (work / "shot.png").string()), 0) << errors;
    EXPECT_EQ(PngSize(work / "shot.png"), std::make_pair(1280, 720));
    ASSERT_EQ(Run("--frames 1 --size 64x48 --screenshot " + (work / "small.png").string()), 0) << errors;
    EXPECT_EQ(PngSize(work / "small.png"), std::make_pair(64, 48));
}

TEST_F(ScreenshotTest, OnlyTheSavedFrameIsDrawnAndStatsCountIt) {
    ASSERT_EQ(Run("--frames 1 --stats --screenshot " + (work / "one.png").string()), 0) << errors;
    const double oneFrame = DrawCallsPerFrame();
    EXPECT_NE(output.find("frames: 1 in"), std::string::npos) << output;
    ASSERT_GT(oneFrame, 0) << output;
    ASSERT_EQ(Run("--frames 4 --stats --screenshot " + (work / "four.png").string()), 0) << errors;
    EXPECT_NE(output.find("frames: 4 in"), std::string::npos) << output;
    // The mean is taken over all four frames, so 40 calls in a single drawn frame would give 10,
    // well under the limit of 20.
    EXPECT_LE(DrawCallsPerFrame(), oneFrame / 2.0) << "one frame of four drawn";
    EXPECT_EQ(PngSize(work / "four.png"), std::make_pair(1280, 720));
    // Without a screenshot nothing is drawn at all.
    ASSERT_EQ(Run("--frames 2 --stats"), 0) << errors;
    EXPECT_EQ(DrawCallsPerFrame(), 0.0) << output;
}

TEST_F(ScreenshotTest, BadSizesAndUnwritableFilesAreReported) {
    // Code 2 goes with a refused argument, code 1 with a picture that could not be written.
    EXPECT_EQ(Run("--size 64 --screenshot " + (work / "a.png").string()), 2);
    EXPECT_NE(errors.find("WIDTHxHEIGHT"), std::string::npos) << errors;
    EXPECT_EQ(Run("--size 0x10 --screenshot " + (work / "a.png").string()), 2);
    EXPECT_NE(errors.find("from 1 to 8192"), std::string::npos) << errors;
    EXPECT_EQ(Run("--screenshot " + (work / "no/such/folder/a.png").string()), 1);
    EXPECT_NE(errors.find("no/such/folder/a.png"), std::string::npos) << errors;
}

}  // namespace
}  // namespace leapling
