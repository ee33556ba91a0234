#pragma once
#include "engine/Matrix3.h"
#include "engine/Vector2.h"
#include "graphics/RenderingBase.h"
#include "graphics/SpriteQuad.h"
#include "scene/Component.h"

#include <string>
#include <vector>

struct Texture;
struct TextureLibraryEntry;

// One record of a ParticleRenderer's ring.
struct RingParticle
{
    Vector2 velocity{0.0f, 0.0f}; // pixels per second
    Vector2 position{0.0f, 0.0f}; // world pixels
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float age = 0.0f; // seconds since the spawn
    bool alive = false;
};

// Lightweight particles without game objects: a ring of records spawned at
// the owner's position on a timer, moved in pixels, faded out with age and
// drawn as textured quads with the main shader. No service drives it: all of
// its per-frame work happens in its draw, which the world draw list calls
// once a frame (kind 3). Its random numbers come from the shared 15-bit
// generator (Rand), never from the Mersenne-Twister.
//
// Presets by emitter type: 0 None, 1 Linear, 2 Splash, 3 Circular, 4 Tracking.
class ParticleRenderer : public Component
{
public:
    // Needs the GL context for its quad and image; joins the world list.
    explicit ParticleRenderer(GameObject* owner);
    ~ParticleRenderer() override;
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // A new renderer for newOwner with the initial values; nothing is copied.
    Component* Clone(GameObject* newOwner) override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    // Ends with the timer at the rate, the ring sized to TotalParticle (at
    // most MaxRingSize) and the texture applied.
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // An empty path switches the renderer off and changes nothing else;
    // otherwise loads the image and switches it on. Slicing below 1 is 1.
    void SetTexture(bool mirrored, bool alpha, const std::string& newPath, float newColumns, float newRows);
    // Frame size and UV scale from the slicing; the owner's sprite scale follows.
    void SetUVSlice(float newColumns, float newRows);
    void SetSize(float x, float y);
    void SetFrame(int column, int row);
    // A texture-library image, mirrored, sliced 1 x 1.
    void SetLibraryTexture(const std::string& imageName);
    // Applies a preset; EmitType is the inspector's to store.
    void SetEmitterType(int type);
    static std::string GetEmitterTypeName(int type);

    // ---- The ring ----
    void ResetRing();
    // Resets and sizes the ring to TotalParticle when it holds another number
    // of records; TotalParticle outside 0..MaxRingSize is brought into it first.
    void ResizeRing();
    void AllocateRing(int count);
    // Brings the record at writeIndex to life; the caller has checked it is free.
    void SpawnParticle();

    // The draw-list entry's Draw: timer, tracking, spawning, ageing, drawing.
    void DrawEntry();

    int GetLayer() const { return entry.layer; }

    // The largest ring a renderer builds.
    static constexpr int MaxRingSize = 10000;

    // ---- Fields, in the order they are stored where they are ----
    Matrix3 drawMatrix;
    std::string path = "Data/Assets/White.png";
    Vector2 uvScale{1.0f, 1.0f};
    Vector2 uvOffset{0.0f, 0.0f};
    float colour1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colour2[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The alpha of the latest spawn: every live particle fades from it.
    float spawnAlpha = 1.0f;
    float columns = 1.0f;
    float rows = 1.0f;
    int frame[2] = {0, 0}; // column, row
    bool rangeColor = false;
    float growth = 0.0f; // stored; nothing else reads it
    bool emitting = true;
    int ParticlePerEmit = 1;
    int EmitType = 0;
    bool tracking = false;
    bool trackingStarted = false;
    Vector2 trackedPosition{0.0f, 0.0f};         // world units
    Vector2 previousTrackedPosition{0.0f, 0.0f}; // world units
    SpriteQuad quad;
    Texture* texture = nullptr;
    int readIndex = 0;
    int writeIndex = 0;
    int TotalParticle = 0;
    int liveCount = 0;
    Vector2 textureSize{0.0f, 0.0f};
    Vector2 frameSize{0.0f, 0.0f};
    Vector2 sizeScale{1.0f, 1.0f};
    bool RightFrame = true;
    RenderingGraphics<ParticleRenderer> entry;
    int inspectorLayer = 0;
    float emissionTimer = 0.0f; // counts up towards the rate
    float emittionRate = 1.0f;  // seconds between emissions
    float totalLifeTime = 2.0f;
    bool rangeOfSpeed = false;
    float particleSpeed = 100.0f;    // pixels per second
    float maxParticleSpeed = 100.0f; // pixels per second
    float TargetMotionDegree = 0.0f; // counter-clockwise from +x
    int TargetMotionRangeDegree = 0; // full width of the spawn directions
    bool png = true;
    bool mirrorRepeat = true;
    TextureLibraryEntry* libraryEntry = nullptr;
    std::vector<RingParticle> ring;

private:
    void UpdateUVOffset();
    void Track();
    void EmitDue();
    void Step(float dt);
    void DrawParticles();
    // The records the ring indices may reach.
    int Capacity() const;
};
