// Pooled sprite particles: the emission timeline, the three patterns, fading,
// the controls, time scale, the stored form and the lifetime of the
// particle objects. Seeded generator and fixed frame times throughout.
#include "ParticleTestSupport.h"

#include "engine/DebugExcept.h"
#include "graphics/ParticleLink.h"
#include "graphics/SpriteRenderer.h"
#include "physics/RigidBody2D.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

using namespace particletest;

namespace
{
constexpr float dt = 0.25f; // exact in binary, so lifetimes end on known frames
constexpr float eps = 1e-4f;

// Positions come in pool order with dead records skipped, so index i names the same particle in
// two calls only while no earlier record dies or is taken in between.
std::vector<Vector2> Positions(const ParticleEmitter* emitter)
{
    std::vector<Vector2> positions;
    for (const Particle& p : emitter->GetParticles())
        if (p.alive)
            positions.push_back(p.object->transform.GetWorldPosition());
    return positions;
}

// The emitter's stored form, as the object writer would hand it over.
tinyxml2::XMLElement* Store(tinyxml2::XMLDocument& document, ParticleEmitter* emitter)
{
    // The document owns the new element, so the returned pointer is good only as long as the
    // caller's document lives.
    tinyxml2::XMLElement* element = document.NewElement("Component");
    document.InsertEndChild(element);
    WriteXmlElement(document, element, "Name", emitter->name);
    WriteXmlElement(document, element, "Active", emitter->active);
    emitter->Serialize(document, element);
    return element;
}

// The key must already be present under the element, because the result of the lookup is used
// directly.
void SetText(tinyxml2::XMLElement* element, const char* key, const char* text)
{
    element->FirstChildElement(key)->SetText(text);
}
} // namespace

// ---- Emission timeline ----

TEST_F(ParticleTest, DefaultEmitterBurstsAtStartThenEmitsAtLeastASecondApart)
{
    // The counts below, traced: frame 1 bursts 5; frame 2 emits 5 more, sets the timer to 1 and
    // steps all ten. Frames 3 to 5 complete four steps of 0.25 s, and frame 6 finds all ten lives
    // used up. The timer reaches 0 in frame 6 too, but is tested before it counts down, so the
    // next five come in frame 7, die in frame 11 and are followed by five more in frame 12.
    ParticleEmitter* emitter = Emitter({1.0f, 2.0f});
    ASSERT_EQ(emitter->GetParticles().size(), 256u);
    for (const Particle& p : emitter->GetParticles())
    {
        ASSERT_NE(p.object, nullptr);
        EXPECT_EQ(p.object->name, "##Particle");
        EXPECT_EQ(p.object->transform.GetParent(), nullptr);
        EXPECT_FALSE(p.sprite->active) << "a new record is hidden";
    }

    // Frame 1 starts (burst, no step), frame 2 emits at once (the timer starts
    // at 0), then the timer holds emissions back by at least 1 s; each life of
    // 1 s ends on the step that finds it used up.
    EXPECT_EQ(LiveCounts(emitter, 12, dt), (std::vector<std::size_t>{5, 10, 10, 10, 10, 0, 5, 5, 5, 5, 0, 5}));
}

TEST_F(ParticleTest, DefaultParticlesFlyOneUnitASecondInSeededDirections)
{
    // Seeds the generator, records the positions after each of five frames and removes the emitter
    // again, so that two runs with one seed start from the same state.
    auto run = [this](std::uint32_t seed) {
        SeedRandom(seed);
        ParticleEmitter* emitter = Emitter({1.0f, 2.0f});
        std::vector<std::vector<Vector2>> seen;
        for (int i = 0; i < 5; ++i)
        {
            Frame(dt);
            seen.push_back(Positions(emitter));
        }
        // Destroy only queues the object and Update carries it out. An emitter left alive would go
        // on emitting during the next run and take random numbers from the same sequence.
        manager->Destroy(emitter->owner);
        manager->Update();
        return seen;
    };
    const auto first = run(99u);
    // After frame 3 every particle has had two steps (0.5 s), after frame 5 four (1 s).
    for (const Vector2& p : first[2])
        EXPECT_NEAR(Distance(p, {1.0f, 2.0f}), 0.5f, eps);
    for (const Vector2& p : first[4])
        EXPECT_NEAR(Distance(p, {1.0f, 2.0f}), 1.0f, eps);
    std::vector<float> angles;
    // Subtracting the emitter's position (1, 2) leaves the flight direction, which atan2 turns
    // into an angle in radians.
    for (const Vector2& p : first[4])
        angles.push_back(std::atan2(p.y - 2.0f, p.x - 1.0f));
    // Once sorted, the last angle minus the first is the widest spread; it has to exceed 1 radian,
    // about 57 degrees.
    std::sort(angles.begin(), angles.end());
    // An emitter that emitted nothing leaves no angles to compare.
    ASSERT_GE(angles.size(), 2u) << "the emitter emitted too few particles";
    EXPECT_GT(angles.back() - angles.front(), 1.0f) << "radial directions are spread";

    const auto again = run(99u);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t f = 0; f < first.size(); ++f)
    {
        // The sizes must agree before the positions are indexed in pairs, hence an ASSERT here and
        // an EXPECT below.
        ASSERT_EQ(again[f].size(), first[f].size());
        for (std::size_t i = 0; i < first[f].size(); ++i)
        {
            EXPECT_FLOAT_EQ(again[f][i].x, first[f][i].x);
            EXPECT_FLOAT_EQ(again[f][i].y, first[f][i].y);
        }
    }
}

TEST_F(ParticleTest, AFullPoolEmitsWhatIsFreeAndRateZeroEmitsEveryFrame)
{
    ParticleEmitter* big = Emitter();
    // A burst of 300 asks for more than the 256 records of the pool, so it fills the pool and
    // drops the other 44. The default life of 1 s keeps them all alive through the second frame.
    big->emissionCount_ = 300;
    Frame(dt);
    EXPECT_EQ(big->LiveCount(), 256u);
    Frame(dt);
    EXPECT_EQ(big->LiveCount(), 256u) << "the second emission finds nothing free";

    ParticleEmitter* steady = Emitter();
    // With a rate of 0 the timer never holds an emission back. The start burst accounts for the
    // first particle and each later frame adds one; a life of 10 s outlasts the 1.25 s watched
    // here, so none drop out of the counts.
    steady->emissionRate_ = 0.0f;
    steady->emissionCount_ = 1;
    steady->lifeTime_ = 10.0f;
    EXPECT_EQ(LiveCounts(steady, 5, dt), (std::vector<std::size_t>{1, 2, 3, 4, 5}));
}

// ---- Patterns ----

struct PatternCase
{
    const char* name;
    // 0 is Linear, 1 Radial and 2 Inverse, the numbers that emissionShape_ holds.
    std::uint8_t style;
    Vector2 direction;
    // Spread in degrees, used by the Linear cases here. With absolute set it opens to one side of
    // the direction, clockwise; otherwise to both sides.
    float range;
    bool absolute;
    float velocity;
    // Velocity given to the emitter's rigid body, which is added for style 2 alone.
    Vector2 bodyVelocity;
    // Checks one particle's initial velocity.
    bool (*fits)(Vector2 v);
};

TEST_F(ParticleTest, PatternsGiveTheirVelocities)
{
    // The bounds follow from the geometry. 30 degrees to both sides of +x give x of at least cos
    // 30 = 0.866 and y within sin 30 = 0.5. A 90 degree one-sided spread from up sweeps to +x, so
    // neither part is negative. The radial bias adds (1, 0) to a unit vector, so x runs from 0 to
    // 2 and removing the bias leaves length 1. Inverse negates the body's (3, -1) to (-3, 1),
    // without the factor velocity_ = 2.
    const PatternCase cases[] = {
        {"linear up", 0, {0.0f, 1.0f}, 0.0f, false, 2.0f, {},
         [](Vector2 v) { return std::fabs(v.x) < eps && std::fabs(v.y - 2.0f) < eps; }},
        {"linear one-sided spread, clockwise from up", 0, {0.0f, 1.0f}, 90.0f, true, 1.0f, {},
         [](Vector2 v) { return v.x > -eps && v.y > -eps && std::fabs(v.Length() - 1.0f) < eps; }},
        {"linear both-sided spread", 0, {1.0f, 0.0f}, 30.0f, false, 1.0f, {},
         [](Vector2 v) { return v.x > 0.86f && std::fabs(v.y) <= 0.5f + eps; }},
        {"linear without direction goes along +x", 0, {0.0f, 0.0f}, 0.0f, false, 1.0f, {},
         [](Vector2 v) { return std::fabs(v.x - 1.0f) < eps && std::fabs(v.y) < eps; }},
        {"radial biased right never moves left", 1, {1.0f, 0.0f}, 0.0f, false, 1.0f, {},
         [](Vector2 v) { return v.x > -eps && std::fabs((v - Vector2{1.0f, 0.0f}).Length() - 1.0f) < eps; }},
        {"inverse trails the body", 2, {}, 0.0f, false, 2.0f, {3.0f, -1.0f},
         [](Vector2 v) { return std::fabs(v.x + 3.0f) < eps && std::fabs(v.y - 1.0f) < eps; }},
    };
    for (const PatternCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleEmitter* emitter = Emitter({0.0f, 0.0f});
        // The fields are written directly because SetEmissionStyle would change the case under
        // test: for style 0 it replaces a zero direction with (1, 0).
        emitter->emissionShape_ = c.style;
        emitter->emissionDirection_ = c.direction;
        emitter->emissionDirectionRange_ = c.range;
        emitter->absoluteDir = c.absolute;
        emitter->velocity_ = c.velocity;
        emitter->emissionCount_ = 40;
        emitter->isEmitting_ = false;
        // Writing emissionShape_ directly adds no body, so an Inverse emitter needs one here,
        // before the frame whose burst reads its velocity.
        if (c.style == 2)
            emitter->owner->AddComponent<RigidBody2D>()->Velocity = c.bodyVelocity;
        // The first frame bursts without a step, so the velocities checked are the initial ones
        // and the count is exactly emissionCount_.
        Frame(dt);
        const auto live = Live(emitter);
        ASSERT_EQ(live.size(), 40u);
        for (const Particle* p : live)
            EXPECT_TRUE(c.fits(p->velocity)) << "velocity (" << p->velocity.x << ", " << p->velocity.y << ")";
    }
}

TEST_F(ParticleTest, VelocityActsAsSpeedAndAsStepFactor)
{
    // Linear: 2 x 2 = 4 units a second; Inverse: twice the body's speed.
    ParticleEmitter* linear = Emitter({0.0f, 0.0f});
    // The style comes first: it fills in (1, 0) when no direction is set, and SetDirection then
    // turns that to straight up.
    linear->SetEmissionStyle(0);
    linear->SetDirection({0.0f, 1.0f});
    linear->velocity_ = 2.0f;
    linear->isEmitting_ = false;

    ParticleEmitter* inverse = Emitter({5.0f, 0.0f});
    inverse->SetEmissionStyle(2);
    // SetEmissionStyle(2) has just added the body, so the lookup finds one.
    inverse->owner->GetComponent<RigidBody2D>()->Velocity = {3.0f, 0.0f};
    inverse->velocity_ = 2.0f;
    inverse->isEmitting_ = false;

    Frame(dt); // the start bursts
    const Vector2 linearStart = PositionOf(Live(linear)[0]);
    const Vector2 inverseStart = PositionOf(Live(inverse)[0]);
    EXPECT_NEAR(inverseStart.x, 5.0f - 3.0f * dt, eps) << "placed behind the body by one scaled frame";
    Frame(dt);
    Frame(dt);
    // Two more frames make 0.5 s. The linear particle rises 4 x 0.5 = 2 units; the inverse one
    // moves -3 x 2 x 0.5 = -3. Neither life of 1 s has ended, so the first live record is still
    // the same particle.
    EXPECT_NEAR(PositionOf(Live(linear)[0]).y - linearStart.y, 4.0f * 0.5f, eps);
    EXPECT_NEAR(PositionOf(Live(inverse)[0]).x - inverseStart.x, -6.0f * 0.5f, eps);
}

TEST_F(ParticleTest, InverseEmitterWaitsForItsBodyToMoveFastEnough)
{
    struct Case
    {
        float speed;
        std::size_t emitted;
    };
    // The threshold itself counts as fast enough: 0.4 holds the emitter back, 0.5 lets it emit its
    // default five.
    for (const Case c : {Case{0.4f, 0}, Case{0.5f, 5}})
    {
        SCOPED_TRACE(c.speed);
        ParticleEmitter* emitter = Emitter();
        emitter->SetEmissionStyle(2);
        // Without the start burst, the live count shows the timed emission alone. The first frame
        // only starts the emitter; the second is the first that can emit.
        emitter->playOnAwake_ = false;
        emitter->owner->GetComponent<RigidBody2D>()->Velocity = {0.0f, c.speed};
        Frame(dt);
        Frame(dt);
        EXPECT_EQ(emitter->LiveCount(), c.emitted);
        // An emission sets the timer to the default rate of 1. While the body is too slow the
        // timer stays at 0, so the emitter fires as soon as the speed is reached.
        EXPECT_FLOAT_EQ(emitter->emissionTimer_, c.emitted == 0 ? 0.0f : 1.0f) << "a waiting timer is left alone";
    }

    // Read from a file, style 2 gets no body: the first look at it is fatal.
    ParticleEmitter* bodiless = Emitter();
    // Setting the field as a loader would skips SetEmissionStyle, which would have added the body.
    bodiless->emissionShape_ = 2;
    bodiless->playOnAwake_ = false;
    // With playOnAwake_ off the start does not burst, so this frame passes without looking for the
    // body and the error falls in the next one.
    Frame(dt);
    try
    {
        Frame(dt);
        FAIL() << "no fatal error";
    }
    catch (const DebugExcept& error)
    {
        EXPECT_NE(std::string(error.what()).find("Declared Inverse particle emitter without dependent RigidBody2D"),
                  std::string::npos);
    }
}

TEST_F(ParticleTest, AnInverseEmitterNeverReadsARemovedBody)
{
    ParticleEmitter* emitter = Emitter();
    emitter->SetEmissionStyle(2);
    emitter->owner->GetComponent<RigidBody2D>()->Velocity = {1.0f, 0.0f};
    // The burst runs while the body is still there, so the emitter has already used it when it is
    // removed.
    Frame(dt);
    emitter->owner->RemoveComponent<RigidBody2D>();
    EXPECT_THROW(Frame(dt), DebugExcept) << "the body is looked up again, not read through a stale pointer";
    EXPECT_EQ(emitter->rigidBody_, nullptr);
}

// ---- Colour and scale ----

TEST_F(ParticleTest, ColourAndScaleFadeOverTheLife)
{
    struct Case
    {
        // A factor on the starting scale, not a size of its own: 2.0 with an end of 0.5 heads for
        // 1.0 and stands at 1.5 halfway, while an end of 1.0 keeps it at 2.0.
        float scaleEnd;
        float expectedScale; // after half the life
    };
    for (const Case c : {Case{0.5f, 1.5f}, Case{1.0f, 2.0f}})
    {
        SCOPED_TRACE(c.scaleEnd);
        ParticleEmitter* emitter = Emitter();
        // With the timed emission off, the five burst particles are the only live ones and all
        // have the same age.
        emitter->isEmitting_ = false;
        emitter->scale_ = 2.0f;
        emitter->particleScaleEnd = c.scaleEnd;
        emitter->SetColour(1.0f, 0.0f, 0.0f, 1.0f);
        emitter->SetColourEnd(0.0f, 0.0f, 1.0f, 0.0f);
        Frame(dt);
        Frame(dt);
        Frame(dt); // two steps of a 1 s life: t = 0.5
        const auto live = Live(emitter);
        ASSERT_EQ(live.size(), 5u);
        for (const Particle* p : live)
        {
            // Halfway from red (1, 0, 0, 1) to transparent blue (0, 0, 1, 0). The record and its
            // sprite must both carry the mixed colour, since the sprite is what gets drawn.
            const float expected[4] = {0.5f, 0.0f, 0.5f, 0.5f};
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_NEAR(p->colour[k], expected[k], eps);
                EXPECT_NEAR(p->sprite->sprite.colour[k], expected[k], eps);
            }
            EXPECT_NEAR(p->object->transform.GetWorldScale().x, c.expectedScale, eps);
            EXPECT_NEAR(p->object->transform.GetWorldScale().y, c.expectedScale, eps);
        }
    }
}

TEST_F(ParticleTest, AScaleOfZeroShrinksToASpeckInsteadOfAFatalError)
{
    struct Case
    {
        const char* name;
        float scale;
        float scaleEnd;
    };
    for (const Case c : {Case{"a zero scale", 0.0f, 1.0f}, Case{"shrinking to nothing", 2.0f, 0.0f}})
    {
        SCOPED_TRACE(c.name);
        ParticleEmitter* emitter = Emitter();
        emitter->isEmitting_ = false;
        emitter->scale_ = c.scale;
        emitter->particleScaleEnd = c.scaleEnd;
        // The start burst, then four steps of 0.25 s: the 1 s life ends exactly on 0.
        ASSERT_NO_THROW({
            for (int i = 0; i < 5; ++i)
                Frame(dt);
        });
        const auto live = Live(emitter);
        ASSERT_EQ(live.size(), 5u);
        for (const Particle* p : live)
        {
            // The world scale has to stay above 0, as a true zero would end in a fatal error, yet
            // be small enough not to show.
            const Vector2 scale = p->object->transform.GetWorldScale();
            EXPECT_GT(scale.x, 0.0f);
            EXPECT_LT(scale.x, 1e-3f);
            EXPECT_FLOAT_EQ(scale.x, scale.y);
        }
        // A particle whose life stands at exactly 0 is still alive; the following step finds it
        // used up and frees it.
        ASSERT_NO_THROW(Frame(dt));
        EXPECT_EQ(emitter->LiveCount(), 0u);
    }
}

// ---- Controls ----

TEST_F(ParticleTest, StopPauseAndPlayAndAnInactiveEmitterIgnoresThem)
{
    ParticleEmitter* emitter = Emitter();
    // A life of 10 s keeps particles from ending on their own, so the counts below change through
    // the controls and emissions alone.
    emitter->lifeTime_ = 10.0f;
    Frame(dt);
    Frame(dt);
    ASSERT_EQ(emitter->LiveCount(), 10u);

    emitter->active = false;
    // Called while inactive, Stop has no effect: neither the emitting flag nor the ten live
    // particles change.
    emitter->Stop();
    EXPECT_TRUE(emitter->isEmitting_);
    EXPECT_EQ(emitter->LiveCount(), 10u);
    Frame(dt);
    const auto frozenWhileOff = Positions(emitter);
    Frame(dt);
    EXPECT_EQ(Positions(emitter).size(), frozenWhileOff.size());
    EXPECT_FLOAT_EQ(Positions(emitter)[0].x, frozenWhileOff[0].x) << "an inactive emitter moves nothing";
    emitter->active = true;

    emitter->Pause();
    const auto paused = Positions(emitter);
    // Pause stops the movement and the timed emission, but a direct Emit still places its five,
    // giving 10 + 5 = 15.
    emitter->Emit("", 0.0f);
    Frame(dt);
    Frame(dt);
    const auto later = Positions(emitter);
    ASSERT_EQ(later.size(), 15u) << "an emission while paused appears and waits";
    // The five new particles took records behind the first ten, so index i still names the same
    // particle as before the pause.
    for (std::size_t i = 0; i < paused.size(); ++i)
        EXPECT_FLOAT_EQ(later[i].x, paused[i].x);

    emitter->Play();
    Frame(dt);
    EXPECT_NE(Positions(emitter)[0].x, paused[0].x);

    // Stop does more than end the emission: it kills the live particles at once and hides each
    // sprite of the pool.
    emitter->Stop();
    EXPECT_EQ(emitter->LiveCount(), 0u);
    for (const Particle& p : emitter->GetParticles())
        EXPECT_FALSE(p.sprite->active);
    Frame(dt);
    EXPECT_EQ(emitter->LiveCount(), 0u) << "a stopped emitter emits no more";
    emitter->Play();
    Frame(dt);
    EXPECT_EQ(emitter->LiveCount(), 5u) << "restarted: the timer was reset to 0";
}

TEST_F(ParticleTest, EmissionFollowsTheObjectWhileLiveParticlesStayInTheWorld)
{
    ParticleEmitter* emitter = Emitter({0.0f, 0.0f});
    // Without speed a particle stays where it was placed, so its position tells where the owner
    // stood at its emission.
    emitter->velocity_ = 0.0f;
    emitter->lifeTime_ = 10.0f;
    emitter->emissionRate_ = 0.0f;
    emitter->emissionCount_ = 1;
    Frame(dt);
    // Moved between the burst and the first timed emission. The first particle has to stay at the
    // origin, which it would not do as a child of the emitter's object.
    emitter->owner->transform.SetLocalPosition({4.0f, -1.0f});
    Frame(dt);
    const auto positions = Positions(emitter);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_NEAR(Distance(positions[0], {0.0f, 0.0f}), 0.0f, eps);
    EXPECT_NEAR(Distance(positions[1], {4.0f, -1.0f}), 0.0f, eps);
}

TEST_F(ParticleTest, OnlyActiveEmittersOnActiveObjectsAreDrivenAndStartOnce)
{
    GameObject* parent = SceneObject("Parent");
    ParticleEmitter* emitter = Emitter();
    emitter->owner->transform.SetParent(parent);
    // The emitter and its own object remain active; an inactive parent is enough to keep it from
    // being driven. The start is put off rather than lost, and the burst comes once the parent is
    // active again.
    parent->active = false;
    Frame(dt);
    EXPECT_FALSE(emitter->IsStarted());
    EXPECT_EQ(emitter->LiveCount(), 0u);

    parent->active = true;
    emitter->isEmitting_ = false;
    Frame(dt);
    EXPECT_TRUE(emitter->IsStarted());
    EXPECT_EQ(emitter->LiveCount(), 5u);

    emitter->active = false;
    Frame(dt);
    // Enable makes the emitter active but leaves it marked as started, so the next frame does not
    // treat it as new.
    emitter->Enable();
    Frame(dt);
    EXPECT_EQ(emitter->LiveCount(), 5u) << "re-activation does not repeat the burst";
    emitter->Start();
    EXPECT_EQ(emitter->LiveCount(), 10u) << "a script fires it again";
}

TEST_F(ParticleTest, RawTimeEmittersRunWhileTheTimeScaleIsZero)
{
    ParticleEmitter* scaled = Emitter({0.0f, 0.0f});
    ParticleEmitter* raw = Emitter({0.0f, 0.0f});
    raw->affectedByTimeScale = false;
    // A scale of 0 gives the scaled emitter steps of length 0, yet its start and first emission
    // need no time to pass and still happen. Its timer is then set to 1 and never counts down.
    Time::timeScale = 0.0f;
    for (int i = 0; i < 4; ++i)
        Frame(dt);

    for (const Vector2& p : Positions(scaled))
        EXPECT_FLOAT_EQ(Distance(p, {}), 0.0f) << "frozen in scaled time";
    EXPECT_EQ(scaled->LiveCount(), 10u) << "the burst and the first timed emission";
    EXPECT_FLOAT_EQ(scaled->emissionTimer_, 1.0f);

    // The raw timer is set to 1 in frame 2 and loses 0.25 in frames 3 and 4. Burst particles take
    // a step in frames 2, 3 and 4, which makes 0.75 units at speed 1.
    EXPECT_FLOAT_EQ(raw->emissionTimer_, 0.5f);
    const auto live = Live(raw);
    ASSERT_EQ(live.size(), 10u);
    EXPECT_NEAR(Distance(PositionOf(live[0]), {}), 0.75f, eps) << "burst particles stepped three times";
}

TEST_F(ParticleTest, EmitWithATextureChangesOnlyTheRecordsItTakes)
{
    const std::string picture = Picture("spark.png");
    gfxtest::WriteBlocks(picture, {{gfxtest::red}}, 16);
    ParticleEmitter* emitter = Emitter();
    emitter->isEmitting_ = false;
    emitter->emissionCount_ = 3;
    // With neither a burst nor a timed emission the whole pool is free, so Emit takes records 0 to
    // 2 and the expectations can go by index.
    emitter->playOnAwake_ = false;
    Frame(dt);
    emitter->Emit(picture, 0.0f);
    const auto& pool = emitter->GetParticles();
    for (std::size_t i = 0; i < pool.size(); ++i)
        EXPECT_EQ(pool[i].sprite->sprite.texturePath, i < 3 ? picture : emitter->texture_) << i;
    EXPECT_EQ(emitter->texture_, "Data/Assets/Particles/default_particle.png");
    EXPECT_TRUE(pool[0].sprite->active) << "the new image keeps a live particle visible";
    EXPECT_FALSE(pool[3].sprite->active) << "and a free one hidden";

    // Unlike the texture given to Emit, this one becomes the emitter's own and reaches the whole
    // pool, including record 200, which was never emitted.
    emitter->SetTexture(picture);
    EXPECT_EQ(pool[200].sprite->sprite.texturePath, picture);
    EXPECT_EQ(emitter->LiveCount(), 0u) << "a new texture kills every particle";
}

// ---- Settings ----

TEST_F(ParticleTest, CheckedSettersRefuseNegativeValuesWithTheirMessages)
{
    ParticleEmitter* emitter = Emitter();
    // Pairs a setter with the field it guards through member pointers, so one loop checks all
    // five.
    struct Case
    {
        void (ParticleEmitter::*set)(float);
        float ParticleEmitter::*field;
        const char* message;
    };
    const Case cases[] = {
        {&ParticleEmitter::SetEmissionRate, &ParticleEmitter::emissionRate_, "Tried to set negative emission rate.\n"},
        {&ParticleEmitter::SetLifeTime, &ParticleEmitter::lifeTime_, "Tried to set negative particle life time\n"},
        {&ParticleEmitter::SetLifeTimeRange, &ParticleEmitter::lifeTimeRange_,
         "Tried to set negative particle life time range\n"},
        {&ParticleEmitter::SetVelocity, &ParticleEmitter::velocity_, "Tried to set negative velocity.\n"},
        {&ParticleEmitter::SetVelocityRange, &ParticleEmitter::velocityRange_,
         "Tried to set negative velocity range.\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        const float before = emitter->*c.field;
        // The capture covers just the refused call, and the text must match in full, including its
        // line break and whether a full stop comes before it.
        testing::internal::CaptureStdout();
        (emitter->*c.set)(-0.5f);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_FLOAT_EQ(emitter->*c.field, before);
        (emitter->*c.set)(2.5f);
        EXPECT_FLOAT_EQ(emitter->*c.field, 2.5f);
        (emitter->*c.set)(0.0f);
        EXPECT_FLOAT_EQ(emitter->*c.field, 0.0f) << "zero is allowed";
    }

    // Directions are stored at unit length: (3, 4) has length 5 and becomes (0.6, 0.8). A zero
    // direction stays zero instead of being divided by its length.
    emitter->SetDirection({3.0f, 4.0f});
    EXPECT_FLOAT_EQ(emitter->emissionDirection_.x, 0.6f);
    EXPECT_FLOAT_EQ(emitter->emissionDirection_.y, 0.8f);
    emitter->SetDirection({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(emitter->emissionDirection_.x, 0.0f);

    testing::internal::CaptureStdout();
    emitter->SetEmissionStyle(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Setting emission style\n");
    EXPECT_FLOAT_EQ(emitter->emissionDirection_.x, 1.0f) << "Linear needs a direction";
    EXPECT_EQ(emitter->GetEmissionStyleName(), "Linear");
    EXPECT_EQ(emitter->owner->GetComponent<RigidBody2D>(), nullptr);
    emitter->SetEmissionStyle(2);
    EXPECT_NE(emitter->owner->GetComponent<RigidBody2D>(), nullptr) << "Inverse brings its body";
    EXPECT_EQ(emitter->rigidBody_, emitter->owner->GetComponent<RigidBody2D>());
    EXPECT_EQ(emitter->GetEmissionStyleName(), "Inverse");
    emitter->emissionShape_ = 1;
    EXPECT_EQ(emitter->GetEmissionStyleName(), "Radial");
    // A number outside the three styles is reported as Inverse; the name lookup has no separate
    // answer for unknown values.
    emitter->emissionShape_ = 7;
    EXPECT_EQ(emitter->GetEmissionStyleName(), "Inverse");
}

TEST_F(ParticleTest, LayerAndPoolSizeReachEveryParticleSprite)
{
    ParticleEmitter* emitter = Emitter();
    emitter->SetLayer(7);
    for (const Particle& p : emitter->GetParticles())
        EXPECT_EQ(p.sprite->GetLayer(), 7);
    // The world list must be in layer order again after the change, as drawing walks it from the
    // lowest layer up.
    const auto& world = graphics->WorldList();
    EXPECT_TRUE(std::is_sorted(world.begin(), world.end(),
                               [](const RenderingBase* a, const RenderingBase* b) { return a->layer < b->layer; }));

    // Growing keeps the pool and appends 44 records, which must take over the current layer and
    // start hidden like the first 256.
    emitter->SetParticleCount(300);
    ASSERT_EQ(emitter->GetParticles().size(), 300u);
    EXPECT_EQ(emitter->GetParticles().back().sprite->GetLayer(), 7);
    EXPECT_FALSE(emitter->GetParticles().back().sprite->active);

    // The pointers are gathered before the shrink, since the records that hold them are about to
    // go.
    std::vector<GameObject*> dropped;
    for (std::size_t i = 100; i < 300; ++i)
        dropped.push_back(emitter->GetParticles()[i].object);
    testing::internal::CaptureStdout();
    emitter->SetParticleCount(100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Editor value less than actual buffer size\n");
    EXPECT_EQ(emitter->GetParticles().size(), 100u);
    EXPECT_EQ(emitter->particleCount_, 100u);
    // The objects are only queued at this point, so reading them is still valid. The Update below
    // frees them, and the pointers must not be followed after it.
    for (GameObject* object : dropped)
        EXPECT_TRUE(object->destroyQueued);
    manager->Update();
    EXPECT_TRUE(manager->GetDestroyQueue().empty());

    emitter->emissionCount_ = 500;
    Frame(dt);
    EXPECT_EQ(emitter->LiveCount(), 100u);
}

// ---- Stored form ----

TEST_F(ParticleTest, StoredFormRoundTripsInItsKeyOrder)
{
    ParticleEmitter* source = Emitter();
    // The numbers are exact in binary, such as 0.25 and 0.125, so a trip through text brings them
    // back without rounding.
    source->layer = 3;
    source->absoluteDir = true;
    source->emissionRate_ = 0.25f;
    source->emissionCount_ = 12;
    source->emissionPosition_ = {0.5f, -1.5f};
    source->emissionDirection_ = {0.0f, 1.0f};
    source->emissionDirectionRange_ = 45.0f;
    source->emissionShape_ = 0;
    source->warmUpTime_ = 0.125f;
    source->gravityScale_ = -2.0f;
    source->playOnAwake_ = false;
    source->isPaused_ = true;
    source->lifeTime_ = 3.0f;
    source->lifeTimeRange_ = 0.5f;
    source->velocity_ = 1.5f;
    source->velocityRange_ = 0.75f;
    source->scale_ = 0.5f;
    source->scaleRange_ = 0.25f;
    source->affectedByTimeScale = false;
    source->SetColour(0.25f, 0.5f, 0.75f, 1.0f);
    source->SetColourEnd(1.0f, 0.0f, 0.0f, 0.5f);
    source->particleScaleEnd = 2.0f;

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* stored = Store(document, source);
    std::vector<std::string> keys;
    // Walks the children in the order stored, so the comparison fails on a moved key as well as on
    // a missing or extra one.
    for (auto* child = stored->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        keys.push_back(child->Name());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "Name", "Active", "layer", "absoluteDir", "emissionRate_", "emissionCount_",
                        "emissionPosition_", "emissionDirection_", "emissionDirectionRange_", "emissionShape_",
                        "warmUpTime_", "gravityScale_", "particleCount_", "playOnAwake_", "isEmitting_", "isPaused_",
                        "texture_", "lifeTime_", "lifeTimeRange_", "velocity_", "velocityRange_", "scale_",
                        "scaleRange_", "affectedByTimeScale", "particleColour", "particleColourEnd",
                        "particleScaleEnd"}));
    EXPECT_STREQ(stored->FirstChildElement("particleColour")->Attribute("b"), "0.75");
    EXPECT_STREQ(stored->FirstChildElement("emissionPosition_")->Attribute("Y"), "-1.5");

    ParticleEmitter* copy = Emitter();
    copy->Deserialize(stored);
    EXPECT_EQ(copy->layer, 3);
    EXPECT_TRUE(copy->absoluteDir);
    EXPECT_FLOAT_EQ(copy->emissionRate_, 0.25f);
    EXPECT_EQ(copy->emissionCount_, 12);
    EXPECT_FLOAT_EQ(copy->emissionPosition_.y, -1.5f);
    EXPECT_FLOAT_EQ(copy->emissionDirection_.y, 1.0f);
    EXPECT_FLOAT_EQ(copy->emissionDirectionRange_, 45.0f);
    EXPECT_EQ(copy->emissionShape_, 0);
    EXPECT_FLOAT_EQ(copy->warmUpTime_, 0.125f);
    EXPECT_FLOAT_EQ(copy->gravityScale_, -2.0f);
    EXPECT_FALSE(copy->playOnAwake_);
    EXPECT_TRUE(copy->isPaused_);
    EXPECT_FLOAT_EQ(copy->lifeTime_, 3.0f);
    EXPECT_FLOAT_EQ(copy->lifeTimeRange_, 0.5f);
    EXPECT_FLOAT_EQ(copy->velocity_, 1.5f);
    EXPECT_FLOAT_EQ(copy->velocityRange_, 0.75f);
    EXPECT_FLOAT_EQ(copy->scale_, 0.5f);
    EXPECT_FLOAT_EQ(copy->scaleRange_, 0.25f);
    EXPECT_FALSE(copy->affectedByTimeScale);
    EXPECT_FLOAT_EQ(copy->particleColour[2], 0.75f);
    EXPECT_FLOAT_EQ(copy->particleColourEnd[3], 0.5f);
    EXPECT_FLOAT_EQ(copy->particleScaleEnd, 2.0f);
    // The copy built its pool before it read the settings, so Deserialize has to carry the layer
    // and both colours over to the existing records and their sprites.
    for (const Particle& p : copy->GetParticles())
    {
        EXPECT_EQ(p.sprite->GetLayer(), 3);
        EXPECT_FLOAT_EQ(p.colour[1], 0.5f);
        EXPECT_FLOAT_EQ(p.sprite->sprite.colour[1], 0.5f);
        EXPECT_FLOAT_EQ(p.colourEnd[0], 1.0f);
    }
    EXPECT_FLOAT_EQ(copy->copies.lifeTime, 3.0f) << "the inspector's copies follow the fields";
}

TEST_F(ParticleTest, StoredValuesAreBoundedAndTheStoredCountLeavesThePoolAlone)
{
    ParticleEmitter* source = Emitter();
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* stored = Store(document, source);
    SetText(stored, "particleCount_", "10");
    ParticleEmitter* few = Emitter();
    few->Deserialize(stored);
    EXPECT_EQ(few->particleCount_, 10u);
    EXPECT_EQ(few->GetParticles().size(), 256u) << "the pool keeps the records it was built with";

    // The same document is reused with damaged values. 4000000000 still fits in 32 unsigned bits
    // but lies far above the cap, so it tests the bound and not the number parsing.
    SetText(stored, "particleCount_", "4000000000");
    SetText(stored, "emissionRate_", "inf");
    SetText(stored, "velocity_", "nan");
    SetText(stored, "lifeTime_", "-3");
    // 256 is 0x100; its low 8 bits are 0, which selects Linear.
    SetText(stored, "emissionShape_", "256");
    stored->FirstChildElement("emissionDirection_")->SetAttribute("X", "0");
    ParticleEmitter* damaged = Emitter();
    testing::internal::CaptureStdout();
    damaged->Deserialize(stored);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(damaged->particleCount_, ParticleEmitter::MaxParticleCount);
    EXPECT_NE(log.find("capped at 10000"), std::string::npos) << log;
    // A refused value leaves the field as it was, here the default of 1, rather than becoming 0 or
    // being clamped.
    EXPECT_FLOAT_EQ(damaged->emissionRate_, 1.0f);
    EXPECT_FLOAT_EQ(damaged->velocity_, 1.0f);
    EXPECT_FLOAT_EQ(damaged->lifeTime_, 1.0f);
    EXPECT_EQ(damaged->emissionShape_, 0) << "kept as its low 8 bits";
    EXPECT_NE(log.find("\"Emitter\""), std::string::npos) << "the lines name the object: " << log;
    for (const char* line : {"has a non-finite emissionRate_, keeping 1.000000",
                             "has a non-finite velocity_, keeping 1.000000", "has a negative lifeTime_, keeping 1.000000"})
        EXPECT_NE(log.find(line), std::string::npos) << "each refusal says what was kept: " << log;

    // A Linear emitter read without a direction still emits finite particles.
    damaged->emissionDirection_ = {0.0f, 0.0f};
    // One frame for the burst and one for the first timed emission and a step, so a bad direction
    // would have reached the positions by the check.
    Frame(dt);
    Frame(dt);
    const auto live = Live(damaged);
    ASSERT_FALSE(live.empty());
    for (const Particle* p : live)
    {
        EXPECT_TRUE(std::isfinite(PositionOf(p).x));
        EXPECT_TRUE(std::isfinite(PositionOf(p).y));
    }
}

// ---- Particle objects ----

TEST_F(ParticleTest, DestroyingTheEmittersObjectDestroysEveryParticleObjectOnce)
{
    ParticleEmitter* emitter = Emitter();
    Frame(dt);
    manager->Update(); // everything joins the scene
    std::size_t particleObjects = 0;
    for (GameObject* object : manager->GetInitializedObjects())
        particleObjects += object->name == "##Particle";
    EXPECT_EQ(particleObjects, 256u);

    manager->Destroy(emitter->owner);
    manager->Update();
    EXPECT_TRUE(manager->GetDestroyQueue().empty());
    EXPECT_TRUE(manager->GetInitializedObjects().empty()) << "the owner and all 256 particles are gone";
    EXPECT_TRUE(ParticleEmitter::Emitters().empty());

    // A reset frees particles and emitters in whatever order it meets them.
    ParticleEmitter* second = Emitter();
    // Two emitters put two owners and 512 particle objects into one reset, so a particle may be
    // freed before or after the emitter that refers to it.
    ParticleEmitter* third = Emitter();
    Frame(dt);
    manager->Update();
    manager->ResetSystem();
    EXPECT_TRUE(manager->GetDestroyQueue().empty());
    EXPECT_TRUE(ParticleEmitter::Emitters().empty());
    (void)second;
    (void)third;
}

TEST_F(ParticleTest, AParticleObjectFreedElsewhereIsForgottenByItsEmitter)
{
    ParticleEmitter* emitter = Emitter();
    // Asks for the whole pool, so that a single missing record shows in the live count.
    emitter->emissionCount_ = 256;
    manager->Update();
    GameObject* removed = emitter->GetParticles()[0].object;
    ASSERT_NE(removed->GetComponent<ParticleLink>(), nullptr);
    manager->RemoveObject(removed); // the editor's immediate removal
    // Both pointers of the record must be cleared together, because the sprite belonged to the
    // removed object and went with it.
    EXPECT_EQ(emitter->GetParticles()[0].object, nullptr);
    EXPECT_EQ(emitter->GetParticles()[0].sprite, nullptr);
    Frame(dt);
    EXPECT_EQ(emitter->LiveCount(), 255u) << "a record without its object is never emitted";
    // These calls and the destruction below go through the whole pool and must pass over the
    // record that has no object or sprite.
    emitter->SetLayer(2);
    emitter->SetTexture(emitter->texture_);
    manager->Destroy(emitter->owner);
    manager->Update();
    EXPECT_TRUE(manager->GetInitializedObjects().empty());
}

// A plain TEST without the ParticleTest fixture, so that first is the one instance alive when
// second is tried.
TEST(ParticleSystemTest, ASecondInstanceIsFatal)
{
    ParticleSystem first;
    EXPECT_EQ(ParticleSystem::Get(), &first);
    EXPECT_EQ(first.GetName(), "ParticleSystem");
    try
    {
        ParticleSystem second;
        FAIL() << "no fatal error";
    }
    catch (const DebugExcept& error)
    {
        EXPECT_NE(std::string(error.what()).find("ParticleSystem instantiated multiple times"), std::string::npos);
    }
    // The failed construction must leave the registration alone. No destructor runs for an object
    // whose constructor threw, so nothing would put the first instance back afterwards.
    EXPECT_EQ(ParticleSystem::Get(), &first);
}
