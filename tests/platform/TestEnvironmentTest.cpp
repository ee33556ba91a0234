// Every test runs in the environment the build gives it: offscreen video,
// dummy sound, unanswerable message boxes, the repository's data and a home
// folder of the build's own. A variable that fails to arrive would let a test
// open the real sound device or write into the user's home folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
struct ExpectedVariable
{
    const char* name;
    const char* value; // nullptr: any non-empty value, checked below
};

std::string Read(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
}

TEST(TestEnvironment, EveryVariableOfTheBuildArrives)
{
    const ExpectedVariable expected[] = {
        {"SDL_VIDEODRIVER", "offscreen"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"HV_HEADLESS", "1"},
        {"HV_DATA_DIR", nullptr},
        {"HOME", nullptr},
    };
    for (const ExpectedVariable& variable : expected)
    {
        const std::string value = Read(variable.name);
        EXPECT_FALSE(value.empty()) << variable.name << " is not set";
        if (variable.value != nullptr)
        {
            EXPECT_EQ(value, variable.value) << variable.name;
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(Read("HV_DATA_DIR")) / "Data"))
        << "HV_DATA_DIR \"" << Read("HV_DATA_DIR") << "\" holds no Data folder";
    EXPECT_EQ(std::filesystem::path(Read("HOME")).filename(), "test-home")
        << "HOME \"" << Read("HOME") << "\" is not the build's own";
}
