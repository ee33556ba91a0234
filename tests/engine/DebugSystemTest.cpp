/*
 * Exercises the debug log, the fatal-error path and the small text helpers, with real log files in
 * a temporary folder. The fixture redirects DebugFolder, builds a TimeSystem and then a
 * DebugSystem; the log tests write through static calls and read the file back line by line.
 * Expected lines are built with Stamp() at checking time, so they match only while the timestamp
 * has not moved since the line was written. The last two tests use no fixture and check string
 * helpers and stream printers.
 */
#include "engine/DebugExcept.h"
#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/TimeSystem.h"
#include "engine/Vector2.h"
#include "platform/FileSystem.h"
#include "platform/InputProfile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Goes in ahead of the first logged line, not at start-up, so a run that logs nothing has no file
// at all.
const std::string startLine = "-------------------- START OF ENGINE --------------------";
const std::string endLine = "--------------------  END OF ENGINE  --------------------";

// A file that cannot be opened gives an empty vector, so a missing log shows up as a failed
// comparison.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A user folder of its own, and a TimeSystem so that every line of the test
// carries the frame's time.
class DebugSystemTest : public ::testing::Test
{
protected:
    // The order matters: DebugFolder must name the test's folder, and the log state kept outside
    // the instance must be reset, before the DebugSystem is built and initialized.
    void SetUp() override
    {
        // The final 1 overwrites a value that is already set. With it, critical errors go to
        // stderr and the log instead of a box.
        setenv("HV_HEADLESS", "1", 1);
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's folder.
        root = fs::temp_directory_path() / ("hv-debug-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        savedFolder = DebugFolder;
        // The trailing slash is needed because the log path is plain concatenation of folder,
        // timestamp and ".log".
        DebugFolder = (root / "Debug").string() + "/";
        time = std::make_unique<TimeSystem>();
        DebugSystem::ResetLog();
        debug = std::make_unique<DebugSystem>();
        debug->Initialize();
    }
    // Tears down in reverse order of building, and removes the folder only after the objects that
    // may write into it are gone.
    void TearDown() override
    {
        debug.reset();
        time.reset();
        DebugFolder = savedFolder;
        fs::remove_all(root);
    }

    // Gives the prefix of a log line, such as "[2026-03-07 09-05-02] " with its closing space.
    std::string Stamp() const { return std::string(1, '[').append(TimeSystem::GetTimestamp()).append("] "); }

    fs::path root;
    std::string savedFolder;
    std::unique_ptr<TimeSystem> time;
    std::unique_ptr<DebugSystem> debug;
};
} // namespace

TEST_F(DebugSystemTest, TheLogIsNamedAfterTheStartAndOpensWithItsFirstLine)
{
    const std::string path = DebugSystem::GetLogPath();
    EXPECT_EQ(path, DebugFolder + TimeSystem::GetTimestamp() + ".log");
    // "YYYY-MM-DD HH-MM-SS.log"
    const std::string name = fs::path(path).filename().string();
    // Asserted, not just expected, because the loop below indexes the first 19 characters.
    ASSERT_EQ(name.size(), 23u);
    // The 19 timestamp characters have dashes at 4, 7, 13 and 16, a space at 10 and digits
    // elsewhere; ".log" brings the length to 23.
    for (std::size_t i = 0; i < 19; ++i)
        EXPECT_TRUE(i == 4 || i == 7 || i == 13 || i == 16 ? name[i] == '-'
                    : i == 10                               ? name[i] == ' '
                                                            : std::isdigit(static_cast<unsigned char>(name[i])) != 0)
            << name;
    EXPECT_EQ(name.substr(19), ".log");
    // Nothing logged: no file, and End writes nothing either.
    EXPECT_FALSE(fs::exists(path));

    DebugSystem::WriteLogLine("first");
    // One call gets one stamp, whatever line breaks it holds, so "two" is stamped and "lines"
    // stands bare in the file.
    DebugSystem::WriteLogLine("two\nlines");
    debug->End();
    // After End the text still reaches stdout, but the expected file below finishes with the end
    // line, so nothing may be appended behind it.
    testing::internal::CaptureStdout();
    DebugSystem::LogAndPrint("after the end");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "after the end\n");

    const std::vector<std::string> expected = {Stamp() + startLine, Stamp() + "first", Stamp() + "two", "lines",
                                               Stamp() + endLine};
    EXPECT_EQ(ReadLines(path), expected);
}

TEST_F(DebugSystemTest, ARunThatLogsNothingLeavesNoFileEvenWhenLaterServicesReport)
{
    // End comes before anything was logged, so it must not create the file, and neither may the
    // later LogAndPrint.
    debug->End();
    testing::internal::CaptureStdout();
    DebugSystem::LogAndPrint("AUDIO DEBUG INFO");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "AUDIO DEBUG INFO\n");
    EXPECT_FALSE(fs::exists(DebugSystem::GetLogPath()));
}

TEST_F(DebugSystemTest, LinesFromBeforeTheUserFolderWasKnownOpenTheLog)
{
    // The window is made before the file service has found the user folder.
    debug.reset();
    // Drops the state the fixture's instance left, so the next line is the first one of a new log.
    DebugSystem::ResetLog();
    const std::string folder = DebugFolder;
    // With no folder there is no log path, so the line written next has to be held back until
    // Initialize can open the file.
    DebugFolder.clear();
    DebugSystem::WriteLogLine("settings fell back");
    EXPECT_TRUE(DebugSystem::GetLogPath().empty());
    DebugFolder = folder;
    // Can be built only because the fixture's instance was released above; two live instances are
    // fatal.
    DebugSystem early;
    early.Initialize();
    early.End();
    // The start line still comes first, ahead of the text that was logged before the file could
    // exist.
    const std::vector<std::string> expected = {Stamp() + startLine, Stamp() + "settings fell back", Stamp() + endLine};
    EXPECT_EQ(ReadLines(DebugSystem::GetLogPath()), expected);
}

TEST_F(DebugSystemTest, ThrowErrorLogsTheTextAndThrowsItPaddedToAHundred)
{
    struct Case
    {
        std::string text;
        std::string thrown;
    };
    const std::string longText(120, 'x');
    // "Error: " takes 7 characters. "x" makes 8 and gets 92 spaces, 93 characters make exactly 100
    // and get none, and 120 make 127, which is kept whole.
    const Case cases[] = {
        {"x", "Error: x" + std::string(92, ' ')},
        {std::string(93, 'y'), "Error: " + std::string(93, 'y')},
        {longText, "Error: " + longText},
    };
    for (const Case& c : cases)
    {
        try
        {
            // ThrowError must not return; FAIL is reached only if it does.
            DebugSystem::ThrowError(c.text);
            FAIL();
        }
        catch (const DebugExcept& e)
        {
            EXPECT_EQ(std::string(e.what()), c.thrown);
        }
    }
    // One start line plus one line for each of the three cases. The log holds the text without the
    // padding that the exception carries.
    const std::vector<std::string> lines = ReadLines(DebugSystem::GetLogPath());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], Stamp() + "Error: x");
    EXPECT_EQ(lines[3], Stamp() + "Error: " + longText);
}

TEST_F(DebugSystemTest, TheCriticalBoxStopsTheEngineAndHeadlessGoesToTheLog)
{
    // ShowCriticalError is given only a text, so it finds the engine to stop through the
    // process-wide instance, which this local object becomes.
    Engine engine;
    testing::internal::CaptureStderr();
    DebugSystem::ShowCriticalError("Error: broken");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Critical error occured! Error: broken\n");
    EXPECT_FALSE(engine.running);
    EXPECT_EQ(ReadLines(DebugSystem::GetLogPath()).back(), Stamp() + "Critical error occured! Error: broken");
}

TEST_F(DebugSystemTest, ABoxThatCannotBeShownStillReportsAndStops)
{
    // Nothing says the run is headless, but there is no display to show a
    // box on: the text goes where a headless run sends it.
    struct Saved
    {
        const char* name;
        std::string value;
        // Tells an unset variable from one set to an empty value, since both are stored with an
        // empty string.
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* name : {"HV_HEADLESS", "CI", "DISPLAY", "WAYLAND_DISPLAY"})
    {
        const char* value = std::getenv(name);
        // The value is copied into the string before unsetenv, because the pointer from getenv
        // need not stay valid after it.
        saved.push_back({name, value != nullptr ? value : "", value != nullptr});
        unsetenv(name);
    }
    Engine engine;
    testing::internal::CaptureStderr();
    DebugSystem::ShowCriticalError("Unexpected error occured");
    const std::string shown = testing::internal::GetCapturedStderr();
    // Restored straight after the call, as the environment belongs to the whole process. Variables
    // that were unset before stay unset.
    for (const Saved& s : saved)
        if (s.set)
            setenv(s.name, s.value.c_str(), 1);
    // Looks for the text instead of comparing the whole output, as a failed attempt to show a box
    // may print lines of its own.
    EXPECT_NE(shown.find("Critical error occured! Unexpected error occured\n"), std::string::npos) << shown;
    EXPECT_FALSE(engine.running);
    EXPECT_EQ(ReadLines(DebugSystem::GetLogPath()).back(), Stamp() + "Critical error occured! Unexpected error occured");
}

TEST_F(DebugSystemTest, ASecondInstanceIsFatal)
{
    try
    {
        // The fixture already holds an instance, so this constructor has to throw.
        DebugSystem second;
        FAIL();
    }
    catch (const DebugExcept& e)
    {
        // The message is 48 characters long; the rest, up to 100, is padding.
        EXPECT_EQ(std::string(e.what()).substr(0, 48), "Error: Debug engine instantiated multiple times.");
        EXPECT_EQ(std::string(e.what()).size(), 100u);
    }
    // The failed construction must leave the first instance registered.
    EXPECT_EQ(DebugSystem::Get(), debug.get());
}

TEST(DebugText, Utilities)
{
    // The class name is what stands before "::". Without a "::" the whole input comes back, and a
    // leading one gives an empty name.
    const std::pair<std::string, std::string> classNames[] = {
        {"MenuSystem::GetName", "MenuSystem"}, {"NoColon", "NoColon"}, {"::Leading", ""}, {"", ""}};
    for (const auto& [in, out] : classNames)
        EXPECT_EQ(ClassNameFromFunction(in), out);
    // Zeros are added on the left up to two characters, so an empty text becomes "00" and longer
    // texts are not cut.
    const std::pair<std::string, std::string> padded[] = {{"7", "07"}, {"", "00"}, {"12", "12"}, {"123", "123"}};
    for (const auto& [in, out] : padded)
        EXPECT_EQ(PadToTwoDigits(in), out);
    EXPECT_EQ(ToUpper("Data/Levels/a.xml"), "DATA/LEVELS/A.XML");
}

TEST(DebugPrinters, VectorsAndInputProfiles)
{
    std::ostringstream vector;
    vector << Vector2(1.5f, -2.0f);
    EXPECT_EQ(vector.str(), "X: 1.5 | Y: -2");

    Input::ResetProfiles();
    InputProfile* profile = Input::GetProfile(0);
    ASSERT_NE(profile, nullptr);
    // Bound out of order on purpose: the printer has its own fixed order of keys and shows NO_CODE
    // for a name without a binding.
    Input::GetKeyMap(0).bindings = {{"Up", KeyCode::W}, {"ActionRight", KeyCode::GAMEPAD_B}, {"Left", KeyCode::A}};
    std::ostringstream printed;
    printed << *profile;
    EXPECT_EQ(printed.str(), "Up key           : KeyCode::W\n"
                             "Left key         : KeyCode::A\n"
                             "Down key         : KeyCode::NO_CODE\n"
                             "Right key        : KeyCode::NO_CODE\n"
                             "Pause key        : KeyCode::NO_CODE\n"
                             "ActionUp key     : KeyCode::NO_CODE\n"
                             "ActionDown key   : KeyCode::NO_CODE\n"
                             "ActionLeft key   : KeyCode::NO_CODE\n"
                             "ActionRight key  : KeyCode::GAMEPAD_B\n");
    // The profiles are shared by the whole binary, so these bindings must not reach later tests.
    Input::ResetProfiles();
}
