// The HUD behaviours at a fixed frame time of 1/64 s: the icon's entrance and
// time limit, the score star's sign, sound, bloom, drift and end, the rating
// bar's display modes and the percentage bar.
#include "BehaviourTestSupport.h"
#include "StoredKeys.h"

#include "audio/AudioEmitter.h"
#include "gameplay/Bloom.h"
#include "gameplay/Icon.h"
#include "gameplay/PercentageBar.h"
#include "gameplay/RatingBar.h"
#include "gameplay/ScoreStar.h"
#include "graphics/SpriteRenderer.h"

#include <functional>
#include <string>
#include <vector>

using namespace behaviourtest;

// ---- Icon ----

class IconTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        object = Object("Popup");
        // Set before the icon is added, so that this becomes its base scale; the squash scales
        // come from it.
        object->transform.localScale = {2.0f, 2.0f};
        object->AddComponent<SpriteRenderer>();
        icon = object->AddBehaviour<Icon>();
        Frame();
    }
    Vector2 Scale() const { return object->transform.localScale; }
    GameObject* object = nullptr;
    Icon* icon = nullptr;
};

TEST_F(IconTest, EntranceGrowsSquashesAndSettlesInHalfASecond)
{
    EXPECT_FALSE(object->active) << "hidden until shown";
    // The base of 2 times 1.1 and 0.9. The second squash swaps the axes.
    EXPECT_VEC_NEAR(icon->squashA, Vector2(2.2f, 1.8f));
    EXPECT_VEC_NEAR(icon->squashB, Vector2(1.8f, 2.2f));

    // An empty path leaves the picture alone, and a limit of 0 means the icon stays until
    // something else hides it.
    icon->Show("", 0.0f);
    EXPECT_TRUE(object->active);
    // The stage timer counts down, so the fraction falls towards 0 and the scale runs from the
    // second argument back to the first: growing ends on squashB.
    auto ease = [](Vector2 from, Vector2 to, float t) { return from + (to - from) * SmoothStep(t); };

    // Grow: 13 frames from a timer of 0.2; squash and settle: 10 each from 0.15.
    Frame();
    EXPECT_VEC_NEAR(Scale(), ease(icon->squashB, Icon::growTarget, (0.2f - dt) / 0.15f));
    Frames(3); // timer 0.2 - 4/64 = 0.1375
    EXPECT_VEC_NEAR(Scale(), ease(icon->squashB, Icon::growTarget, 0.1375f / 0.15f));
    // 13 frames in all: 0.2 - 13/64 = -0.003125, the first value below 0. The stage changes on
    // this frame.
    Frames(9);
    EXPECT_EQ(icon->stage, Icon::Stage::Squash);
    // The last grow frame uses the timer as it is, slightly below 0: -0.003125 is -dt / 5.
    EXPECT_VEC_NEAR(Scale(), ease(icon->squashB, Icon::growTarget, -dt / 5.0f / 0.15f));
    Frame();
    // The new stage begins at 0.15 again and the overrun of the last one is dropped. Its fraction
    // divides by 0.2.
    EXPECT_VEC_NEAR(Scale(), ease(icon->squashA, icon->baseScale, (0.15f - dt) / 0.2f));
    // Nine more make 10 squash frames: 0.15 - 10/64 is below 0, while 0.15 - 9/64 is not.
    Frames(9);
    EXPECT_EQ(icon->stage, Icon::Stage::Settle);
    Frames(9);
    EXPECT_EQ(icon->stage, Icon::Stage::Settle) << "0.5 s of entrance is 32 frames and a bit";
    // 13 + 10 + 10 = 33 frames, one more than 0.5 s, since each stage rounds up to a whole frame.
    Frame();
    EXPECT_EQ(icon->stage, Icon::Stage::None);
    // The last step stops close to the base scale but not exactly on it, hence the wider tolerance
    // of 0.01.
    EXPECT_TRUE(Near(Scale(), icon->baseScale, 0.01f));
    Frames(500);
    EXPECT_TRUE(object->active) << "no time limit";
}

TEST_F(IconTest, HidesItselfTwoSecondsAfterShowEvenMidEntranceAndRestartsWhenShownAgain)
{
    icon->Show("", 2.0f);
    // 2 s are 128 frames, so the icon is still there on frame 127.
    Frames(127);
    EXPECT_TRUE(object->active);
    Frame();
    EXPECT_FALSE(object->active);
    // Hiding puts the base scale back, so the next Show starts from a clean size.
    EXPECT_VEC_NEAR(Scale(), icon->baseScale);

    // A time limit shorter than the entrance cuts it; Show again restarts both.
    icon->Show("", 0.125f);
    Frames(5);
    // Five of the first limit's 8 frames are used. If that limit still counted, the icon would
    // vanish after 3 more frames instead of the 16 of the new one.
    icon->Show("", 0.25f);
    EXPECT_EQ(icon->stage, Icon::Stage::Grow);
    EXPECT_FLOAT_EQ(icon->stageTimer, 0.2f);
    Frames(15);
    EXPECT_TRUE(object->active);
    Frame();
    EXPECT_FALSE(object->active);
    // Frame 16 lies in the squash stage, so hiding also has to end an entrance that is still
    // running.
    EXPECT_EQ(icon->stage, Icon::Stage::None);
}

TEST_F(IconTest, FreezesWhileTheGameIsPaused)
{
    icon->Show("", 1.0f);
    Frames(5);
    const Vector2 scale = Scale();
    const float timer = icon->stageTimer;
    Time::timeScale = 0.0f;
    // The 1 s limit is 64 frames, so 200 running frames would have both finished the entrance and
    // hidden the icon.
    Frames(200);
    EXPECT_VEC_NEAR(Scale(), scale);
    EXPECT_FLOAT_EQ(icon->stageTimer, timer);
    EXPECT_TRUE(object->active);
}

TEST_F(IconTest, ShowWithAPictureLoadsItAndPlaysIdle)
{
    icon->Show("Data/Assets/White.png", 0.0f);
    const SpriteRenderer* sprite = object->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite.texturePath, "Data/Assets/White.png");
    EXPECT_TRUE(sprite->active);
    // A second Show without a path must not clear the texture loaded by the first.
    icon->Show("", 0.0f);
    EXPECT_EQ(sprite->sprite.texturePath, "Data/Assets/White.png") << "an empty path keeps the picture";
}

// ---- ScoreStar ----

class ScoreStarTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        // Bloom 0.25 s out, 0.125 s still, 0.25 s back: 40 frames in all.
        ReadStar(Object("Template"), "<BloomFirstScale>1.5</BloomFirstScale><BloomSecondScale>0.9</BloomSecondScale>"
                                     "<BloomEndScale>1</BloomEndScale><BloomExpandTime>0.25</BloomExpandTime>"
                                     "<BloomStillTime>0.125</BloomStillTime><BloomRetractTime>0.25</BloomRetractTime>"
                                     "<BloomRotations>2.7</BloomRotations><UpDist>1</UpDist><DownDist>2</DownDist>");
        // The template is there for what reading it leaves behind: the tunables are static, so the
        // stars made later get them without reading any text. The values outlive a test, but all
        // nine are read again here before the next one.
        Frame();
    }
    ScoreStar* ReadStar(GameObject* object, const std::string& body)
    {
        // Makes the behaviour through the factory and reads it, without running a frame; the
        // shared values are set as soon as this returns.
        ScriptableBehaviour* made = BehaviourFactory::Find("ScoreStar")(object);
        made->Deserialize(Element(body));
        return dynamic_cast<ScoreStar*>(made);
    }
    // A star as the prefab makes it.
    ScoreStar* Star(Vector2 position)
    {
        // Adds the sprite, the emitter and the bloom before the star that uses them. No text is
        // read, so the star runs on the shared tunables.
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
    // Variants count from 0 and sound files from 1, so variant 2 plays sparkle 3. Variant 3 of the
    // negative sign has no sound. From y = 3 a positive star rises by UpDist to 4, and a negative
    // one sinks by DownDist to 1.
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
        GameObject* object = star->owner;
        // Captures just the output of Initialize, so messages from building the star do not count.
        testing::internal::CaptureStdout();
        // Called before the star's first frame, because that frame starts the bloom.
        star->Initialize(c.sign, c.variant);
        const std::string printed = testing::internal::GetCapturedStdout();
        // True on both sides or false on both: the message must appear for sign 0 and stay away
        // for the others.
        EXPECT_EQ(printed.find("ScoreStar initialized with neither -1 nor 1") != std::string::npos, c.sign == 0);
        EXPECT_EQ(object->GetComponent<SpriteRenderer>()->sprite.texturePath, c.texture);
        EXPECT_EQ(object->GetComponent<AudioEmitter>()->AudioClip, c.clip);

        Frame(); // Start plays the bloom
        const Bloom* bloom = object->GetBehaviour<Bloom>();
        EXPECT_EQ(bloom->phase, Bloom::Phase::Expand);
        // 2.7 turns become 2, not 3.
        EXPECT_EQ(bloom->turns, 2) << "rotations truncated";
        EXPECT_FLOAT_EQ(bloom->startScale, 0.001f);
        // 1 + 23 = 24 frames: 16 of expanding and 8 of holding. The drift shares its time with the
        // retract phase that begins now.
        Frames(23);
        EXPECT_FLOAT_EQ(object->transform.GetWorldPosition().y, 3.0f) << "still until the settle, frame 24";
        // Half of the 16 retract frames, so the star is halfway: 3.5 when rising, 2 when sinking.
        Frames(8); // half the drift
        EXPECT_NEAR(object->transform.GetWorldPosition().y, (3.0f + c.endY) / 2.0f, eps);
        EXPECT_FLOAT_EQ(object->transform.GetWorldPosition().x, 5.0f);
        // 24 + 8 + 7 = 39, the last frame on which the star may still be found.
        Frames(7);
        ASSERT_EQ(manager->FindObject("Star"), object) << "alive at frame 39";
        Frame();
        // The pointers to this star are no longer valid from here on. The next case makes an
        // object of the same name, so the old one has to be gone for its lookup to work.
        EXPECT_EQ(manager->FindObject("Star"), nullptr) << "destroyed at frame 40";
    }
}

TEST_F(ScoreStarTest, StarsShareTheTunablesOfTheOneReadLast)
{
    // Sets the end scale and UpDist; the second star overwrites UpDist alone of the two.
    ScoreStar* first = ReadStar(Object("A"), "<BloomEndScale>3</BloomEndScale><UpDist>7</UpDist>");
    ReadStar(Object("B"), "<UpDist>9</UpDist><BloomRetractTime>0.5</BloomRetractTime>");
    EXPECT_FLOAT_EQ(ScoreStar::UpDist, 9.0f);
    EXPECT_FLOAT_EQ(ScoreStar::BloomEndScale, 3.0f) << "a key one star lacks keeps the other's";
    EXPECT_FLOAT_EQ(ScoreStar::BloomRetractTime, 0.5f);

    tinyxml2::XMLDocument out;
    tinyxml2::XMLElement* element = out.NewElement("Behavior");
    out.InsertEndChild(element);
    // Writes the star read first. It read 7 for UpDist, but the value now shared is 9, and that is
    // what it stores.
    first->Serialize(out, element);
    std::vector<std::string> keys;
    for (tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        keys.push_back(child->Name());
    EXPECT_EQ(keys, (std::vector<std::string>{"BloomFirstScale", "BloomSecondScale", "BloomEndScale",
                                              "BloomExpandTime", "BloomStillTime", "BloomRetractTime",
                                              "BloomRotations", "UpDist", "DownDist"}));
    EXPECT_STREQ(element->FirstChildElement("UpDist")->GetText(), "9") << "every star writes the shared values";
}

TEST_F(ScoreStarTest, AZeroRetractTimeEndsTheDriftAtItsTargetInOneFrame)
{
    // Has to follow SetUp, which has just read 0.25 into the same shared value.
    ScoreStar::BloomRetractTime = 0.0f;
    ScoreStar* star = Star({0.0f, 0.0f});
    GameObject* object = star->owner;
    star->Initialize(1, 0);
    // 16 frames of expanding and 8 of holding, so the retract phase is next and the star still
    // exists.
    Frames(24);
    ASSERT_EQ(manager->FindObject("Star"), object);
    // A drift over zero seconds could divide by zero; the position has to stay a number.
    EXPECT_TRUE(std::isfinite(object->transform.GetWorldPosition().y));
    // The zero-length phase still takes one frame, and the star is destroyed on it.
    Frame();
    EXPECT_EQ(manager->FindObject("Star"), nullptr);
}

// ---- RatingBar ----

class RatingBarTest : public BehaviourTest
{
protected:
    RatingBar* Bar(const std::vector<int>& starNumbers = {1, 2, 3, 4, 5})
    {
        // The stars are children named Star1 to Star5 and are made before the bar is added, so it
        // can find them when it wakes. Leaving out numbers gives a bar with gaps.
        GameObject* object = Object("Rating");
        for (int n : starNumbers)
            Object("Star" + std::to_string(n), {}, object)->AddComponent<SpriteRenderer>();
        RatingBar* bar = object->AddBehaviour<RatingBar>();
        Frame();
        return bar;
    }

    // One letter a star: '.' hidden, else the colour it shows: W white (never
    // painted), Y yellow, O orange, B black at half alpha, o orange at half alpha.
    static std::string Look(const RatingBar* bar)
    {
        // One letter per slot in order, so the string's length is the number of slots. A missing
        // star gives '?', and a visible star in a colour outside the list gives '*', which matches
        // no expected look.
        std::string look;
        for (const SpriteRenderer* star : bar->stars)
        {
            if (star == nullptr)
            {
                look += '?';
                continue;
            }
            if (!star->active)
            {
                look += '.';
                continue;
            }
            const float* c = star->sprite.colour;
            // Compares all four channels within eps, since black and orange each occur with a
            // different alpha or meaning.
            auto is = [c](float r, float g, float b, float a) {
                return std::fabs(c[0] - r) < eps && std::fabs(c[1] - g) < eps && std::fabs(c[2] - b) < eps &&
                       std::fabs(c[3] - a) < eps;
            };
            look += is(1, 1, 1, 1)             ? 'W'
                    : is(1, 1, 0, 1)           ? 'Y'
                    : is(0.88f, 0.44f, 0.1f, 1) ? 'O'
                    : is(0, 0, 0, 0.5f)        ? 'B'
                    : is(0.88f, 0.44f, 0.1f, 0.5f) ? 'o'
                                               : '*';
        }
        return look;
    }
};

TEST_F(RatingBarTest, EachModeDrawsTheStarsOfItsCalls)
{
    struct Case
    {
        const char* what;
        int mode;
        // The calls run after the mode has been set. A case may itself change the mode, to check
        // how that redraws the rating.
        std::function<void(RatingBar*)> calls;
        const char* look;
        int rating;
    };
    // Mode 0 hides the unrated stars and mode 1 paints them orange. Mode 2 paints the rated ones
    // black until all five are reached, when the whole bar turns yellow. Mode 3 fills from the
    // left in orange for a negative rating and from the right in yellow for a positive one, and
    // keeps the size without the sign: -2 gives "OO..." and 2. Refused values leave both stars and
    // rating as they were.
    const Case cases[] = {
        {"mode 0 set 3", 0, [](RatingBar* b) { b->SetRating(3); }, "YYY..", 3},
        {"mode 0 set 6 refused", 0, [](RatingBar* b) { b->SetRating(2); b->SetRating(6); }, "YY...", 2},
        {"mode 0 set -1 refused", 0, [](RatingBar* b) { b->SetRating(2); b->SetRating(-1); }, "YY...", 2},
        {"mode 0 increment", 0, [](RatingBar* b) { b->SetRating(2); b->IncrementRating(); }, "YYY..", 3},
        {"mode 0 increment at 5", 0, [](RatingBar* b) { b->SetRating(5); b->IncrementRating(); }, "YYYYY", 5},
        {"mode 0 decrement", 0, [](RatingBar* b) { b->SetRating(2); b->DecrementRating(); }, "Y....", 1},
        {"mode 0 decrement at 0", 0, [](RatingBar* b) { b->DecrementRating(); }, ".....", 0},
        {"mode 1 set 2", 1, [](RatingBar* b) { b->SetRating(2); }, "YYOOO", 2},
        {"mode 1 increment", 1, [](RatingBar* b) { b->SetRating(2); b->IncrementRating(); }, "YYYOO", 3},
        {"mode 1 decrement", 1, [](RatingBar* b) { b->SetRating(3); b->DecrementRating(); }, "YYOOO", 2},
        {"mode 2 set 2", 2, [](RatingBar* b) { b->SetRating(2); }, "BBOOO", 2},
        {"mode 2 set 5", 2, [](RatingBar* b) { b->SetRating(5); }, "YYYYY", 5},
        {"mode 2 increment to 5", 2, [](RatingBar* b) { b->SetRating(4); b->IncrementRating(); }, "YYYYY", 5},
        {"mode 2 decrement from 5", 2, [](RatingBar* b) { b->SetRating(5); b->DecrementRating(); }, "BBBBO", 4},
        {"mode 2 decrement from 2", 2, [](RatingBar* b) { b->SetRating(2); b->DecrementRating(); }, "BOOOO", 1},
        {"mode 3 set -2", 3, [](RatingBar* b) { b->SetRating(-2); }, "OO...", 2},
        {"mode 3 set 3", 3, [](RatingBar* b) { b->SetRating(3); }, "..YYY", 3},
        {"mode 3 set -6 refused", 3, [](RatingBar* b) { b->SetRating(3); b->SetRating(-6); }, "..YYY", 3},
        {"mode 3 increment", 3, [](RatingBar* b) { b->SetRating(3); b->IncrementRating(); }, ".YYYY", 4},
        {"display mode 0", 1, [](RatingBar* b) { b->SetRating(2); b->SetDisplayMode(0); }, "YY...", 2},
        {"display mode 1", 0, [](RatingBar* b) { b->SetRating(2); b->SetDisplayMode(1); }, "YYOOO", 2},
        // The panel's empty stars are half alpha; SetRating draws them at full.
        {"display mode 2", 0, [](RatingBar* b) { b->SetRating(2); b->SetDisplayMode(2); }, "BBooo", 2},
        {"display mode 2 at 5", 0, [](RatingBar* b) { b->SetRating(5); b->SetDisplayMode(2); }, "YYYYY", 5},
        {"display mode 3", 1, [](RatingBar* b) { b->SetRating(2); b->SetDisplayMode(3); }, "...YY", 2},
        {"display mode 9 refused", 0, [](RatingBar* b) { b->SetRating(2); b->SetDisplayMode(9); }, "YY...", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh bar for each case, so no colour or rating carries over from the one before.
        RatingBar* bar = Bar();
        EXPECT_EQ(Look(bar), ".....") << "Awake shows the starting rating 0";
        bar->SetDisplayMode(c.mode);
        c.calls(bar);
        EXPECT_EQ(Look(bar), c.look);
        EXPECT_EQ(bar->rating, c.rating);
    }
}

TEST_F(RatingBarTest, ModeOneDecrementSaysWhichStarChanged)
{
    RatingBar* bar = Bar();
    // Writes the field directly, so SetDisplayMode and its redraw are not part of this test.
    bar->displayMode = 1;
    bar->SetRating(3);
    // Starts after SetRating, so the text compared below comes from the decrement alone.
    testing::internal::CaptureStdout();
    bar->DecrementRating();
    // Going from 3 to 2 changes the third star, whose index counted from 0 is 2. The whole output
    // is compared, so any extra line fails.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "color of 2 star changed\n");
}

TEST_F(RatingBarTest, MissingStarsAreSkippedAndAReadBarStartsAtItsRating)
{
    RatingBar* bar = Bar({1, 3});
    // Slots count from 0, so Star1 sits in slot 0 and the absent Star2 leaves slot 1 null.
    ASSERT_NE(bar->stars[0], nullptr);
    EXPECT_EQ(bar->stars[1], nullptr);
    bar->SetRating(5);
    bar->SetDisplayMode(2);
    // Drawing in mode 2 has to step over the null slots, first for the full bar and then for the
    // decrement to 4.
    bar->DecrementRating();
    // Missing stars keep their places: the rating of 4 covers slots 0 to 3, of which two exist.
    // Star5 is missing too, hence the last '?'.
    EXPECT_EQ(Look(bar), "B?B??");

    GameObject* object = Object("Read");
    for (int n = 1; n <= 5; ++n)
        Object("Star" + std::to_string(n), {}, object)->AddComponent<SpriteRenderer>();
    Frame();
    ScriptableBehaviour* made = BehaviourFactory::Find("RatingBar")(object);
    made->Deserialize(Element("<CurrentRating>4</CurrentRating>"));
    auto* read = dynamic_cast<RatingBar*>(made);
    // Checked before the next frame, so the search for the stars is part of reading the bar.
    EXPECT_NE(read->stars[4], nullptr) << "found when read";
    Frame();
    // The starting rating shows four stars but paints none, so they keep their white; colours come
    // with the later calls.
    EXPECT_EQ(Look(read), "WWWW.");
}

// ---- PercentageBar ----

TEST_F(BehaviourTest, PercentageBarMeasuresItsOverlayAndShakesOnlyWhileAsked)
{
    // Not (0, 0), so an offset from the start can be told apart from a position reset to zero.
    const Vector2 origin{1.0f, -2.0f};
    GameObject* object = Object("Meter", origin);
    object->AddComponent<SpriteRenderer>();
    // The bar finds its overlay as a child object of this name.
    Object("Overlay", {}, object)->AddComponent<SpriteRenderer>();
    ScriptableBehaviour* made = BehaviourFactory::Find("PercentageBar")(object);
    made->Deserialize(Element("<IsJittering>true</IsJittering><JitterMagnitude>0.25</JitterMagnitude>"));
    auto* bar = dynamic_cast<PercentageBar*>(made);
    Frame();
    ASSERT_NE(bar->overlaySprite, nullptr);
    // Half the frame's width, divided by 100: a frame 100 wide gives 0.5.
    EXPECT_FLOAT_EQ(bar->halfWidth, bar->overlaySprite->sprite.frameSize.x / 200.0f);
    // The comparison above would also hold for 0 == 0, so this makes sure that a real width was
    // measured.
    EXPECT_GT(bar->halfWidth, 0.0f);
    for (int i = 0; i < 20; ++i)
    {
        Frame();
        // Each offset replaces the one before. If they added up, the distance from the origin
        // would drift away from 0.25.
        ASSERT_NEAR((object->transform.localPosition - origin).Length(), 0.25f, 1e-5f);
    }
    bar->IsJittering = false;
    // Read after the flag is cleared and before any frame, so it holds the last shaken position.
    const Vector2 left = object->transform.localPosition;
    Frames(5);
    // Unlike Jitter, the bar does not return to its origin when the shake stops, so code that
    // stops it must expect a shifted position.
    EXPECT_EQ(object->transform.localPosition, left) << "the last offset stays";

    // Without an overlay there is nothing to measure and nothing breaks.
    GameObject* bare = Object("Bare");
    auto* lone = bare->AddBehaviour<PercentageBar>();
    Frames(3);
    EXPECT_EQ(lone->overlaySprite, nullptr);
    EXPECT_EQ(lone->halfWidth, 0.0f);
}

TEST_F(BehaviourTest, HudBehavioursComeFromTheFactoryUnderTheirNames)
{
    GameObject* object = Object("Host");
    for (const char* name : {"Icon", "ScoreStar", "RatingBar", "PercentageBar"})
    {
        SCOPED_TRACE(name);
        BehaviourFactory::Creator create = BehaviourFactory::Find(name);
        // Guards the call below, which would otherwise go through a null creator.
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(create(object)->name, name);
    }
}

TEST(HudBehaviours, RatingAndPercentageBarsStoreTheirSetValuesAndReadThemBack)
{
    struct Case
    {
        const char* name;
        std::function<void(ScriptableBehaviour*)> set;
        std::vector<stored_keys::Key> keys;
    };
    // Each setter casts to a reference, so a factory that made the wrong type throws std::bad_cast
    // instead of giving a null pointer. 0.375 is exact in binary, so it comes through text
    // unchanged.
    const Case cases[] = {
        {"RatingBar", [](ScriptableBehaviour* b) { dynamic_cast<RatingBar&>(*b).rating = 4; },
         {{"CurrentRating", "4", "0"}}},
        {"PercentageBar",
         [](ScriptableBehaviour* b) {
             auto& bar = dynamic_cast<PercentageBar&>(*b);
             bar.IsJittering = true;
             bar.JitterMagnitude = 0.375f;
         },
         {{"IsJittering", "true", "false"}, {"JitterMagnitude", "0.375", "0"}}},
    };
    for (const Case& c : cases)
        stored_keys::ExpectSetValuesRoundTrip(c.name, c.set, c.keys);
}
