// The score star at a fixed frame time of 1/64 s: its sign, sound, bloom,
// drift and end, and the tunables the stars share.
#include "BehaviourTestSupport.h"
#include "StoredKeys.h"

#include "audio/AudioEmitter.h"
#include "gameplay/Bloom.h"
#include "gameplay/ScoreStar.h"
#include "graphics/SpriteRenderer.h"

#include <string>
#include <vector>

using namespace behaviourtest;

// Follows a score star from Initialize to its destruction and checks the values all stars share.
// The tunables are static members filled by reading any star, so the fixture reads a template
// first and stars added later in code use its numbers. Initialize picks picture, sound and
// direction, the first frame starts the bloom, and the drift runs during the bloom's retract
// phase, after which the object is gone.
class ScoreStarTest : public BehaviourTest
{
protected:
    // All nine tunables are set again before each test. They are static, so without this a value
    // changed by one test, such as the zero retract time, would carry into the next.
    void SetUp() override
    {
        BehaviourTest::SetUp();
        // Bloom 0.25 s out, 0.125 s still, 0.25 s back: 40 frames in all.
        ReadStar(Object("Template"), "<BloomFirstScale>1.5</BloomFirstScale><BloomSecondScale>0.9</BloomSecondScale>"
                                     "<BloomEndScale>1</BloomEndScale><BloomExpandTime>0.25</BloomExpandTime>"
                                     "<BloomStillTime>0.125</BloomStillTime><BloomRetractTime>0.25</BloomRetractTime>"
                                     "<BloomRotations>2.7</BloomRotations><UpDist>1</UpDist><DownDist>2</DownDist>");
        Frame();
    }
    ScoreStar* ReadStar(GameObject* object, const std::string& body)
    {
        ScriptableBehaviour* made = BehaviourFactory::Find("ScoreStar")(object);
        made->Deserialize(Element(body));
        return dynamic_cast<ScoreStar*>(made);
    }
    // A star as the prefab makes it.
    ScoreStar* Star(Vector2 position)
    {
        GameObject* object = Object("Star", position);
        object->AddComponent<SpriteRenderer>();
        object->AddComponent<AudioEmitter>();
        object->AddBehaviour<Bloom>();
        return object->AddBehaviour<ScoreStar>();
    }
};

TEST_F(ScoreStarTest, BloomsDriftsAndIsDestroyedWhenTheBloomSettles)
{
    struct Case
    {
        int sign;
        int variant;
        const char* texture;
        const char* clip;
        float endY;
    };
    // The clip number is the variant plus one, so variant 2 plays Sparkle_3, while the shatter row
    // with variant 3 expects no clip. From height 3, UpDist 1 ends at 4 and DownDist 2 ends at 1.
    const Case cases[] = {
        {1, 2, "Data/Assets/UI/Star_Yellow.png", "SFX_Sparkle_3.wav", 4.0f},
        {-1, 0, "Data/Assets/UI/Star_Orange.png", "SFX_Shatter_1.wav", 1.0f},
        {-1, 3, "Data/Assets/UI/Star_Orange.png", "", 1.0f},
        // Neither sign: reported, and otherwise a rising star with its own picture.
        {0, 1, "Data/Assets/White540.png", "", 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sign " << c.sign << " variant " << c.variant);
        ScoreStar* star = Star({5.0f, 3.0f});
        // The object's address is kept for the lookups below; star itself must not be used once
        // the object has been destroyed.
        GameObject* object = star->owner;
        testing::internal::CaptureStdout();
        // Has to come before the first frame, because Start plays the bloom then.
        star->Initialize(c.sign, c.variant);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.find("ScoreStar initialized with neither -1 nor 1") != std::string::npos, c.sign == 0);
        EXPECT_EQ(object->GetComponent<SpriteRenderer>()->sprite.texturePath, c.texture);
        EXPECT_EQ(object->GetComponent<AudioEmitter>()->AudioClip, c.clip);

        Frame(); // Start plays the bloom
        const Bloom* bloom = object->GetBehaviour<Bloom>();
        EXPECT_EQ(bloom->phase, Bloom::Phase::Expand);
        EXPECT_EQ(bloom->turns, 2) << "rotations truncated";
        EXPECT_FLOAT_EQ(bloom->startScale, 0.001f);
        // With the frame above this makes 24: 16 of expanding and 8 of standing still. The
        // remaining 16 carry the drift, so 8 more reach its middle, for example 3.5 on the way
        // from 3 to 4.
        Frames(23);
        EXPECT_FLOAT_EQ(object->transform.GetWorldPosition().y, 3.0f) << "still until the settle, frame 24";
        Frames(8); // half the drift
        EXPECT_NEAR(object->transform.GetWorldPosition().y, (3.0f + c.endY) / 2.0f, eps);
        EXPECT_FLOAT_EQ(object->transform.GetWorldPosition().x, 5.0f);
        Frames(7);
        // The lookup goes by name, which works in this loop because each case ends with its own
        // "Star" destroyed.
        ASSERT_EQ(manager->FindObject("Star"), object) << "alive at frame 39";
        Frame();
        EXPECT_EQ(manager->FindObject("Star"), nullptr) << "destroyed at frame 40";
    }
}

TEST_F(ScoreStarTest, StarsShareTheTunablesOfTheOneReadLast)
{
    ScoreStar* first = ReadStar(Object("A"), "<BloomEndScale>3</BloomEndScale><UpDist>7</UpDist>");
    // B gives no BloomEndScale, so A's 3 stays, while its UpDist 9 replaces A's 7.
    ReadStar(Object("B"), "<UpDist>9</UpDist><BloomRetractTime>0.5</BloomRetractTime>");
    EXPECT_FLOAT_EQ(ScoreStar::UpDist, 9.0f);
    EXPECT_FLOAT_EQ(ScoreStar::BloomEndScale, 3.0f) << "a key one star lacks keeps the other's";
    EXPECT_FLOAT_EQ(ScoreStar::BloomRetractTime, 0.5f);

    // Written from the first star, which itself read 7, to show that the output comes from the
    // shared values and not from what that star was given.
    const auto written = stored_keys::WrittenTexts(first);
    std::vector<std::string> keys;
    std::string upDist;
    for (const auto& [key, text] : written)
    {
        keys.push_back(key);
        if (key == "UpDist")
            upDist = text;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"BloomFirstScale", "BloomSecondScale", "BloomEndScale",
                                              "BloomExpandTime", "BloomStillTime", "BloomRetractTime",
                                              "BloomRotations", "UpDist", "DownDist"}));
    EXPECT_EQ(upDist, "9") << "every star writes the shared values";
}

TEST_F(ScoreStarTest, AZeroRetractTimeEndsTheDriftAtItsTargetInOneFrame)
{
    // Set after SetUp has read 0.25, and before the star is made, so its bloom runs with no
    // retract time.
    ScoreStar::BloomRetractTime = 0.0f;
    ScoreStar* star = Star({0.0f, 0.0f});
    GameObject* object = star->owner;
    star->Initialize(1, 0);
    // Expand and still take 16 + 8 = 24 frames, so the drift is just due. Progress worked out as
    // time over a zero duration would not be finite, hence the check on y.
    Frames(24);
    ASSERT_EQ(manager->FindObject("Star"), object);
    EXPECT_TRUE(std::isfinite(object->transform.GetWorldPosition().y));
    // Frame 25 is the whole drift, and the star is destroyed in it.
    Frame();
    EXPECT_EQ(manager->FindObject("Star"), nullptr);
}
