// The rating bar at a fixed frame time of 1/64 s: the stars each display mode
// draws, missing stars, and its stored form.
#include "BehaviourTestSupport.h"
#include "StoredKeys.h"

#include "gameplay/RatingBar.h"
#include "graphics/SpriteRenderer.h"

#include <string>
#include <vector>

using namespace behaviourtest;

// Builds rating bars over sprite children and checks what each call leaves on screen. The fixture
// makes the object, its stars and the bar, and turns the star slots into a short string, so a
// whole picture is compared at once. A table runs rating and mode changes through that string and
// the stored rating, and further tests cover printed text, absent stars and reading from stored
// form.
class RatingBarTest : public BehaviourTest
{
protected:
    // An object with a sprite child "StarN" for each of the numbers.
    GameObject* WithStars(const std::string& name, const std::vector<int>& starNumbers = {1, 2, 3, 4, 5})
    {
        GameObject* object = Object(name);
        for (int n : starNumbers)
            Object("Star" + std::to_string(n), {}, object)->AddComponent<SpriteRenderer>();
        return object;
    }

    RatingBar* Bar(const std::vector<int>& starNumbers = {1, 2, 3, 4, 5})
    {
        RatingBar* bar = WithStars("Rating", starNumbers)->AddBehaviour<RatingBar>();
        // One frame runs before the bar is handed out, so tests begin with a bar that already
        // shows rating 0, all its stars hidden.
        Frame();
        return bar;
    }

    // One letter a star: '.' hidden, else the colour it shows: W white (never
    // painted), Y yellow, O orange, B black at half alpha, o orange at half alpha.
    static std::string Look(const RatingBar* bar)
    {
        std::string look;
        for (const SpriteRenderer* star : bar->stars)
        {
            // An empty slot still adds a letter, so the position in the string stays the star's
            // index.
            if (star == nullptr)
            {
                look += '?';
                continue;
            }
            // Hidden is tested before colour, so whatever colour a hidden star still carries never
            // reaches the string.
            if (!star->active)
            {
                look += '.';
                continue;
            }
            const float* c = star->sprite.colour;
            auto is = [c](float r, float g, float b, float a) {
                return std::fabs(c[0] - r) < eps && std::fabs(c[1] - g) < eps && std::fabs(c[2] - b) < eps &&
                       std::fabs(c[3] - a) < eps;
            };
            // Any other colour gives '*', which no expected look contains, so a wrong shade or
            // alpha fails the comparison.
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
        std::function<void(RatingBar*)> calls;
        const char* look;
        int rating;
    };
    // Mode 0 hides the stars past the rating, while modes 1 and 2 show them orange. Mode 2 draws
    // the filled ones black until all five are reached, then turns the row yellow. Mode 3 fills
    // from the right for a positive rating, so 3 leaves indices 0 and 1 hidden, and from the left
    // in orange for a negative one, storing its size: -2 is kept as 2.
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
        // Each case gets its own bar, since star colours and the rating outlast a call and would
        // leak into the next row.
        RatingBar* bar = Bar();
        EXPECT_EQ(Look(bar), ".....") << "Awake shows the starting rating 0";
        // The mode is set while the rating is still 0, before the row's calls. The "display mode"
        // rows therefore start in a different mode and check that the switch redraws an existing
        // rating.
        bar->SetDisplayMode(c.mode);
        c.calls(bar);
        EXPECT_EQ(Look(bar), c.look);
        // The rating is compared apart from the look because the picture alone does not give the
        // number: two orange stars on the left stand for a stored 2, not -2.
        EXPECT_EQ(bar->rating, c.rating);
    }
}

TEST_F(RatingBarTest, ModeOneDecrementSaysWhichStarChanged)
{
    RatingBar* bar = Bar();
    bar->displayMode = 1;
    bar->SetRating(3);
    // Capture starts after SetRating, so only the decrement's own output is compared. Going from 3
    // to 2 changes the third star, whose index is 2.
    testing::internal::CaptureStdout();
    bar->DecrementRating();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "color of 2 star changed\n");
}

TEST_F(RatingBarTest, MissingStarsAreSkippedAndAReadBarStartsAtItsRating)
{
    // Only slots 0 and 2 are filled; the other three stay null, and each call below has to pass
    // over them. Rating 5 in mode 2 is all yellow, and the decrement to 4 turns both present stars
    // black.
    RatingBar* bar = Bar({1, 3});
    ASSERT_NE(bar->stars[0], nullptr);
    EXPECT_EQ(bar->stars[1], nullptr);
    bar->SetRating(5);
    bar->SetDisplayMode(2);
    bar->DecrementRating();
    EXPECT_EQ(Look(bar), "B?B??");

    GameObject* object = WithStars("Read");
    Frame();
    ScriptableBehaviour* made = BehaviourFactory::Find("RatingBar")(object);
    made->Deserialize(Element("<CurrentRating>4</CurrentRating>"));
    auto* read = dynamic_cast<RatingBar*>(made);
    // Checked before another frame runs, so the stars must have been found during Deserialize
    // itself.
    EXPECT_NE(read->stars[4], nullptr) << "found when read";
    Frame();
    // Four stars are shown but still white: starting at a read rating switches stars on without
    // painting them.
    EXPECT_EQ(Look(read), "WWWW.");
}

TEST(RatingBar, StoresItsSetRatingAndReadsItBack)
{
    // The rating is set directly on the field, and the helper's objects have no star children, so
    // this also reads and writes a bar with no stars. The value must differ from the default 0, or
    // the helper stops the test.
    stored_keys::ExpectSetValuesRoundTrip(
        "RatingBar", [](ScriptableBehaviour* b) { dynamic_cast<RatingBar&>(*b).rating = 4; },
        {{"CurrentRating", "4", "0"}});
}
