/*
 * Keeps a pool of reusable particle records and drives them through emission, flight and death.
 * Update counts down a timer and calls Emit, which wakes dead records with a velocity from
 * GetVelocity; the same Update then moves, fades and ages the living ones and hides those whose
 * life has run out. Settings arrive through setters, through Deserialize, which writes the fields
 * and then pushes them into the records, or through the panel, which edits working copies that
 * ApplyCopies checks on each Inspect. A record's position in the pool is also the index its link
 * reports back.
 */
#include "graphics/ParticleEmitter.h"

#include "engine/DebugSystem.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleLink.h"
#include "graphics/SpriteRenderer.h"
#include "physics/RigidBody2D.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>
#include <tinyxml2.h>

#include <algorithm>
#include <limits>
#include <cmath>
#include <iostream>
#include <utility>

static const ComponentRegistration<ParticleEmitter> registration("ParticleEmitter");

namespace
{
const char* const particleObjectName = "##Particle";

// The stored fields in their stored order, in two tables because the
// emission count between them has a form of its own, kept by hand: an int
// stored as an unsigned. The inspector edits copies that it checks before
// they apply, so it walks neither.
const StoredField<ParticleEmitter> emitterFields[] = {
    {"layer", nullptr, &ParticleEmitter::layer},
    {"absoluteDir", nullptr, &ParticleEmitter::absoluteDir},
    {"emissionRate_", nullptr, &ParticleEmitter::emissionRate_},
};
// The strings are the names used in stored data. Renaming a member must leave its string alone, or
// data written earlier no longer matches the field.
const StoredField<ParticleEmitter> particleFields[] = {
    {"emissionPosition_", nullptr, &ParticleEmitter::emissionPosition_},
    {"emissionDirection_", nullptr, &ParticleEmitter::emissionDirection_},
    {"emissionDirectionRange_", nullptr, &ParticleEmitter::emissionDirectionRange_},
    {"emissionShape_", nullptr, &ParticleEmitter::emissionShape_},
    {"warmUpTime_", nullptr, &ParticleEmitter::warmUpTime_},
    {"gravityScale_", nullptr, &ParticleEmitter::gravityScale_},
    {"particleCount_", nullptr, &ParticleEmitter::particleCount_},
    {"playOnAwake_", nullptr, &ParticleEmitter::playOnAwake_},
    {"isEmitting_", nullptr, &ParticleEmitter::isEmitting_},
    {"isPaused_", nullptr, &ParticleEmitter::isPaused_},
    {"texture_", nullptr, &ParticleEmitter::texture_},
    {"lifeTime_", nullptr, &ParticleEmitter::lifeTime_},
    {"lifeTimeRange_", nullptr, &ParticleEmitter::lifeTimeRange_},
    {"velocity_", nullptr, &ParticleEmitter::velocity_},
    {"velocityRange_", nullptr, &ParticleEmitter::velocityRange_},
    {"scale_", nullptr, &ParticleEmitter::scale_},
    {"scaleRange_", nullptr, &ParticleEmitter::scaleRange_},
    {"affectedByTimeScale", nullptr, &ParticleEmitter::affectedByTimeScale},
    {"particleColour", nullptr, LowerCaseColour<ParticleEmitter>{&ParticleEmitter::particleColour}},
    {"particleColourEnd", nullptr, LowerCaseColour<ParticleEmitter>{&ParticleEmitter::particleColourEnd}},
    {"particleScaleEnd", nullptr, &ParticleEmitter::particleScaleEnd},
};

// A stored lifetime below zero would never show a particle and would carry an
// ever larger debt into each new life: the field keeps what it held before.
void KeepLifetime(float& field, float before, const char* key, const std::string& where)
{
    // Zero passes. Written as "at least zero" rather than "not below", the test would also turn
    // away a NaN.
    if (field >= 0.0f)
        return;
    DebugSystem::LogAndPrint("ParticleEmitter : " + where + " has a negative " + key + ", keeping " +
                             std::to_string(before));
    field = before;
}

// A particle's transform must stay invertible, and a scale of 0 (a zero scale
// in a file, or a particle that shrinks to nothing landing exactly on the end
// of its life) is a fatal error there. Such a particle is drawn as a speck.
float InvertibleScale(float s)
{
    // The sign survives: -1e-7 becomes -1e-6, while 0 becomes +1e-6. Negative values do occur,
    // since a shrinking particle can overshoot the end of its life by part of a frame.
    constexpr float smallest = 1e-6f;
    if (std::fabs(s) >= smallest)
        return s;
    return s < 0.0f ? -smallest : smallest;
}

// Exact comparison on purpose: it only has to recognise a colour handed back unchanged, so that
// the setters can skip walking the pool.
bool SameColour(const float a[4], float r, float g, float b, float alpha)
{
    return a[0] == r && a[1] == g && a[2] == b && a[3] == alpha;
}
} // namespace

std::vector<ParticleEmitter*>& ParticleEmitter::Emitters()
{
    // Built on first use, so an emitter constructed at any moment finds the list ready.
    static std::vector<ParticleEmitter*> emitters;
    return emitters;
}

// ---- Construction and destruction ----

ParticleEmitter::ParticleEmitter(GameObject* owner) : Component(owner, "ParticleEmitter")
{
    // The member initialisers have already run, so the pool gets the default count, layer, texture
    // and colour. Values read later by Deserialize are pushed into these same records.
    Emitters().push_back(this);
    particles_.reserve(particleCount_);
    for (std::size_t i = 0; i < particleCount_; ++i)
        particles_.push_back(MakeRecord(i));
    // One sort after the whole pool exists, instead of one for each new sprite.
    SortWorldList();
}

ParticleEmitter::~ParticleEmitter()
{
    std::vector<ParticleEmitter*>& emitters = Emitters();
    auto found = std::find(emitters.begin(), emitters.end(), this);
    if (found != emitters.end())
        emitters.erase(found);
    // Each release cuts the link before giving the object up. Otherwise the link's destructor,
    // whenever the object is freed, would call ForgetParticle on an emitter that no longer exists.
    for (Particle& record : particles_)
        ReleaseRecord(record);
}

Particle ParticleEmitter::MakeRecord(std::size_t index)
{
    Particle record;
    ObjectManager* manager = ObjectManager::Get();
    // Without a manager the record keeps its null pointers. Emit skips records without an object,
    // so it simply stays unused.
    if (manager == nullptr)
        return record;
    record.object = manager->CreateObject(particleObjectName, Vector2{0.0f, 0.0f});
    record.sprite = record.object->AddComponent<SpriteRenderer>();
    ApplyTextureToSprite(record.sprite, texture_);
    record.sprite->SetLayer(layer);
    std::copy(particleColour, particleColour + 4, record.colour);
    std::copy(particleColour, particleColour + 4, record.sprite->sprite.colour);
    record.startScale = 1.0f;
    // Hidden until Emit picks the record.
    record.sprite->active = false;
    record.link = record.object->AddComponent<ParticleLink>();
    record.link->emitter = this;
    // An index rather than a pointer, because the vector may move its records when it grows. It
    // stays right only while records are added and removed at the end; erasing or reordering in
    // the middle would make ForgetParticle clear the wrong record.
    record.link->index = index;
    return record;
}

void ParticleEmitter::ReleaseRecord(Particle& record)
{
    // The link goes first: from here on the object's end is none of our business.
    if (record.link != nullptr)
        record.link->emitter = nullptr;
    if (record.object != nullptr)
        if (ObjectManager* manager = ObjectManager::Get())
            manager->Destroy(record.object);
    // With the pointers cleared, releasing the same record twice does nothing the second time.
    record.object = nullptr;
    record.sprite = nullptr;
    record.link = nullptr;
    record.alive = false;
}

void ParticleEmitter::ForgetParticle(std::size_t index)
{
    if (index >= particles_.size())
        return;
    Particle& record = particles_[index];
    // The object is already on its way out, so nothing is read through these pointers. The record
    // itself stays in its place, which keeps the indices of the later records valid; the pool
    // merely has one usable record fewer.
    record.object = nullptr;
    record.sprite = nullptr;
    record.link = nullptr;
    record.alive = false;
    record.suspended = false;
}

void ParticleEmitter::ApplyTextureToSprite(SpriteRenderer* sprite, const std::string& path) const
{
    if (sprite == nullptr)
        return;
    // SetTexture shows the sprite; a hidden particle stays hidden.
    const bool shown = sprite->active;
    sprite->SetTexture(true, true, path, 1.0f, 1.0f);
    sprite->active = shown;
}

void ParticleEmitter::SortWorldList() const
{
    // Without a graphics system there is no list to sort, and the call does nothing.
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->SortWorldList();
}

Component* ParticleEmitter::Clone(GameObject*) { return nullptr; }

std::string ParticleEmitter::Describe() const
{
    return owner != nullptr ? "\"" + owner->name + "\"" : std::string("an emitter without object");
}

// ---- Running ----

RigidBody2D* ParticleEmitter::GetRigidBody()
{
    // Looked up at every use: a body the editor removed must not be read.
    rigidBody_ = owner != nullptr ? owner->GetComponent<RigidBody2D>() : nullptr;
    return rigidBody_;
}

void ParticleEmitter::Start()
{
    GetRigidBody();
    // The burst does not depend on isEmitting_, so it also fires for an emitter whose timed
    // emission is off. The advance only shifts positions and costs no life: a velocity of (2, 0)
    // with a warm-up of 3 starts the particle 6 units to the right, with its full lifetime ahead.
    if (playOnAwake_)
        Emit("", warmUpTime_);
}

void ParticleEmitter::Update()
{
    const float dt = affectedByTimeScale ? Time::scaledFrameTime : Time::frameTime;

    if (isEmitting_)
    {
        // The timer restarts from emissionRate_ and drops any overshoot, so the interval is
        // rounded up to whole frames and there is at most one burst per frame. With a rate of 1
        // and steps of 0.25, four frames bring the timer to 0 and the fifth emits. A rate of 0
        // emits every frame.
        if (emissionTimer_ > 0.0f)
            emissionTimer_ -= dt;
        else
        {
            bool waiting = false;
            // While the body is slower than inverseMinSpeed_, the timer stays at or below zero, so
            // the first frame in which the body is fast enough emits at once.
            if (emissionShape_ == 2)
            {
                RigidBody2D* body = GetRigidBody();
                if (body == nullptr)
                    DebugSystem::ThrowError("Declared Inverse particle emitter without dependent RigidBody2D");
                // An Inverse emitter waits, timer and all, until its body moves.
                waiting = body->Velocity.Length() < inverseMinSpeed_;
            }
            if (!waiting)
            {
                // Emission comes before the ageing loop, so unless the emitter is paused a new
                // particle makes its first step in this same frame.
                Emit("", 0.0f);
                emissionTimer_ = emissionRate_;
            }
        }
    }

    // Paused particles stay visible where they are, with velocity and remaining life untouched.
    if (isPaused_)
        return;
    for (Particle& p : particles_)
    {
        if (!p.alive || p.object == nullptr)
            continue;
        if (p.life > 0.0f)
        {
            // This may take life slightly below zero: 0.010 left and a step of 0.016 give -0.006.
            // The particle is still drawn this frame, with t just under 0, and hidden at the next
            // Update. The negative remainder stays in life, where Emit charges it to the record's
            // next particle.
            p.life -= dt;
            Transform& transform = p.object->transform;
            // GetVelocity has already put velocity_ into the Linear and Radial speeds, and it
            // multiplies the step again here: with velocity_ 3 and no range, a Linear particle
            // covers 9 units per second. A change to one of the two factors changes the speed of
            // existing emitters.
            transform.SetLocalPosition(transform.GetLocalPosition() + p.velocity * (dt * velocity_));
            // Applied after the move, so gravity first shows in the following step. A positive
            // scale raises y.
            p.velocity.y += gravityScale_ * dt;
            // 1 at emission, 0 at the end of life.
            const float t = p.initialLife > 0.0f ? p.life / p.initialLife : 0.0f;
            // The start colour is read from the emitter and the end colour from the record. A
            // channel going from 1 to 0 stands at 0.25 when a quarter of the life is left. The
            // result depends on t alone, not on the previous colour, so errors do not pile up.
            for (int c = 0; c < 4; ++c)
                p.colour[c] = p.colourEnd[c] + (particleColour[c] - p.colourEnd[c]) * t;
            if (p.sprite != nullptr)
                std::copy(p.colour, p.colour + 4, p.sprite->sprite.colour);
            // At exactly 1 the size never changes, and the scale set by Emit is left alone.
            if (particleScaleEnd != 1.0f)
            {
                // With a start scale of 2 and particleScaleEnd 0.5, endScale is 1 and the particle
                // measures 1.5 at half its life. Both ends were fixed at emission.
                const float s = p.endScale + (p.startScale - p.endScale) * t;
                transform.SetWorldScale({InvertibleScale(s), InvertibleScale(s)});
            }
        }
        else
        {
            // Life is deliberately not reset to 0 here, because Emit still needs the remainder.
            p.alive = false;
            if (p.sprite != nullptr)
                p.sprite->active = false;
        }
    }
}

void ParticleEmitter::Emit(const std::string& texture, float advance)
{
    const std::size_t poolSize = particles_.size();
    if (poolSize == 0)
        return;
    // A count of zero or below never enters the loop.
    for (int emitted = 0; emitted < emissionCount_; ++emitted)
    {
        // The next free record after the last one taken; a full pool emits fewer.
        std::size_t index = poolSize;
        // The search wraps round the pool once: with 4 records and nextRecord_ 3 it tries 3, 0, 1,
        // 2. Starting behind the last record taken usually finds a free one quickly, since the
        // oldest particles tend to die first.
        for (std::size_t step = 0; step < poolSize; ++step)
        {
            const std::size_t candidate = (nextRecord_ + step) % poolSize;
            const Particle& record = particles_[candidate];
            if (!record.alive && record.object != nullptr)
            {
                index = candidate;
                break;
            }
        }
        // No record is free, so the rest of this burst is dropped rather than saved for later.
        if (index == poolSize)
            return;
        nextRecord_ = (index + 1) % poolSize;

        Particle& p = particles_[index];
        if (p.sprite != nullptr)
            p.sprite->active = true;
        p.alive = true;
        // The random draws follow a fixed order: velocity, then life, then scale. Moving one
        // changes every particle produced from the same generator state.
        p.velocity = GetVelocity();
        const float u1 = RandomFloat();
        // The old life is the remainder of the previous one, 0 or slightly below.
        p.life = p.life + lifeTime_ + u1 * lifeTimeRange_;
        // Taken from the corrected sum, not from lifeTime_, so that t starts at exactly 1. With a
        // remainder of -0.006 and a lifetime of 1, both hold 0.994.
        p.initialLife = p.life;
        const float u2 = RandomFloat();
        const float s = scale_ + u2 * scaleRange_;
        p.startScale = s;
        // Relative to this particle's own start scale, so large and small particles shrink or grow
        // in the same proportion.
        p.endScale = particleScaleEnd * s;
        Transform& transform = p.object->transform;
        transform.SetLocalScale({InvertibleScale(s), InvertibleScale(s)});

        // The particle object has no parent, so this world position can be set as its local one.
        // Later movement of the owner does not drag the particle along.
        Vector2 position = (owner != nullptr ? owner->transform.GetWorldPosition() : Vector2{}) + emissionPosition_ +
                           p.velocity * advance;
        // GetVelocity has just refreshed rigidBody_ for this style, so the cached pointer is
        // current. The particle is set back by one frame of the body's travel: at (10, 0) and
        // 0.016 seconds, 0.16 units to the left.
        if (emissionShape_ == 2 && rigidBody_ != nullptr)
            position -= rigidBody_->Velocity * Time::scaledFrameTime;
        transform.SetLocalPosition(position);

        // The image stays on the record after this particle dies, so a later Emit with an empty
        // texture can show it again, until SetTexture replaces it across the pool.
        if (!texture.empty())
            ApplyTextureToSprite(p.sprite, texture);
    }
}

Vector2 ParticleEmitter::GetVelocity()
{
    switch (emissionShape_)
    {
    case 0:
    {
        Vector2 d = emissionDirection_;
        float length = d.Length();
        // A direction of (0, 0) read from a file has no angle; (1, 0) is what
        // choosing the Linear style would have given it.
        if (!(length > 0.0f) || !std::isfinite(length))
        {
            d = {1.0f, 0.0f};
            length = 1.0f;
        }
        // Rounding can push the quotient just past 1, where acos returns NaN; the clamp prevents
        // that. Since acos covers only half a turn, directions with positive y are mirrored below:
        // (0, 1) gives a quarter turn, which becomes three quarters, or 270 degrees clockwise.
        float a = std::acos(std::clamp(d.x / length, -1.0f, 1.0f));
        if (d.y > 0.0f)
            a = 6.2831855f - a;
        // Degrees clockwise from +x.
        const float phi = a * 57.295776f;
        const float range = emissionDirectionRange_;
        // With phi 90 and range 30 the angle lies between 60 and 120, or between 90 and 120 when
        // absoluteDir is set, which allows a spread to one side only.
        float low = absoluteDir ? phi : phi - range;
        float high = phi + range;
        // A negative range reverses the two bounds; swapping keeps low the smaller one.
        if (range < 0.0f)
            std::swap(low, high);
        const float u = RandomFloat();
        const float angle = (low + u * (high - low)) * 0.017453292f;
        const float speed = velocity_ + RandomFloat() * velocityRange_;
        // The sine is negated because the angle runs clockwise while y grows upwards: 270 degrees
        // gives (0, speed), the direction (0, 1) it came from.
        return {speed * std::cos(angle), -speed * std::sin(angle)};
    }
    case 1:
    {
        const float a = RandomFloat() * 6.2831855f;
        const float speed = velocity_ + RandomFloat() * velocityRange_;
        // The direction is added to a unit vector before scaling, so it biases speed as well as
        // heading. With direction (1, 0), a particle leaving to the right gets twice the speed and
        // one leaving to the left gets none.
        return (Vector2{std::cos(a), std::sin(a)} + emissionDirection_) * speed;
    }
    case 2:
    {
        RigidBody2D* body = GetRigidBody();
        if (body == nullptr)
            DebugSystem::ThrowError("Declared Inverse particle emitter without dependent RigidBody2D");
        const float u = RandomFloat();
        // Only x is spread. A body at (3, 1) with range 2 and u 0.5 gives (-2, -1). velocity_
        // plays no part here, though it still scales each step in Update.
        return {-body->Velocity.x + u * velocityRange_, -body->Velocity.y};
    }
    default:
        // An unknown style emits particles that start at rest.
        return {0.0f, 0.0f};
    }
}

void ParticleEmitter::Play()
{
    if (!active)
        return;
    // The timer is left as it was, so emission resumes with whatever was left of the interval.
    isEmitting_ = true;
    isPaused_ = false;
}

void ParticleEmitter::Pause()
{
    if (!active)
        return;
    // Both flags are needed: isEmitting_ stops new bursts, isPaused_ freezes the particles already
    // in flight.
    isEmitting_ = false;
    isPaused_ = true;
}

void ParticleEmitter::Stop()
{
    if (!active)
        return;
    isEmitting_ = false;
    // Not paused, so particles fired afterwards by a direct Emit still move and age although timed
    // emission is off.
    isPaused_ = false;
    ResetParticles();
}

void ParticleEmitter::ResetParticles()
{
    for (Particle& p : particles_)
    {
        if (p.sprite != nullptr)
            p.sprite->active = false;
        p.velocity = {0.0f, 0.0f};
        p.alive = false;
        // This also wipes the remainder of the previous life, so the next particle gets its full
        // lifetime.
        p.life = 0.0f;
    }
    // An emitter that is still emitting fires again at its next Update instead of waiting out the
    // old interval.
    emissionTimer_ = 0.0f;
}

void ParticleEmitter::Enable()
{
    active = true;
    for (Particle& p : particles_)
        if (p.suspended && p.object != nullptr)
        {
            // Life, velocity and position are not touched here, so the particle carries on from
            // where it was held.
            p.suspended = false;
            p.alive = true;
            if (p.sprite != nullptr)
                p.sprite->active = true;
        }
}

std::size_t ParticleEmitter::LiveCount() const
{
    return static_cast<std::size_t>(
        std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.alive; }));
}

// ---- Settings ----

void ParticleEmitter::SetEmissionRate(float rate)
{
    // On refusal the working copy goes back to the value in force. Otherwise the panel would go on
    // showing the bad number, and each Inspect would try it and print the line again. The other
    // checked setters follow the same pattern.
    if (rate < 0.0f)
    {
        std::cout << "Tried to set negative emission rate." << std::endl;
        copies.emissionRate = emissionRate_;
        return;
    }
    emissionRate_ = rate;
}

void ParticleEmitter::SetLifeTime(float lifeTime)
{
    if (lifeTime < 0.0f)
    {
        std::cout << "Tried to set negative particle life time" << std::endl;
        copies.lifeTime = lifeTime_;
        return;
    }
    lifeTime_ = lifeTime;
}

void ParticleEmitter::SetLifeTimeRange(float range)
{
    if (range < 0.0f)
    {
        std::cout << "Tried to set negative particle life time range" << std::endl;
        copies.lifeTimeRange = lifeTimeRange_;
        return;
    }
    lifeTimeRange_ = range;
}

void ParticleEmitter::SetVelocity(float velocity)
{
    if (velocity < 0.0f)
    {
        std::cout << "Tried to set negative velocity." << std::endl;
        copies.velocity = velocity_;
        return;
    }
    velocity_ = velocity;
}

void ParticleEmitter::SetVelocityRange(float range)
{
    if (range < 0.0f)
    {
        std::cout << "Tried to set negative velocity range." << std::endl;
        copies.velocityRange = velocityRange_;
        return;
    }
    velocityRange_ = range;
}

void ParticleEmitter::SetEmissionCount(unsigned count)
{
    // Clamped before the cast: 3000000000 becomes 2147483647 instead of wrapping to a negative
    // count, which would emit nothing.
    emissionCount_ = static_cast<int>(std::min(count, static_cast<unsigned>(std::numeric_limits<int>::max())));
}

void ParticleEmitter::SetEmissionPosition(Vector2 position) { emissionPosition_ = position; }

void ParticleEmitter::SetDirection(Vector2 direction)
{
    const float length = direction.Length();
    // (3, 4) becomes (0.6, 0.8). The test avoids a division by zero.
    emissionDirection_ = length > 0.0f ? direction / length : Vector2{0.0f, 0.0f};
}

void ParticleEmitter::SetEmissionStyle(std::uint8_t style)
{
    std::cout << "Setting emission style" << std::endl;
    // The Linear style needs a heading, so a missing one becomes +x; a direction already set is
    // kept.
    if (style == 0 && emissionDirection_.x == 0.0f && emissionDirection_.y == 0.0f)
        emissionDirection_ = {1.0f, 0.0f};
    // The body comes before the switch of style, because Update and GetVelocity both demand one
    // for style 2.
    if (style == 2 && owner != nullptr)
        rigidBody_ = owner->AddComponent<RigidBody2D>();
    emissionShape_ = style;
}

void ParticleEmitter::SetLayer(int newLayer)
{
    layer = newLayer;
    for (Particle& p : particles_)
        if (p.sprite != nullptr)
            p.sprite->SetLayer(newLayer);
    SortWorldList();
}

void ParticleEmitter::SetTexture(const std::string& path)
{
    texture_ = path;
    // Images that Emit had put on single records are replaced too.
    for (Particle& p : particles_)
        ApplyTextureToSprite(p.sprite, path);
    ResetParticles();
}

void ParticleEmitter::SetColour(float r, float g, float b, float a)
{
    // ApplyCopies calls this on each Inspect. Without the early return every sprite would be
    // repainted each time, which would wipe out the colours of RandomizeParticleColours even on a
    // paused emitter.
    if (SameColour(particleColour, r, g, b, a))
        return;
    const float colour[4] = {r, g, b, a};
    for (Particle& p : particles_)
    {
        std::copy(colour, colour + 4, p.colour);
        if (p.sprite != nullptr)
            std::copy(colour, colour + 4, p.sprite->sprite.colour);
    }
    std::copy(colour, colour + 4, particleColour);
}

void ParticleEmitter::SetColourEnd(float r, float g, float b, float a)
{
    if (SameColour(particleColourEnd, r, g, b, a))
        return;
    const float colour[4] = {r, g, b, a};
    // Live records are included, so particles in flight turn towards the new end colour at their
    // next step.
    for (Particle& p : particles_)
        std::copy(colour, colour + 4, p.colourEnd);
    std::copy(colour, colour + 4, particleColourEnd);
}

void ParticleEmitter::RandomizeParticleColours()
{
    for (Particle& p : particles_)
    {
        // Drawn even for a record without a sprite, so the number of draws depends on the pool
        // size alone.
        const float r = RandomFloat();
        const float g = RandomFloat();
        const float b = RandomFloat();
        if (p.sprite != nullptr)
        {
            // Only the sprite is painted. The record's colour and the emitter's settings keep
            // their values, which is why the effect does not last on moving particles.
            float* colour = p.sprite->sprite.colour;
            colour[0] = r;
            colour[1] = g;
            colour[2] = b;
            colour[3] = 1.0f;
        }
    }
}

void ParticleEmitter::SetParticleCount(unsigned count)
{
    if (count > MaxParticleCount)
    {
        DebugSystem::LogAndPrint("ParticleEmitter : " + std::to_string(count) + " particles asked for on " +
                                 Describe() + ", capped at " + std::to_string(MaxParticleCount));
        count = MaxParticleCount;
    }
    if (count == particleCount_)
        return;
    if (count < particleCount_)
    {
        std::cout << "Editor value less than actual buffer size" << std::endl;
        // The loop tests the real pool size, since particleCount_ can differ from it after
        // Deserialize. Records leave from the back so that the remaining link indices stay valid,
        // and each is released first, because popping alone would leave its object in the scene.
        while (particles_.size() > count)
        {
            ReleaseRecord(particles_.back());
            particles_.pop_back();
        }
        if (nextRecord_ >= particles_.size())
            nextRecord_ = 0;
    }
    else
        while (particles_.size() < count)
            particles_.push_back(MakeRecord(particles_.size()));
    particleCount_ = count;
    // Keeps the panel in step, so the next ApplyCopies does not undo a count set from elsewhere.
    copies.particleCount = count;
    SortWorldList();
}

std::string ParticleEmitter::GetEmissionStyleName() const
{
    switch (emissionShape_)
    {
    case 0:
        return "Linear";
    case 1:
        return "Radial";
    default:
        return "Inverse";
    }
}

// ---- Stored form ----

void ParticleEmitter::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(emitterFields, *this, document, parent);
    // A negative count is stored as 0; cast directly, -3 would be written as 4294967293.
    AppendUnsignedElement(document, parent, "emissionCount_", static_cast<unsigned>(std::max(emissionCount_, 0)));
    WriteStoredFields(particleFields, *this, document, parent);
}

void ParticleEmitter::Deserialize(tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return;
    const std::string where = Describe();
    // The level file writes every component's "Active"; the component reads it.
    ReadXmlBool(element, "Active", active);
    // A stored float that is not a finite number would spread NaN through
    // every particle; such a value is refused and the field keeps what it
    // had. A vector is refused the same way, without a line.
    const auto refused = [this, &where](const StoredField<ParticleEmitter>& row) {
        // Only a float row yields a pointer here, so rows of other types produce no line.
        if (const auto* field = std::get_if<float ParticleEmitter::*>(&row.field))
            DebugSystem::LogAndPrint("ParticleEmitter : " + where + " has a non-finite " + row.key + ", keeping " +
                                     std::to_string(this->**field));
    };
    ReadFiniteStoredFields(emitterFields, *this, element, refused);
    // A failed read leaves the count as it was.
    if (unsigned count = 0; ReadXmlUnsigned(element, "emissionCount_", count))
        emissionCount_ = static_cast<int>(std::min(count, static_cast<unsigned>(std::numeric_limits<int>::max())));
    // Saved before the table is read, because a negative lifetime is finite, gets stored like any
    // other value and has to be rolled back afterwards.
    const float lifeTimeBefore = lifeTime_;
    const float lifeTimeRangeBefore = lifeTimeRange_;
    ReadFiniteStoredFields(particleFields, *this, element, refused);
    // Stored only: the pool keeps the records it was built with.
    if (particleCount_ > MaxParticleCount)
    {
        DebugSystem::LogAndPrint("ParticleEmitter : " + where + " asks for " + std::to_string(particleCount_) +
                                 " particles, capped at " + std::to_string(MaxParticleCount));
        particleCount_ = MaxParticleCount;
    }
    KeepLifetime(lifeTime_, lifeTimeBefore, "lifeTime_", where);
    KeepLifetime(lifeTimeRange_, lifeTimeRangeBefore, "lifeTimeRange_", where);

    // Must follow the table read, so that the sprites receive the stored texture and not the
    // former one.
    SetTexture(texture_);
    for (Particle& p : particles_)
    {
        // Copied by hand because the fields already hold the new colours: SetColour and
        // SetColourEnd would see no difference and return before reaching the records.
        std::copy(particleColour, particleColour + 4, p.colour);
        std::copy(particleColourEnd, particleColourEnd + 4, p.colourEnd);
        if (p.sprite != nullptr)
        {
            std::copy(particleColour, particleColour + 4, p.sprite->sprite.colour);
            p.sprite->SetLayer(layer);
        }
    }
    SortWorldList();
    ResetParticles();
    // Needed once all fields are final. With stale copies, the next Inspect would write the old
    // settings over the loaded ones.
    RefreshCopies();
}

// ---- Editor panel ----

void ParticleEmitter::RefreshCopies()
{
    copies.particleCount = particleCount_;
    copies.emissionRate = emissionRate_;
    copies.emissionCount = emissionCount_;
    copies.warmUpTime = warmUpTime_;
    copies.lifeTime = lifeTime_;
    copies.lifeTimeRange = lifeTimeRange_;
    copies.velocity = velocity_;
    copies.velocityRange = velocityRange_;
    copies.scale = scale_;
    copies.scaleRange = scaleRange_;
    std::copy(particleColour, particleColour + 4, copies.colour);
    std::copy(particleColourEnd, particleColourEnd + 4, copies.colourEnd);
    copies.scaleEnd = particleScaleEnd;
}

void ParticleEmitter::ApplyCopies()
{
    // Zero is allowed and lets particles shrink to nothing; a negative value is put back without a
    // message.
    if (copies.scaleEnd < 0.0f)
        copies.scaleEnd = particleScaleEnd;
    else
        particleScaleEnd = copies.scaleEnd;
    SetParticleCount(copies.particleCount);
    SetEmissionRate(copies.emissionRate);
    // A count typed below zero means none.
    emissionCount_ = std::max(copies.emissionCount, 0);
    // No setter guards this field, so the check and the restored copy stand here. The two scale
    // fields below are handled likewise.
    if (copies.warmUpTime < 0.0f)
    {
        std::cout << "Tried to set negative warmup time" << std::endl;
        copies.warmUpTime = warmUpTime_;
    }
    else
        warmUpTime_ = copies.warmUpTime;
    SetLifeTime(copies.lifeTime);
    SetLifeTimeRange(copies.lifeTimeRange);
    SetVelocity(copies.velocity);
    SetVelocityRange(copies.velocityRange);
    // Zero is refused here but can still arrive from stored data, where InvertibleScale catches
    // it. The range below may be zero, which gives every particle the same size.
    if (copies.scale <= 0.0f)
    {
        std::cout << "Tried to set scale to less than or equal to zero." << std::endl;
        copies.scale = scale_;
    }
    else
        scale_ = copies.scale;
    if (copies.scaleRange < 0.0f)
    {
        std::cout << "Tried to set negative particle scale range." << std::endl;
        copies.scaleRange = scaleRange_;
    }
    else
        scaleRange_ = copies.scaleRange;
    SetColour(copies.colour[0], copies.colour[1], copies.colour[2], copies.colour[3]);
    SetColourEnd(copies.colourEnd[0], copies.colourEnd[1], copies.colourEnd[2], copies.colourEnd[3]);
}

void ParticleEmitter::Inspect()
{
    ImGui::Checkbox("Emitter Active", &active);
    // Edited as a local copy, since a new layer must also reach every sprite and be followed by a
    // sort. SetLayer does both, and only when the value really changes.
    int layerCopy = layer;
    if (ImGui::InputInt("Emitter Layer", &layerCopy, 1, 100) && layerCopy != layer)
        SetLayer(layerCopy);
    ImGui::Text(isEmitting_ ? "Emitting = true" : "Emitting = false");
    if (ImGui::Button("Play"))
        Play();
    ImGui::SameLine();
    if (ImGui::Button("Pause"))
        Pause();
    ImGui::SameLine();
    if (ImGui::Button("Stop"))
        Stop();
    ImGui::SameLine();
    // Works whatever the state of the timer, which it neither reads nor resets.
    if (ImGui::Button("Emit once"))
        Emit("", 0.0f);

    ImGui::Separator();
    ImGui::Text("Emitter properties");
    ImGui::InputFloat("Rate", &copies.emissionRate, 0.0f, 0.0f, "%f");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Time interval between emissions");
    ImGui::InputInt("Count", &copies.emissionCount, 1, 100);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Number of particles emitted per emission");
    float offset[2] = {emissionPosition_.x, emissionPosition_.y};
    if (ImGui::InputFloat2("Offset", offset))
        emissionPosition_ = {offset[0], offset[1]};
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Offset of the emission with respect to the gameobject.");
    float direction[2] = {emissionDirection_.x, emissionDirection_.y};
    // Stored as typed, without normalising. Linear divides by the length itself, while Radial uses
    // the length as the strength of its bias.
    if (ImGui::InputFloat2("Direction", direction))
        emissionDirection_ = {direction[0], direction[1]};
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Direction at which the particles emit towards.");
    ImGui::InputFloat("Direction Range", &emissionDirectionRange_);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Maximum angular offset from emission direction.");
    ImGui::Text("Emission Style");
    ImGui::SameLine();
    // Opened and drawn at the same GUI id level, which ImGui needs to match the two calls.
    if (ImGui::Button(GetEmissionStyleName().c_str()))
        ImGui::OpenPopup("ToggleEmissionStyle");
    if (ImGui::BeginPopup("ToggleEmissionStyle"))
    {
        static const char* const styles[3] = {"Linear", "Radial", "Inverse"};
        // The index is passed on as the style number, so the order of the names must follow the
        // numbering that GetVelocity switches on.
        for (int i = 0; i < 3; ++i)
            if (ImGui::Selectable(styles[i]))
                SetEmissionStyle(static_cast<std::uint8_t>(i));
        ImGui::EndPopup();
    }
    ImGui::InputFloat("Warmup Time", &copies.warmUpTime);
    ImGui::InputFloat("Gravity Scale", &gravityScale_);
    ImGui::Checkbox("Play On Awake", &playOnAwake_);
    ImGui::Checkbox("Absolute Direction", &absoluteDir);

    ImGui::Separator();
    ImGui::Text("Current Texture");
    ImGui::Button(texture_.c_str());
    if (ImGui::Button("Change texture"))
        ImGui::OpenPopup("BrowseParticleTextures");
    if (ImGui::BeginPopup("BrowseParticleTextures"))
    {
        if (GraphicsSystem* graphics = GraphicsSystem::Get())
        {
            // The choice is applied after the loop, so SetTexture does not run while the library
            // is being walked.
            std::string chosen;
            // The library is a map: its names come in name order.
            for (const auto& [name, entry] : graphics->textureManager.GetLibrary())
                if (ImGui::Selectable(name.c_str()))
                    chosen = entry.path;
            if (!chosen.empty())
                SetTexture(chosen);
        }
        ImGui::EndPopup();
    }
    ImGui::InputFloat("Lifetime", &copies.lifeTime, 0.0f, 0.0f, "%f");
    ImGui::InputFloat("Lifetime Range", &copies.lifeTimeRange, 0.0f, 0.0f, "%f");
    ImGui::InputFloat("Velocity", &copies.velocity, 0.0f, 0.0f, "%f");
    ImGui::InputFloat("Velocity Range", &copies.velocityRange, 0.0f, 0.0f, "%f");
    ImGui::InputFloat("Scale", &copies.scale, 0.0f, 0.0f, "%f");
    ImGui::InputFloat("Scale Range", &copies.scaleRange, 0.0f, 0.0f, "%f");
    ImGui::InputFloat("Scale End", &copies.scaleEnd, 0.0f, 0.0f, "%f");
    ImGui::ColorEdit4("Start Colour", copies.colour);
    ImGui::ColorEdit4("End Colour", copies.colourEnd);
    ImGui::ColorEdit4("Current colour", particleColour);

    // Runs after all the widgets on each Inspect, so an edit is checked and takes effect in the
    // same frame, and a refused value is reset before the panel is drawn again.
    ApplyCopies();
}
