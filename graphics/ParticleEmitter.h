#pragma once
#include "engine/Vector2.h"
#include "scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GameObject;
class ParticleLink;
class RigidBody2D;
class SpriteRenderer;

// One pool record of a ParticleEmitter. The record owns its object, a hidden
// scene object "##Particle" carrying the sprite; the name keeps it out of
// saved levels.
struct Particle
{
    // Null once the object is gone (a level reset frees every scene object,
    // templates' particles included); such a record is never emitted again.
    GameObject* object = nullptr;
    SpriteRenderer* sprite = nullptr;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colourEnd[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float startScale = 1.0f;
    float endScale = 1.0f;
    Vector2 velocity{0.0f, 0.0f}; // world units per second, before the velocity_ step factor
    bool suspended = false;       // held back while the emitter was disabled; Enable revives it
    bool alive = false;
    float initialLife = 0.0f; // seconds
    float life = 0.0f;        // seconds left
    // The guard on the particle object that tells this emitter when the object
    // is freed by someone else.
    ParticleLink* link = nullptr;
};

// Turns its object into a source of sprite particles: a fixed pool of records,
// each backed by its own parentless "##Particle" object with a SpriteRenderer,
// so live particles stay in world space whatever the emitter's object does
// later. ParticleSystem drives every emitter once a frame.
//
// Emission styles: 0 Linear (along a direction, with an angular spread),
// 1 Radial (all around, biased by the direction), 2 Inverse (trailing behind
// the owner's RigidBody2D). Random numbers come from the shared
// Mersenne-Twister (RandomFloat).
class ParticleEmitter : public Component
{
public:
    // Builds the pool of particleCount_ records; made only through
    // GameObject::AddComponent. Without an ObjectManager the records have no
    // objects and nothing is ever emitted.
    explicit ParticleEmitter(GameObject* owner);
    // Leaves the emitter list and hands every particle object that still
    // exists to ObjectManager::Destroy.
    ~ParticleEmitter() override;
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Copies go through the stored form: no copy here.
    Component* Clone(GameObject* newOwner) override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    // Stores what it reads as read (no setter checks; the pool is not rebuilt
    // for particleCount_), then reapplies the texture, the colours and the layer
    // to every record and kills every particle.
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    // An emitter stays on its object.
    void RemoveFromOwner() override {}

    // ---- Running ----
    // Looks up the owner's body; fires the start burst (advance warmUpTime_)
    // when playOnAwake_. Scripts call it to fire the burst again.
    void Start();
    // The per-frame step: timed emission, then moving, fading and ageing.
    void Update();
    // Emits up to emissionCount_ particles (none below 1) from the free records; an empty
    // texture keeps each particle's image. advance (seconds) places each
    // particle as if it had already flown that long.
    void Emit(const std::string& texture, float advance);
    // The initial velocity of one particle for the emission style.
    Vector2 GetVelocity();

    // Play, Pause and Stop are ignored while the component is inactive.
    void Play();
    void Pause();
    // Also kills every particle.
    void Stop();
    // Every record dead and hidden, the timer at 0; the settings stay.
    void ResetParticles();
    // Sets the active flag and revives the suspended records.
    void Enable();

    // ---- Settings ----
    // The checked setters refuse negative values with a line on standard output.
    void SetEmissionRate(float rate);
    void SetLifeTime(float lifeTime);
    void SetLifeTimeRange(float range);
    void SetVelocity(float velocity);
    void SetVelocityRange(float range);
    void SetEmissionCount(unsigned count);
    void SetEmissionPosition(Vector2 position);
    // Normalised; (0, 0) stays (0, 0).
    void SetDirection(Vector2 direction);
    // Style 0 with no direction gets (1, 0); style 2 adds a RigidBody2D to
    // the owner when it has none.
    void SetEmissionStyle(std::uint8_t style);
    void SetLayer(int newLayer);
    // Every record takes the image, then every particle is killed.
    void SetTexture(const std::string& path);
    void SetColour(float r, float g, float b, float a);
    void SetColourEnd(float r, float g, float b, float a);
    // Random colours on every sprite; live particles are recoloured at the next step.
    void RandomizeParticleColours();
    // Grows or shrinks the pool; counts above MaxParticleCount are capped with a log line.
    void SetParticleCount(unsigned count);
    std::string GetEmissionStyleName() const;

    // ---- Queries ----
    const std::vector<Particle>& GetParticles() const { return particles_; }
    std::size_t LiveCount() const;
    bool IsStarted() const { return started_; }
    // The owner's RigidBody2D as it is now, kept in rigidBody_; looked up at
    // every use, so a body removed since is never read. Null when it has none.
    RigidBody2D* GetRigidBody();

    // The largest pool an emitter builds: each record is a whole scene object.
    static constexpr unsigned MaxParticleCount = 10000;
    // Every existing emitter, in construction order.
    static std::vector<ParticleEmitter*>& Emitters();

    // The link's destructor: the particle object of record index is being freed.
    void ForgetParticle(std::size_t index);

    // ---- Fields, in the order they are described ----
    std::vector<Particle> particles_;
    float emissionTimer_ = 0.0f;
    RigidBody2D* rigidBody_ = nullptr;
    float inverseMinSpeed_ = 0.5f;
    bool absoluteDir = false;
    bool started_ = false;
    float emissionRate_ = 1.0f;
    // Signed: a script may count it below zero, which emits nothing.
    int emissionCount_ = 5;
    Vector2 emissionPosition_{0.0f, 0.0f};
    Vector2 emissionDirection_{0.0f, 0.0f};
    float emissionDirectionRange_ = 0.0f;
    std::uint8_t emissionShape_ = 1;
    float warmUpTime_ = 0.0f;
    float gravityScale_ = 0.0f;
    unsigned particleCount_ = 256;
    bool playOnAwake_ = true;
    bool isEmitting_ = true;
    bool isPaused_ = false;
    int layer = 0;
    std::string texture_ = "Data/Assets/Particles/default_particle.png";
    float lifeTime_ = 1.0f;
    float lifeTimeRange_ = 0.0f;
    float velocity_ = 1.0f;
    float velocityRange_ = 0.0f;
    float scale_ = 1.0f;
    float scaleRange_ = 0.0f;
    float particleColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float particleColourEnd[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float particleScaleEnd = 1.0f;

    // The inspector's working copies, checked before they are applied.
    struct WorkingCopies
    {
        unsigned particleCount = 256;
        float emissionRate = 1.0f;
        int emissionCount = 5;
        float warmUpTime = 0.0f;
        float lifeTime = 1.0f;
        float lifeTimeRange = 0.0f;
        float velocity = 1.0f;
        float velocityRange = 0.0f;
        float scale = 1.0f;
        float scaleRange = 0.0f;
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float colourEnd[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float scaleEnd = 1.0f;
    };
    WorkingCopies copies;

    bool affectedByTimeScale = true;

private:
    // A record as construction leaves it: its own object and sprite, hidden.
    Particle MakeRecord(std::size_t index);
    // Hands the record's object to the object manager and cuts the link.
    void ReleaseRecord(Particle& record);
    void ApplyTextureToSprite(SpriteRenderer* sprite, const std::string& path) const;
    void SortWorldList() const;
    void RefreshCopies();
    // The inspector's apply step, in its fixed order.
    void ApplyCopies();
    std::string Describe() const;

    // Where the next search for a free record begins: after the last one taken.
    std::size_t nextRecord_ = 0;
};
