#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "engine/io/FileChecksum.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

// Every bad command line ends before the run with status 2 and a message that
// names the option. DIR is the test's own folder, in which "data" is the data
// folder, "folder" an existing folder and "fifo" a named pipe.
struct Case {
    const char* args;
    int status;
    const char* message;
};

const Case kCases[] = {
    // Empty values and option names given as values.
    {"--data-dir ''", 2, "--data-dir needs a value"},
    {"--data-dir --headless", 2, "--data-dir needs a folder, not the option \"--headless\""},
    {"--resources ''", 2, "--resources needs a value"},
    {"--report ''", 2, "--report needs a value"},
    {"--report --verbose", 2, "not the option \"--verbose\""},
    {"--input ''", 2, "--input needs a value"},
    {"--level -h", 2, "not the option \"-h\""},
    // Numbers with signs or spaces.
    {"--frames +5", 2, "--frames needs a whole number of frames, not \"+5\""},
    {"--frames ' 5'", 2, "--frames needs a whole number"},
    {"--frames '5 '", 2, "--frames needs a whole number"},
    {"--frames -1", 2, "--frames needs a whole number"},
    {"--seed -1", 2, "--seed needs a whole number"},
    {"--width ' 800'", 2, "--width needs a whole number of pixels"},
    // Levels: a global order number of the table or a scene name, nothing else.
    {"--level +1", 2, "--level needs a global order number (0, 1, ...) or a scene name, not \"+1\""},
    {"--level -1", 2, "--level needs a global order number"},
    {"--level '0 '", 2, "--level needs a global order number"},
    {"--level ' 0'", 2, "--level needs a global order number"},
    {"--level 01", 2, "--level needs a global order number"},
    {"--level 49", 2, "--level 49: no such level: the level table has levels 0 to 48"},
    {"--level 99999999999", 2, "--level needs a global order number"},
    {"--level NoSuchScene", 2, "--level NoSuchScene: no such level or scene"},
    {"--level ../Base", 2, "--level needs a global order number"},
    // Files written at the end are checked at the start.
    {"--report DIR/missing/r.json", 2, "--report: the folder \"DIR/missing\" of \"DIR/missing/r.json\" does not exist"},
    {"--report DIR/folder", 2, "--report: \"DIR/folder\" is a folder"},
    {"--report DIR/fifo", 2, "--report: \"DIR/fifo\" is not a regular file"},
    {"--screenshot DIR/missing/s.png", 2, "--screenshot: the folder \"DIR/missing\""},
    {"--photo Camaro=DIR/missing/c.png", 2, "--photo: the folder \"DIR/missing\""},
    // Good values still run.
    {"--level 25", 0, ""},
    {"--level EndlessLevel", 0, ""},
    {"--report DIR/r.json", 0, ""},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class OptionsRunTest : public ::testing::TestWithParam<Case> {
protected:
    GameProcess game{"options"};
};

TEST_P(OptionsRunTest, ExitsWithItsStatusAndMessageBeforeTheRun) {
    const Case& c = GetParam();
    const std::string dir = game.Path("").string();
    const std::string root = dir.substr(0, dir.size() - 1);  // without the closing separator
    fs::create_directories(game.Path("folder"));
    ASSERT_EQ(::mkfifo(game.Path("fifo").c_str(), 0600), 0);
    const std::string args = Replace(c.args, "DIR", root);
    // A bad option must stop before a single frame: a run of a million frames would time out.
    const std::string frames = c.status == 0 ? "60" : "1000000";
    const int status =
        game.Run("--headless --data-dir " + game.Path("data").string() + " --frames " + frames + " " + args);
    EXPECT_EQ(status, c.status) << args << "\n" << game.Output();
    if (c.status != 0) {
        EXPECT_NE(game.Err().find(Replace(c.message, "DIR", root)), std::string::npos) << args << "\n" << game.Err();
        EXPECT_FALSE(fs::exists(game.Path("data") / "data.dat")) << "the run must not have started";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OptionsRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// The profile could not be written at exit (here the name of the save's
// checksum file is taken by a folder): the run fails instead of reporting success.
TEST(OptionsRunExit, AFailedSaveAtExitGivesANonZeroStatus) {
    GameProcess game{"save-fails"};
    fs::create_directories(game.Path("data") / ("data.dat" + std::string(engine::FileChecksum::Suffix)));
    const int status = game.Run("--headless --frames 60 --data-dir " + game.Path("data").string() + " --report " +
                                game.Path("r.json").string());
    EXPECT_EQ(status, 1) << game.Output();
    EXPECT_NE(game.Err().find("The game could not be saved at exit"), std::string::npos) << game.Err();
    EXPECT_TRUE(fs::exists(game.Path("r.json"))) << "the report is still written";
}

}  // namespace
