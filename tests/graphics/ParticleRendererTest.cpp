// The ring particle renderer: presets, timer, tracking, fading, views, the
// stored form and bounded input. Frames go through the graphics service's
// world list on the offscreen context, with a fixed frame time.
#include "ParticleTestSupport.h"

#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

using namespace particletest;

namespace
{
// A quarter of a second is exact in binary, so ages add up without rounding and lifetimes turn
// into whole numbers of draws: 2 s is 8 draws.
constexpr float dt = 0.25f;
constexpr float eps = 1e-3f;

class ParticleRendererTest : public ParticleTest
{
protected:
    // A negative type leaves the component without a preset, as the reading tests need it. Each
    // call makes another scene object, and the earlier ones stay in the world list and go on
    // drawing unless a test switches them off.
    ParticleRenderer* Renderer(int type, Vector2 position = {})
    {
        ParticleRenderer* renderer = MakeObject("Sprayer", position)->AddComponent<ParticleRenderer>();
        if (type >= 0)
            renderer->SetEmitterType(type);
        return renderer;
    }

    // One frame of the world list: every renderer steps and draws once.
    void Draw(float seconds)
    {
        // Both times are set by hand so that a step never depends on the real clock. Drawing the
        // lists is all that moves the renderers on; there is no separate update call.
        Time::frameTime = seconds;
        Time::scaledFrameTime = seconds * Time::timeScale;
        DrawLists();
    }

    // Each count is taken after its draw, so element 0 already includes what the first draw
    // emitted.
    std::vector<int> LiveCounts(const ParticleRenderer* renderer, int frames)
    {
        std::vector<int> counts;
        for (int i = 0; i < frames; ++i)
        {
            Draw(dt);
            counts.push_back(renderer->liveCount);
        }
        return counts;
    }

    // The pointers lead into the ring itself, so they must be used before anything resizes it,
    // such as a new preset or a second reading.
    static std::vector<const RingParticle*> Live(const ParticleRenderer* renderer)
    {
        std::vector<const RingParticle*> live;
        for (const RingParticle& p : renderer->ring)
            if (p.alive)
                live.push_back(&p);
        return live;
    }

    // Degrees counter-clockwise from +x, in (-180, 180].
    static float Heading(const RingParticle* p) { return std::atan2(p->velocity.y, p->velocity.x) * 57.29578f; }
};

std::vector<int> Repeat(int value, int times) { return std::vector<int>(static_cast<std::size_t>(times), value); }

// Together with Repeat this spells an expected history as runs: 8 draws with one particle, then 4
// with none, reads as two parts instead of twelve numbers.
std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
} // namespace

TEST_F(ParticleRendererTest, ANewRendererDrawsAndSpawnsNothing)
{
    ParticleRenderer* renderer = Renderer(-1);
    EXPECT_EQ(renderer->entry.kind, RenderingBase::Particles);
    EXPECT_EQ(renderer->name, "ParticleRenderer");
    // The counter is static and outlives a renderer, so each test that reads it sets it to zero
    // first.
    GraphicsSystem::drawCalls = 0;
    EXPECT_EQ(LiveCounts(renderer, 8), Repeat(0, 8));
    EXPECT_EQ(GraphicsSystem::drawCalls, 0u);
}

TEST_F(ParticleRendererTest, PresetsSetTheirValuesAndNames)
{
    struct Case
    {
        int type;
        const char* name;
        int total;
        float rate;
        float life;
        int range;
        int perEmit;
        bool tracking;
    };
    // Type 9 stands for a number without a preset: it must give the same name and values as type
    // 0.
    const Case cases[] = {
        {0, "None", 1, 1.0f, 2.0f, 0, 1, false},        {1, "Linear", 50, 0.5f, 4.0f, 0, 1, false},
        {2, "Splash", 200, 4.0f, 3.0f, 360, 200, false}, {3, "Circular", 200, 4.0f, 3.0f, 360, 200, false},
        {4, "Tracking", 200, 0.015f, 0.5f, 90, 2, true}, {9, "None", 1, 1.0f, 2.0f, 0, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        ParticleRenderer* renderer = Renderer(c.type);
        EXPECT_EQ(ParticleRenderer::GetEmitterTypeName(c.type), c.name);
        EXPECT_EQ(renderer->TotalParticle, c.total);
        EXPECT_EQ(static_cast<int>(renderer->ring.size()), c.total);
        EXPECT_FLOAT_EQ(renderer->emittionRate, c.rate);
        EXPECT_FLOAT_EQ(renderer->emissionTimer, c.rate) << "the first emission comes at the next draw";
        EXPECT_FLOAT_EQ(renderer->totalLifeTime, c.life);
        EXPECT_EQ(renderer->TargetMotionRangeDegree, c.range);
        EXPECT_EQ(renderer->ParticlePerEmit, c.perEmit);
        EXPECT_EQ(renderer->tracking, c.tracking);
        EXPECT_EQ(renderer->EmitType, 0) << "the inspector stores the type";
    }
}

TEST_F(ParticleRendererTest, NonePresetShowsOneStillFadingParticleAndTheNextASecondAfterItDies)
{
    // A particle ages in the draw that spawns it and is still alive when its age equals its life.
    // The one slot is taken until the death at draw 9, and the 1 s wait counts from there: draws 9
    // to 12 show none and draw 13 shows the next.
    ParticleRenderer* renderer = Renderer(0, {0.5f, -1.0f});
    // Alive for ages 0.25 .. 2.0 (8 draws), gone on the 9th, the next one 4
    // draws (1 s) later.
    EXPECT_EQ(LiveCounts(renderer, 14), Concat({Repeat(1, 8), Repeat(0, 4), Repeat(1, 2)}));
    // A second renderer is used because the first is already in its second particle. After four
    // draws the age is 1 s, so the alpha is (2 - 1) x 1 / 2 = 0.5, and one scene unit is 100 world
    // pixels.
    ParticleRenderer* fresh = Renderer(0, {0.5f, -1.0f});
    for (int i = 0; i < 4; ++i)
        Draw(dt);
    const auto live = Live(fresh);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NEAR(live[0]->age, 1.0f, eps);
    EXPECT_NEAR(live[0]->colour[3], 0.5f, eps) << "alpha 1 with a 2 s life is 0.5 at the age of 1 s";
    EXPECT_NEAR(live[0]->position.x, 50.0f, eps) << "world pixels";
    EXPECT_NEAR(live[0]->position.y, -100.0f, eps);
}

TEST_F(ParticleRendererTest, LinearPresetKeepsEightAliveMovingAlongX)
{
    ParticleRenderer* renderer = Renderer(1);
    const auto counts = LiveCounts(renderer, 40);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[2], 2) << "one every 0.5 s";
    // A life of 4 s is 16 draws and a particle comes every second draw, so 16 / 2 = 8 are alive
    // once the earliest start to die. Skipping 20 draws leaves out the filling up, and the 50
    // slots are never the limit.
    EXPECT_EQ(std::vector<int>(counts.begin() + 20, counts.end()), Repeat(8, 20));
    for (const RingParticle* p : Live(renderer))
    {
        EXPECT_NEAR(p->velocity.x, 100.0f, eps);
        EXPECT_NEAR(p->velocity.y, 0.0f, eps);
        // The object stays at the origin and the speed is constant, so the position follows from
        // the age alone. The tolerance is wider here because the position is summed over many
        // steps.
        EXPECT_NEAR(p->position.x, 100.0f * p->age, 0.01f) << "100 pixels a second";
    }
}

TEST_F(ParticleRendererTest, SplashBurstsAllAroundAtWholeSpeedsAndWaitsForTheRingToEmpty)
{
    ParticleRenderer* renderer = Renderer(2);
    // One burst fills all 200 slots, so the 4 s wait can only start once they are free. That makes
    // a cycle of 12 + 16 = 28 draws, and draws 29 and 30 belong to the second burst, whose
    // particles are measured below.
    const auto counts = LiveCounts(renderer, 30);
    // Alive 12 draws (3 s), gone on the 13th, the next burst 16 draws (4 s) later.
    EXPECT_EQ(counts, Concat({Repeat(200, 12), Repeat(0, 16), Repeat(200, 2)}));
    float lowest = 1e9f;
    float highest = 0.0f;
    float leftmost = 0.0f;
    for (const RingParticle* p : Live(renderer))
    {
        const float speed = p->velocity.Length();
        EXPECT_NEAR(speed, std::round(speed), 0.01f);
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
        leftmost = std::min(leftmost, p->velocity.x);
    }
    // The speeds are random, so the bounds are strict but the spread is only checked loosely: 200
    // particles between 20 and 200 practically always lie more than 100 apart.
    EXPECT_GE(lowest, 20.0f - eps);
    EXPECT_LE(highest, 200.0f + eps);
    EXPECT_GT(highest - lowest, 100.0f);
    EXPECT_LT(leftmost, -10.0f) << "all around";

    // This preset gives every particle the same speed, unlike the burst before it. One draw is
    // enough because the emission timer starts full.
    ParticleRenderer* circle = Renderer(3);
    Draw(dt);
    ASSERT_EQ(circle->liveCount, 200);
    for (const RingParticle* p : Live(circle))
        EXPECT_NEAR(p->velocity.Length(), 100.0f, eps);
}

TEST_F(ParticleRendererTest, TrackingSpraysAllAroundWhenStillAndAlongTheMotionWhenMoving)
{
    ParticleRenderer* still = Renderer(4, {0.0f, 0.0f});
    ParticleRenderer* moving = Renderer(4, {0.0f, 2.0f});
    std::vector<float> stillHeadings;
    std::vector<float> movingHeadings;
    for (int i = 0; i < 6; ++i)
    {
        // Each step shifts the object by 0.1 units, 10 world pixels along +x, which gives the
        // renderer a motion to aim by. A draw of 1/64 s is 0.015625 s, just over the preset's
        // 0.015 s between emissions, and six draws stay far below the 0.5 s life, so nothing dies
        // before it is measured.
        moving->owner->transform.SetLocalPosition({0.1f * static_cast<float>(i), 2.0f});
        Draw(1.0f / 64.0f);
    }
    for (const RingParticle* p : Live(still))
        stillHeadings.push_back(Heading(p));
    for (const RingParticle* p : Live(moving))
        movingHeadings.push_back(Heading(p));
    ASSERT_GT(stillHeadings.size(), 4u);
    ASSERT_GT(movingHeadings.size(), 4u);
    // Headings are signed, so the comparison uses their size; a plain maximum would miss a spray
    // that goes furthest round on the negative side, such as -170 degrees.
    const float widest = std::fabs(*std::max_element(stillHeadings.begin(), stillHeadings.end(),
                                                     [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_GT(widest, 45.0f) << "a still object sprays beyond the 90 degrees";
    // The range is the full width of the spray, so 90 degrees means at most 45 to either side of
    // the motion.
    for (float heading : movingHeadings)
        EXPECT_LE(std::fabs(heading), 45.0f + eps) << "within 90 degrees around +x";
    EXPECT_EQ(still->TargetMotionRangeDegree, 90) << "the all-around range lasts one draw";
}

TEST_F(ParticleRendererTest, EveryParticleFadesFromTheLatestSpawnsAlpha)
{
    ParticleRenderer* renderer = Renderer(1);
    // With the colour range on and the two alphas at 1 and 0, each spawn can get a different
    // alpha. Without that spread, a fade from a particle's own alpha would look the same as one
    // from the shared value.
    renderer->rangeColor = true;
    const float opaque[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::copy(opaque, opaque + 4, renderer->colour1);
    std::copy(clear, clear + 4, renderer->colour2);
    for (int i = 0; i < 9; ++i)
        Draw(dt);
    const auto live = Live(renderer);
    ASSERT_GT(live.size(), 2u);
    // The alpha is worked out anew from the renderer's single spawnAlpha, so a new spawn also
    // changes the older particles. The first particle is 2.25 s old after nine draws and shows
    // 1.75 / 4 = 0.4375 of that value.
    for (const RingParticle* p : live)
        EXPECT_NEAR(p->colour[3], (4.0f - p->age) * renderer->spawnAlpha / 4.0f, eps);
}

TEST_F(ParticleRendererTest, TwoViewsDrawEachParticleTwiceButAgeItOnce)
{
    graphics->views.SetSplitScreen(2);
    ParticleRenderer* renderer = Renderer(0);
    GraphicsSystem::drawCalls = 0;
    // Stepping once per view would age the particle 0.5 s a draw and end it after 4 draws. Eight
    // living draws in two views give the 16 draw calls, and the ninth draw adds none.
    EXPECT_EQ(LiveCounts(renderer, 9), Concat({Repeat(1, 8), Repeat(0, 1)})) << "it still lives 2 s";
    EXPECT_EQ(GraphicsSystem::drawCalls, 16u);
}

TEST_F(ParticleRendererTest, AParticleIsDrawnAtItsPositionInItsColour)
{
    ParticleRenderer* renderer = Renderer(0, {3.0f, 0.0f});
    // As the editor adds one: the 32-pixel white image, here scaled to 320 world pixels.
    renderer->SetTexture(true, true, "Data/Assets/White.png", 1.0f, 1.0f);
    renderer->owner->transform.SetLocalScale({10.0f, 10.0f});
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    std::copy(red, red + 4, renderer->colour1);
    Draw(dt);
    // The view spans 1920 world pixels over 320 window pixels: x = 300 lands at 210.
    const gfxtest::Rgba centre = gfxtest::ReadPixel(210, gfxtest::testWindowHeight / 2);
    // The limits leave room for the fade: at an age of 0.25 s the alpha is 1.75 / 2 = 0.875, so
    // red over black is about 223 of 255.
    EXPECT_GT(centre[0], 180) << gfxtest::Describe(centre);
    EXPECT_LT(centre[1], 40) << gfxtest::Describe(centre);
    // The image is 320 world pixels wide, about 53 window pixels, and so covers roughly x = 183 to
    // 237. This point lies well outside it.
    EXPECT_PIXEL(60, gfxtest::testWindowHeight / 2, gfxtest::black);
}

TEST_F(ParticleRendererTest, AnEmptyTexturePathHidesTheRendererUntilAPathShowsIt)
{
    ParticleRenderer* renderer = Renderer(1);
    renderer->SetTexture(true, true, "", 1.0f, 1.0f);
    EXPECT_FALSE(renderer->active);
    // The empty path is not stored; the renderer keeps its previous one and only goes inactive.
    // While it is hidden it emits nothing either.
    EXPECT_EQ(renderer->path, "Data/Assets/White.png");
    EXPECT_EQ(LiveCounts(renderer, 3), Repeat(0, 3));

    const std::string sheet = Picture("sheet.png");
    // Two blocks of 16 pixels side by side make a sheet of 32 x 16. Read as two columns and one
    // row, a frame is 16 pixels wide and takes half of the UV range.
    gfxtest::WriteBlocks(sheet, {{gfxtest::red, gfxtest::green}}, 16);
    renderer->SetTexture(false, true, sheet, 2.0f, 1.0f);
    EXPECT_TRUE(renderer->active);
    EXPECT_FLOAT_EQ(renderer->frameSize.x, 16.0f);
    EXPECT_FLOAT_EQ(renderer->uvScale.x, 0.5f);
    EXPECT_FLOAT_EQ(renderer->owner->transform.spriteScale.x, 16.0f);
    EXPECT_FALSE(renderer->mirrorRepeat);
    renderer->SetFrame(1, 0);
    EXPECT_FLOAT_EQ(renderer->uvOffset.x, 0.5f);
    renderer->RightFrame = false;
    renderer->SetFrame(1, 0);
    // For column 1 this is 2 - 2 x 0.5 = 1, where the unmirrored offset was 1 x 0.5 = 0.5.
    EXPECT_FLOAT_EQ(renderer->uvOffset.x, 1.0f) << "mirrored: 2 - (column + 1) x UV scale";
    EXPECT_EQ(LiveCounts(renderer, 1), Repeat(1, 1));
}

TEST_F(ParticleRendererTest, StoredFormRoundTripsInItsKeyOrderAndReadingTwiceKeepsOneRing)
{
    ParticleRenderer* source = Renderer(2);
    // These fields are moved away from what the preset gave, so that a key lost in writing or
    // reading shows up as a difference in the copy.
    source->entry.layer = 4;
    source->growth = 0.5f;
    source->rangeColor = true;
    source->colour2[1] = 0.25f;
    source->frame[0] = 1;
    source->EmitType = 2;

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* stored = document.NewElement("Component");
    document.InsertEndChild(stored);
    // The test writes this key itself because the component's Serialize starts with the layer.
    WriteXmlElement(document, stored, "Active", true);
    source->Serialize(document, stored);
    std::vector<std::string> keys;
    for (auto* child = stored->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        keys.push_back(child->Name());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "Active", "layer", "TransformMat", "Path", "IntervalTex", "CurrentTex", "ColorArray",
                        "ColorArrayEnd", "RightFrame", "UVloc", "UVdimension0", "UVdimension1", "png",
                        "mirrorRepeat", "TotalParticle", "emittionRate", "totalLifeTime", "particleSpeed",
                        "maxParticleSpeed", "rangeOfSpeed", "TargetMotionDegree", "TargetMotionRangeDegree",
                        "rangeColor", "growth", "emitting", "ParticlePerEmit", "EmitType", "tracking"}));
    EXPECT_STREQ(stored->FirstChildElement("ColorArrayEnd")->Attribute("Size"), "4");

    ParticleRenderer* copy = Renderer(-1);
    copy->Deserialize(stored);
    // The second reading must replace the ring of the first: 200 slots, not 400.
    copy->Deserialize(stored);
    EXPECT_EQ(copy->ring.size(), 200u);
    EXPECT_EQ(copy->GetLayer(), 4);
    EXPECT_EQ(copy->inspectorLayer, 4);
    EXPECT_EQ(copy->TotalParticle, 200);
    EXPECT_FLOAT_EQ(copy->emittionRate, 4.0f);
    // The timer has no key of its own. Reading sets it to the stored rate, which is why the copy
    // bursts in its first draw.
    EXPECT_FLOAT_EQ(copy->emissionTimer, 4.0f);
    EXPECT_FLOAT_EQ(copy->totalLifeTime, 3.0f);
    EXPECT_FLOAT_EQ(copy->particleSpeed, 20.0f);
    EXPECT_FLOAT_EQ(copy->maxParticleSpeed, 200.0f);
    EXPECT_TRUE(copy->rangeOfSpeed);
    EXPECT_EQ(copy->TargetMotionRangeDegree, 360);
    EXPECT_TRUE(copy->rangeColor);
    EXPECT_FLOAT_EQ(copy->colour2[1], 0.25f);
    EXPECT_FLOAT_EQ(copy->growth, 0.5f);
    EXPECT_EQ(copy->ParticlePerEmit, 200);
    EXPECT_EQ(copy->EmitType, 2);
    EXPECT_EQ(copy->frame[0], 1);
    EXPECT_TRUE(copy->active);
    EXPECT_EQ(LiveCounts(copy, 1), Repeat(200, 1));
}

TEST_F(ParticleRendererTest, DamagedValuesNeverDivideByZeroHangOrGrowWithoutBound)
{
    struct Case
    {
        const char* name;
        const char* key;
        const char* text;
        int expectedTotal;
        const char* key2 = nullptr; // a second damaged value, where the fault needs two
        const char* text2 = nullptr;
    };
    // Each row breaks one stored value of the burst preset. Only the two capacity rows change the
    // expected size, to 0 and to the upper limit. In the rounding row, taking 1e-12 from a float
    // timer of 0.25 leaves 0.25, so a loop that counts down by that step would never end.
    const Case cases[] = {
        {"negative range", "TargetMotionRangeDegree", "-1", 200},
        {"highest speed below the lowest", "maxParticleSpeed", "-50", 200},
        {"nothing per emission with no time between", "ParticlePerEmit", "0", 200},
        {"nothing per emission with a time between lost in rounding", "ParticlePerEmit", "0", 200, "emittionRate",
         "1e-12"},
        {"a zero life", "totalLifeTime", "0", 200},
        {"negative capacity", "TotalParticle", "-5", 0},
        {"huge capacity", "TotalParticle", "1000000000", ParticleRenderer::MaxRingSize},
        {"zero columns", "UVdimension0", "0", 200},
        {"an endless speed", "particleSpeed", "inf", 200},
        {"no number of seconds", "emittionRate", "nan", 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleRenderer* source = Renderer(2);
        // No time between emissions is the hardest setting for the emission loop, so every row
        // starts from it unless it overwrites the rate.
        source->emittionRate = 0.0f;
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* stored = document.NewElement("Component");
        document.InsertEndChild(stored);
        source->Serialize(document, stored);
        stored->FirstChildElement(c.key)->SetText(c.text);
        if (c.key2 != nullptr)
            stored->FirstChildElement(c.key2)->SetText(c.text2);

        ParticleRenderer* read = Renderer(-1);
        read->Deserialize(stored);
        // The field is limited together with the ring, so both must agree after reading.
        EXPECT_EQ(read->TotalParticle, c.expectedTotal);
        EXPECT_EQ(static_cast<int>(read->ring.size()), c.expectedTotal);
        // The first draw can emit and the second moves what is there, so a bad value gets through
        // both steps. In rows that leave no live particle, coming back from these draws is itself
        // the check.
        Draw(dt);
        Draw(dt);
        for (const RingParticle* p : Live(read))
        {
            EXPECT_TRUE(std::isfinite(p->position.x) && std::isfinite(p->position.y));
            EXPECT_TRUE(std::isfinite(p->colour[3]));
            EXPECT_TRUE(std::isfinite(p->velocity.x) && std::isfinite(p->velocity.y));
        }
        EXPECT_TRUE(std::isfinite(read->owner->transform.spriteScale.x));
        // The lowest speed stays 20 while the highest is -50. The range is then empty, and every
        // particle must take the lowest speed.
        if (std::string(c.key) == "maxParticleSpeed")
        {
            for (const RingParticle* p : Live(read))
                EXPECT_NEAR(p->velocity.Length(), 20.0f, eps) << "the lowest speed";
        }
        read->owner->active = false; // out of the next cases' draws
        source->owner->active = false;
    }
}
