// A run whose user folder holds a broken Sound.xml: the start-up, the
// splash and the lobby play on the shipped volumes, and the quit from the
// lobby leaves a well-formed file holding only the sliders' volumes.
#include "campaign/CampaignRun.h"

#include "harness/FrontEndSteps.h"
#include "harness/LeftBehind.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"

#include "audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace campaign;

namespace
{
struct BrokenFile
{
    const char* name;
    std::string text;
};

void PrintTo(const BrokenFile& file, std::ostream* out) { *out << file.name; }

const char NotXml[] = "volume=\xff\xfe loud\0\x01";

const BrokenFile BrokenFiles[] = {
    // Cut off while it was written: not a document.
    {"Truncated", "<Sound>\n    <Master>0.2</Master>\n    <BGM>0.3"},
    {"NotXml", std::string(NotXml, sizeof NotXml - 1)},
    {"Empty", ""},
    // A document whose volumes are no volumes: each keeps the shipped one.
    {"UnusableValues", "<Sound><Master>loud</Master><BGM>-3</BGM><SFX>nan</SFX></Sound>"},
};

class BrokenSoundFile : public testing::TestWithParam<BrokenFile>
{
};

TEST_P(BrokenSoundFile, PlaysOnTheShippedVolumesAndLeavesAWellFormedFile)
{
    FrontEndSteps::FreshFrontEnd();
    ScriptedPlay::Options options = PlayProbes::At64(3000);
    options.userFiles["Sound.xml"] = GetParam().text;
    ScriptedPlay play(options);
    left_behind::PutAReaderInTheLobby(play);
    // The shipped Sound.xml sets every volume to 1.
    const auto shipped = [](ScriptedPlay& p)
    {
        const AudioSystem* audio = AudioSystem::Get();
        EXPECT_EQ(audio->masterVolume, 1.0f) << "at frame " << p.Frame();
        EXPECT_EQ(audio->bgmVolume, 1.0f) << "at frame " << p.Frame();
        EXPECT_EQ(audio->sfxVolume, 1.0f) << "at frame " << p.Frame();
    };
    play.At(1, shipped);
    StartUpToTheLobby(play);
    QuitFromTheLobby(play, shipped);
    play.Settings().framesAfterScript = 30;
    ASSERT_TRUE(play.Run());
    std::map<std::string, std::string> files = left_behind::Files();
    const std::string left = files["Sound.xml"];
    EXPECT_EQ(SoundSettings(left),
              (std::vector<std::pair<std::string, std::string>>{{"Master", "1.0"}, {"BGM", "1.0"}, {"SFX", "1.0"}}))
        << left;
}

INSTANTIATE_TEST_SUITE_P(UserFolder, BrokenSoundFile, testing::ValuesIn(BrokenFiles),
                         [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });
} // namespace
