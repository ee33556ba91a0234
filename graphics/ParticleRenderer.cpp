/*
 * Draws a spray of particles kept as plain records in a reused ring, with all motion done inside
 * the draw call. DrawEntry runs the timer, follows the owner's movement, spawns, ages and draws,
 * in that order, so what one step writes the next one reads. Spawning fills records at writeIndex
 * and expiry frees them at readIndex, oldest first; these two and liveCount describe one run of
 * records and must stay in step with the ring's size. Presets, stored fields and the inspector
 * change the settings and then call ResizeRing, while pictures go through SetTexture, which
 * derives frame size and UV scale.
 */
#include "graphics/ParticleRenderer.h"

#include "engine/DebugSystem.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PanelPopups.h"
#include "graphics/Shader.h"
#include "graphics/SplitScreenViews.h"
#include "graphics/TextureManager.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <GL/glew.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

static const ComponentRegistration<ParticleRenderer> registration("ParticleRenderer");

namespace
{
std::string OwnerName(const GameObject* owner) { return owner != nullptr ? owner->name : std::string("(no object)"); }

// Slicing divides the image; below one column or row there is nothing to show.
float ValidSlicing(float value, const char* what, const GameObject* owner)
{
    // NaN fails the first comparison and infinity the second, so both end as 1, just as 0.5 does.
    if (value >= 1.0f && std::isfinite(value))
        return value;
    DebugSystem::LogAndPrint("ParticleRenderer : " + std::string(what) + " of " + std::to_string(value) + " on \"" +
                             OwnerName(owner) + "\" refused, using 1");
    return 1.0f;
}

// The stored fields the tables carry, in their stored order among the ones
// kept by hand: the layer (the draw-list entry's), the matrix and the
// arrays, whose forms the tables do not have. The slicing is checked when
// the picture is loaded, so its table is read as stored; the spray's floats
// are refused when not finite. The inspector's rows act on what is typed,
// so it walks none of them.
const StoredField<ParticleRenderer> pictureFields[] = {
    {"Path", nullptr, &ParticleRenderer::path},
};
// Kept apart from the slicing table because UVloc is written between the two.
const StoredField<ParticleRenderer> facingFields[] = {
    {"RightFrame", nullptr, &ParticleRenderer::RightFrame},
};
const StoredField<ParticleRenderer> slicingFields[] = {
    {"UVdimension0", nullptr, &ParticleRenderer::columns},
    {"UVdimension1", nullptr, &ParticleRenderer::rows},
    {"png", nullptr, &ParticleRenderer::png},
    {"mirrorRepeat", nullptr, &ParticleRenderer::mirrorRepeat},
    {"TotalParticle", nullptr, &ParticleRenderer::TotalParticle},
};
const StoredField<ParticleRenderer> sprayFields[] = {
    {"emittionRate", nullptr, &ParticleRenderer::emittionRate},
    {"totalLifeTime", nullptr, &ParticleRenderer::totalLifeTime},
    {"particleSpeed", nullptr, &ParticleRenderer::particleSpeed},
    {"maxParticleSpeed", nullptr, &ParticleRenderer::maxParticleSpeed},
    {"rangeOfSpeed", nullptr, &ParticleRenderer::rangeOfSpeed},
    {"TargetMotionDegree", nullptr, &ParticleRenderer::TargetMotionDegree},
    {"TargetMotionRangeDegree", nullptr, &ParticleRenderer::TargetMotionRangeDegree},
    {"rangeColor", nullptr, &ParticleRenderer::rangeColor},
    {"growth", nullptr, &ParticleRenderer::growth},
    {"emitting", nullptr, &ParticleRenderer::emitting},
    {"ParticlePerEmit", nullptr, &ParticleRenderer::ParticlePerEmit},
    {"EmitType", nullptr, &ParticleRenderer::EmitType},
    {"tracking", nullptr, &ParticleRenderer::tracking},
};

// One emitter type's settings, copied onto the renderer by SetEmitterType. PresetFor fills it by
// position, so a field moved or added here must be moved or added in each of its lists.
struct Preset
{
    int total;
    // Seconds from one emission to the next.
    float rate;
    float life;
    float speed;
    // Counts only when rangeOfSpeed is set.
    float maxSpeed;
    bool rangeOfSpeed;
    // Full width in degrees, half of it on either side of the target direction.
    int range;
    int perEmit;
    bool tracking;
};

Preset PresetFor(int type)
{
    switch (type)
    {
    case 1: // Linear
        // One particle every 0.5 s, each living 4 s, keeps about 8 alive, well inside the 50
        // records.
        return {50, 0.5f, 4.0f, 100.0f, 100.0f, false, 0, 1, false};
    case 2: // Splash
        // One emission fills the whole ring. The timer rests while the ring is full, so bursts
        // come about 7 s apart: 3 s of life, then 4 s of waiting.
        return {200, 4.0f, 3.0f, 20.0f, 200.0f, true, 360, 200, false};
    case 3: // Circular
        return {200, 4.0f, 3.0f, 100.0f, 100.0f, false, 360, 200, false};
    case 4: // Tracking
        return {200, 0.015f, 0.5f, 100.0f, 100.0f, false, 90, 2, true};
    default: // None
        // Also taken by a number that is no known type: a single motionless particle that shows
        // for 2 s and returns about 1 s later.
        return {1, 1.0f, 2.0f, 0.0f, 0.0f, false, 0, 1, false};
    }
}
} // namespace

// ---- Construction and destruction ----

ParticleRenderer::ParticleRenderer(GameObject* owner) : Component(owner, "ParticleRenderer"), entry(this, RenderingBase::Particles)
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
    {
        // Quad and image are made only when a graphics system exists; without one the renderer
        // still holds its settings and can be stored.
        quad.Create();
        texture = graphics->textureManager.LoadTexture(&frameSize.x, &frameSize.y, true, true, path);
        graphics->AddToWorldList(&entry);
    }
}

ParticleRenderer::~ParticleRenderer()
{
    // The world list holds the address of entry, which is a member, so it has to come out before
    // this object's memory is gone.
    quad.Destroy();
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->RemoveFromWorldList(&entry);
}

Component* ParticleRenderer::Clone(GameObject* newOwner) { return new ParticleRenderer(newOwner); }

void ParticleRenderer::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveComponent<ParticleRenderer>();
}

// ---- Images and presets ----

void ParticleRenderer::SetTexture(bool mirrored, bool alpha, const std::string& newPath, float newColumns,
                                  float newRows)
{
    if (newPath.empty())
    {
        active = false;
        return;
    }
    path = newPath;
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        texture = graphics->textureManager.LoadTexture(&frameSize.x, &frameSize.y, mirrored, alpha, path);
    // Keeps the size of the whole image, since SetUVSlice below overwrites frameSize with the size
    // of one cell.
    textureSize = frameSize;
    // Drops any earlier scaling. The sprite scale set here is for the whole image and is replaced
    // by the next call.
    SetSize(1.0f, 1.0f);
    SetUVSlice(newColumns, newRows);
    png = alpha;
    mirrorRepeat = mirrored;
    active = true;
}

// Divides textureSize rather than frameSize, so repeated calls do not shrink the frame further. A
// 256 x 128 image in 4 columns and 2 rows gives 64 x 64 frames and a UV scale of 0.25 by 0.5. The
// UV offset is left to the next draw.
void ParticleRenderer::SetUVSlice(float newColumns, float newRows)
{
    newColumns = ValidSlicing(newColumns, "columns", owner);
    newRows = ValidSlicing(newRows, "rows", owner);
    frameSize = {textureSize.x / newColumns, textureSize.y / newRows};
    uvScale = {1.0f / newColumns, 1.0f / newRows};
    columns = newColumns;
    rows = newRows;
    if (owner != nullptr)
        owner->transform.spriteScale = {frameSize.x * sizeScale.x, frameSize.y * sizeScale.y};
}

void ParticleRenderer::SetSize(float x, float y)
{
    sizeScale = {x, y};
    if (owner != nullptr)
        owner->transform.spriteScale = {frameSize.x * x, frameSize.y * y};
}

void ParticleRenderer::UpdateUVOffset()
{
    // Facing left relies on mirrored repeat, where coordinates from 1 to 2 show the image
    // reversed. Column 1 of 4 starts at 0.25 facing right; facing left it starts at 2 - 2 * 0.25 =
    // 1.5, and 1.5 to 1.75 shows that same column backwards.
    uvOffset.x = RightFrame ? static_cast<float>(frame[0]) * uvScale.x
                            : 2.0f - static_cast<float>(frame[0] + 1) * uvScale.x;
    uvOffset.y = static_cast<float>(frame[1]) * uvScale.y;
}

void ParticleRenderer::SetFrame(int column, int row)
{
    frame[0] = column;
    frame[1] = row;
    UpdateUVOffset();
}

void ParticleRenderer::SetLibraryTexture(const std::string& imageName)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    // Only the entry's path and alpha are taken: SetTexture loads the one
    // variant drawn, so the entry's own textures stay undecoded.
    TextureLibraryEntry& found = graphics->textureManager.GetLibraryEntry(imageName);
    libraryEntry = &found;
    SetTexture(true, found.alpha, found.path, 1.0f, 1.0f);
}

void ParticleRenderer::SetEmitterType(int type)
{
    // Needed although ResizeRing can reset too: going from Splash to Circular keeps 200 records,
    // so ResizeRing returns early and the old particles would live on.
    ResetRing();
    const Preset preset = PresetFor(type);
    TotalParticle = preset.total;
    emittionRate = preset.rate;
    emissionTimer = preset.rate; // the first emission comes at the next draw
    totalLifeTime = preset.life;
    particleSpeed = preset.speed;
    maxParticleSpeed = preset.maxSpeed;
    rangeOfSpeed = preset.rangeOfSpeed;
    TargetMotionRangeDegree = preset.range;
    ParticlePerEmit = preset.perEmit;
    tracking = preset.tracking;
    // Makes the next Track only note the position, so a move made before the switch gives no
    // direction.
    trackingStarted = false;
    // Clears a direction that Track may have left behind.
    TargetMotionDegree = 0.0f;
    ResizeRing();
}

std::string ParticleRenderer::GetEmitterTypeName(int type)
{
    switch (type)
    {
    case 1:
        return "Linear";
    case 2:
        return "Splash";
    case 3:
        return "Circular";
    case 4:
        return "Tracking";
    default:
        return "None";
    }
}

// ---- The ring ----

void ParticleRenderer::ResetRing()
{
    // Clearing the flags is enough, as SpawnParticle writes every field of a record it reuses.
    for (RingParticle& p : ring)
        p.alive = false;
    readIndex = 0;
    writeIndex = 0;
    liveCount = 0;
}

void ParticleRenderer::ResizeRing()
{
    if (TotalParticle < 0 || TotalParticle > MaxRingSize)
    {
        const int bounded = std::clamp(TotalParticle, 0, MaxRingSize);
        DebugSystem::LogAndPrint("ParticleRenderer : " + std::to_string(TotalParticle) + " particles on \"" +
                                 OwnerName(owner) + "\" brought to " + std::to_string(bounded));
        TotalParticle = bounded;
    }
    // The inspector calls this each time it is shown; an unchanged size must leave the live
    // particles alone.
    if (static_cast<std::size_t>(TotalParticle) == ring.size())
        return;
    // The indices go back to 0 before the size changes, as they could point past the end of a
    // shorter ring.
    ResetRing();
    ring.resize(static_cast<std::size_t>(TotalParticle));
}

// Appends dead records and leaves the indices as they are. One call adds at most MaxRingSize, and
// zero or less adds none. Records beyond TotalParticle stay out of use, because Capacity stops
// there.
void ParticleRenderer::AllocateRing(int count)
{
    if (count > 0)
        ring.resize(ring.size() + static_cast<std::size_t>(std::min(count, MaxRingSize)));
}

int ParticleRenderer::Capacity() const
{
    // TotalParticle can be changed without the ring following, so the smaller number wins: 50
    // wanted with 20 records gives 20. Callers must handle 0 before using it as a modulus.
    return std::min(std::max(TotalParticle, 0), static_cast<int>(ring.size()));
}

void ParticleRenderer::SpawnParticle()
{
    // Needs writeIndex inside the ring; EmitDue wraps it and checks the record before calling.
    RingParticle& p = ring[static_cast<std::size_t>(writeIndex)];
    p.alive = true;
    p.age = 0.0f;
    // World units become pixels at 100 to one. The position is taken once, so particles in flight
    // do not follow the owner.
    p.position = (owner != nullptr ? owner->transform.GetWorldPosition() : Vector2{}) * 100.0f;

    // A whole-degree offset from 0 to the range; a negative width counts as
    // its size, so the modulus is never zero or negative.
    const long long range = std::llabs(static_cast<long long>(TargetMotionRangeDegree));
    // With a target of 0 and a range of 90 this gives whole degrees from -45 to 45, both ends
    // included. The sum is done in long long because the size of the lowest int does not fit an
    // int.
    const float direction = TargetMotionDegree - static_cast<float>(range) * 0.5f +
                            static_cast<float>(static_cast<long long>(Rand()) % (range + 1));

    // Each channel draws its own number, so the result may be a mix that lies on no straight blend
    // of the two colours. A draw of 50 between 0.2 and 0.6 gives 0.4.
    if (rangeColor)
        for (int c = 0; c < 4; ++c)
            p.colour[c] = colour1[c] + (colour2[c] - colour1[c]) * static_cast<float>(Rand() % 101) / 100.0f;
    else
        std::copy(colour1, colour1 + 4, p.colour);
    // Step overwrites the record's alpha at every draw, so the starting value has to be kept
    // outside it.
    spawnAlpha = p.colour[3];

    float speed = particleSpeed;
    if (rangeOfSpeed)
    {
        // Whole steps from the lowest to the highest speed; a highest speed
        // below the lowest leaves the lowest. Steps beyond the generator's
        // range change nothing, so the count is capped there.
        const double steps = static_cast<double>(maxParticleSpeed) - static_cast<double>(particleSpeed) + 1.5;
        // From 20 to 200 the count is 181.5, cut to 181, which gives 20 to 200 with both ends
        // included. The extra half keeps rounding from losing the last step. A NaN fails this test
        // too and never reaches the cast.
        if (steps >= 1.0)
        {
            const int n = steps > RandMax + 1.0 ? RandMax + 1 : static_cast<int>(steps);
            speed = particleSpeed + static_cast<float>(Rand() % n);
        }
    }

    // May now equal the capacity. EmitDue wraps it before the next write, once record 0 is free.
    ++writeIndex;
    const float a = direction * 3.14159265f / 180.0f;
    p.velocity = Vector2{std::cos(a), std::sin(a)} * speed;
    ++liveCount;
}

// ---- Per frame ----

void ParticleRenderer::Track()
{
    // Uses the owner unchecked; DrawEntry has already returned when there is none.
    const Vector2 now = owner->transform.GetWorldPosition();
    // The first call has no earlier position to compare with, so it only stores one.
    if (!trackingStarted)
    {
        trackedPosition = now;
        trackingStarted = true;
        return;
    }
    previousTrackedPosition = trackedPosition;
    trackedPosition = now;
    // Also keeps a zero length out of the division below.
    if (trackedPosition.x == previousTrackedPosition.x && trackedPosition.y == previousTrackedPosition.y)
    {
        // A still object sprays all around, for this draw only.
        TargetMotionRangeDegree = 360;
        return;
    }
    const Vector2 d = trackedPosition - previousTrackedPosition;
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. acos covers
    // only 0 to 180 degrees, so downward movement is mirrored: straight down gives 90, which
    // becomes 270.
    const float a = std::acos(std::clamp(d.x / d.Length(), -1.0f, 1.0f)) / 3.14159f * 180.0f;
    TargetMotionDegree = d.y >= 0.0f ? a : 360.0f - a;
}

// Pays the timer off one rate at a time, so a long frame makes up for several emissions: at a rate
// of 0.5, a timer of 1.2 emits twice and keeps 0.2.
void ParticleRenderer::EmitDue()
{
    const int capacity = Capacity();
    while (emissionTimer >= emittionRate)
    {
        int spawned = 0;
        for (int k = 0; k < ParticlePerEmit; ++k)
        {
            if (writeIndex >= capacity)
            {
                // The capacity is tested first because an empty ring has no record 0. writeIndex
                // stays at the end until that record is free.
                if (capacity == 0 || ring[0].alive)
                    return; // the ring is full: spawning waits
                writeIndex = 0;
            }
            // Returns before the timer is charged, so the emission stays due and a later draw
            // tries it again from its first particle.
            if (ring[static_cast<std::size_t>(writeIndex)].alive)
                return;
            SpawnParticle();
            ++spawned;
        }
        emissionTimer -= emittionRate;
        // An emission that spawns nothing (nothing per emission) only counts
        // the timer down: with no time between emissions that never ends, and
        // with a rate far below the timer each step is lost in rounding. The
        // whole emissions are dropped at once instead.
        if (spawned == 0)
        {
            // fmod by zero would turn the timer into NaN. With a rate of 2, a timer of 7 is cut to
            // 1.
            if (emittionRate > 0.0f)
                emissionTimer = std::fmod(emissionTimer, emittionRate);
            return;
        }
    }
}

// Ages every particle by the same time against the same lifetime, so they expire in the order they
// were spawned. That is why moving readIndex on by one always frees the record that has just died.
void ParticleRenderer::Step(float dt)
{
    const int capacity = Capacity();
    if (capacity == 0)
        return;
    // The walk uses its own index and count, since an expiry changes readIndex and liveCount while
    // it runs.
    int index = readIndex;
    const int live = liveCount;
    for (int i = 0; i < live; ++i)
    {
        RingParticle& p = ring[static_cast<std::size_t>(index)];
        index = (index + 1) % capacity;
        if (!p.alive)
            continue;
        p.age += dt;
        // Fades in a straight line: at age 1 of 4 with a spawn alpha of 0.8 it is 3 * 0.8 / 4 =
        // 0.6. Past the lifetime it turns negative, but the record dies just below and is not
        // drawn. A lifetime of zero gives 0 instead of a division by zero.
        p.colour[3] = totalLifeTime > 0.0f ? (totalLifeTime - p.age) * spawnAlpha / totalLifeTime : 0.0f;
        if (p.age > totalLifeTime)
        {
            p.alive = false;
            readIndex = (readIndex + 1) % capacity;
            --liveCount;
        }
        else
            p.position += p.velocity * dt;
    }
}

void ParticleRenderer::DrawParticles()
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    const Shader* shader = graphics != nullptr ? graphics->MainShader() : nullptr;
    const int capacity = Capacity();
    if (shader == nullptr || capacity == 0 || liveCount == 0)
        return;
    const Shader::Uniforms& u = shader->MainUniforms();
    SpriteBatch& batch = graphics->Batch();
    const bool gathering = batch.Gathering();
    if (!gathering)
    {
        // The same for all particles, so it is set once ahead of the loop. While the batch
        // gathers, no uniform is touched and each quad carries these values itself.
        glUniform2f(u.vertexSwitch, uvOffset.x, uvOffset.y);
        glUniform2f(u.uv, uvScale.x, uvScale.y);
        TextureManager::Bind(texture);
        glUniform1i(u.tex, 0);
    }

    // The view callback gets no particle, so the loop points this at the current one before each
    // round of views.
    const RingParticle* drawn = nullptr;
    auto drawIn = [&](const Vector2& position, const Vector2& size, const Vector2& centre, const Matrix3& m) {
        // A view without width or height shows nothing, so no projection is built for it.
        if (size.x == 0.0f || size.y == 0.0f)
            return;
        float projection[16];
        SplitScreenViews::BuildProjection(m, position, size, centre, projection);
        if (gathering)
        {
            batch.AddQuad(projection, drawn->colour, uvScale, uvOffset, texture, GraphicsSystem::CurrentScissor());
            return;
        }
        glUniformMatrix4fv(u.projection, 1, GL_FALSE, projection);
        quad.Draw();
    };

    // Goes from the oldest particle to the newest.
    int index = readIndex;
    for (int i = 0; i < liveCount; ++i)
    {
        const RingParticle& p = ring[static_cast<std::size_t>(index)];
        index = (index + 1) % capacity;
        if (!p.alive)
            continue;
        drawn = &p;
        if (!gathering)
            glUniform4fv(u.colorSwitch, 1, p.colour);
        // Keeps the owner's present rotation and scale and replaces only the translation, so
        // turning or resizing the owner also changes particles already in flight.
        Matrix3 m = drawMatrix;
        m.m[0][2] = p.position.x;
        m.m[1][2] = p.position.y;
        graphics->views.ForEachWorldView(
            graphics->ActiveCameras().size(),
            [&](const Vector2& position, const Vector2& size, const Vector2& centre) { drawIn(position, size, centre, m); });
    }
}

void ParticleRenderer::DrawEntry()
{
    // Being switched off freezes the spray rather than clearing it: nothing ages, and it goes on
    // from the same state later.
    if (!active || owner == nullptr || !owner->IsActiveInHierarchy())
        return;
    const float dt = Time::scaledFrameTime;
    // The timer runs only while the ring has room, so it never passes the
    // rate by more than one frame's time.
    if (liveCount != TotalParticle && emissionTimer < emittionRate)
        emissionTimer += dt;
    // Picks up changes to the frame, facing or slicing made since the last draw.
    UpdateUVOffset();
    drawMatrix = owner->transform.GetRenderMatrix();

    // Track may widen the range to 360 for a still object. The set value is put back after
    // spawning, so neither the inspector nor the stored form sees the temporary one.
    const int range = TargetMotionRangeDegree;
    if (tracking)
        Track();
    // With emitting off, live particles still age and fade.
    if (emitting)
        EmitDue();
    TargetMotionRangeDegree = range;

    // Comes after spawning, so a new particle has moved by one frame when first drawn, and before
    // drawing, so expired ones are not shown.
    Step(dt);
    DrawParticles();
}

// ---- Stored form ----

void ParticleRenderer::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "layer", entry.layer);
    WriteXmlMatrix(document, parent, "TransformMat", drawMatrix);
    WriteStoredFields(pictureFields, *this, document, parent);
    const float interval[2] = {uvScale.x, uvScale.y};
    WriteXmlFloatArray(document, parent, "IntervalTex", interval, 2);
    const float current[2] = {uvOffset.x, uvOffset.y};
    WriteXmlFloatArray(document, parent, "CurrentTex", current, 2);
    WriteXmlFloatArray(document, parent, "ColorArray", colour1, 4);
    WriteXmlFloatArray(document, parent, "ColorArrayEnd", colour2, 4);
    WriteStoredFields(facingFields, *this, document, parent);
    WriteXmlIntArray(document, parent, "UVloc", frame, 2);
    WriteStoredFields(slicingFields, *this, document, parent);
    WriteStoredFields(sprayFields, *this, document, parent);
}

void ParticleRenderer::Deserialize(tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return;
    // The level file writes every component's "Active"; the component reads it.
    ReadXmlBool(element, "Active", active);
    // The inspector's copy must follow, or the panel would see a difference and put the old layer
    // back.
    if (ReadXmlInt(element, "layer", entry.layer))
        inspectorLayer = entry.layer;
    ReadXmlMatrix(element, "TransformMat", drawMatrix);
    ReadStoredFields(pictureFields, *this, element);
    float interval[2] = {uvScale.x, uvScale.y};
    // Lasts only when the path is empty; otherwise SetTexture below works the scale out again from
    // columns and rows.
    if (ReadXmlFloatArray(element, "IntervalTex", interval, 2))
        uvScale = {interval[0], interval[1]};
    float current[2] = {uvOffset.x, uvOffset.y};
    // Holds until the next active draw, which computes the offset from the frame and facing.
    if (ReadXmlFloatArray(element, "CurrentTex", current, 2))
        uvOffset = {current[0], current[1]};
    ReadXmlFloatArray(element, "ColorArray", colour1, 4);
    ReadXmlFloatArray(element, "ColorArrayEnd", colour2, 4);
    ReadStoredFields(facingFields, *this, element);
    ReadXmlIntArray(element, "UVloc", frame, 2);
    ReadStoredFields(slicingFields, *this, element);
    // A stored float that is not a finite number would reach every position
    // and colour; it is refused and the field keeps its value.
    ReadFiniteStoredFields(sprayFields, *this, element, [this](const StoredField<ParticleRenderer>& row) {
        // Only float rows yield a member pointer here; a row of another type logs nothing.
        if (const auto* field = std::get_if<float ParticleRenderer::*>(&row.field))
            DebugSystem::LogAndPrint("ParticleRenderer : \"" + OwnerName(owner) + "\" has a non-finite " + row.key +
                                     ", keeping " + std::to_string(this->**field));
    });
    // A negative range is kept, and said at each read that leaves one.
    if (TargetMotionRangeDegree < 0)
        DebugSystem::LogAndPrint("ParticleRenderer : \"" + OwnerName(owner) + "\" has a negative direction range of " +
                                 std::to_string(TargetMotionRangeDegree) + ", spreading over its size instead");

    // Follows the reading of the rate, so the first draw can emit without waiting.
    emissionTimer = emittionRate;
    // Sized rather than appended to: reading twice must not double the ring.
    ResizeRing();
    // Loading the picture switches the renderer on; one stored as off stays
    // off (an empty path leaves it off either way).
    const bool storedActive = active;
    // Has to come after the slicing and wrap fields are read. The path passed in is the member
    // itself, so assigning it inside changes nothing.
    SetTexture(mirrorRepeat, png, path, columns, rows);
    if (!path.empty())
        active = storedActive;
}

// ---- Editor panel ----

void ParticleRenderer::Inspect()
{
    ImGui::Checkbox("Emittor Active", &active);
    ImGui::Text("EmittorType");
    ImGui::SameLine();
    if (ImGui::Button(GetEmitterTypeName(EmitType).c_str()))
        ImGui::OpenPopup("ToggleEmittorType");
    if (ImGui::BeginPopup("ToggleEmittorType"))
    {
        // The position in this list is the type number handed to SetEmitterType and
        // GetEmitterTypeName, so the order must match their cases.
        static const char* const types[5] = {"None", "Linear", "Splash", "Circular", "Tracking"};
        for (int i = 0; i < 5; ++i)
            if (ImGui::Selectable(types[i]) && i != EmitType)
            {
                // Reached only for a different type, so choosing the current one again keeps
                // values tuned by hand.
                SetEmitterType(i);
                EmitType = i;
            }
        ImGui::EndPopup();
    }
    bool emittingCopy = emitting;
    if (ImGui::Checkbox("Emitting", &emittingCopy) && emittingCopy != emitting)
    {
        // Switching on fills the timer, so the next draw can emit at once.
        emitting = emittingCopy;
        if (emitting)
            emissionTimer = emittionRate;
    }
    ImGui::Checkbox("Tracking", &tracking);
    float slice[2] = {columns, rows};
    ImGui::InputFloat2("UV slice Emittor", slice, "%.2f");
    // Runs whether or not anything was typed. A refused 0 shows as 1 the next time the panel is
    // drawn.
    SetUVSlice(slice[0], slice[1]);
    if (ImGui::InputInt2("UV Frame Emittor", frame))
        UpdateUVOffset();
    ImGui::InputInt("Total Particles", &TotalParticle, 1, 100);
    // Brings a typed total into bounds before it is drawn with; a changed total clears the live
    // particles.
    ResizeRing();
    ImGui::InputInt("ParticlePerEmit", &ParticlePerEmit, 1, 100);
    float rate = emittionRate;
    if (ImGui::InputFloat("EmittorRate", &rate, 0.0f, 0.0f, "%f") && rate != emittionRate)
    {
        // A new rate starts the spray afresh: the ring is emptied and the next draw can emit.
        emittionRate = rate;
        ResetRing();
        emissionTimer = rate;
    }
    ImGui::Checkbox("rangeOfSpeed", &rangeOfSpeed);
    if (rangeOfSpeed)
    {
        // The same field as "Particle Speed" below; only the label changes with the mode.
        ImGui::InputFloat("Min Particle Speed", &particleSpeed);
        ImGui::InputFloat("Max Particle Speed", &maxParticleSpeed);
    }
    else
        ImGui::InputFloat("Particle Speed", &particleSpeed);
    // Step reads this at every draw, so a change also affects particles in flight, and a shorter
    // life can end several at once.
    ImGui::InputFloat("Particle Life", &totalLifeTime);
    ImGui::InputFloat("Target Degree", &TargetMotionDegree);
    ImGui::InputInt("Target Range", &TargetMotionRangeDegree, 1, 100);
    ImGui::InputInt("Layer", &inspectorLayer, 1, 100);
    if (inspectorLayer != entry.layer)
    {
        // The list is sorted again only when the layer really changes.
        entry.layer = inspectorLayer;
        if (GraphicsSystem* graphics = GraphicsSystem::Get())
            graphics->SortWorldList();
    }
    bool rewrap = false;
    if (ImGui::RadioButton("Mirror_Repeat", mirrorRepeat))
    {
        mirrorRepeat = true;
        rewrap = true;
    }
    ImGui::SameLine();
    if (ImGui::RadioButton("Mirror", !mirrorRepeat))
    {
        mirrorRepeat = false;
        rewrap = true;
    }
    // The image stays the same and only its wrapping differs. Null size pointers leave frameSize
    // at one cell instead of the whole image.
    if (rewrap)
        if (GraphicsSystem* graphics = GraphicsSystem::Get())
            texture = graphics->textureManager.LoadTexture(nullptr, nullptr, mirrorRepeat, png, path);
    if (ImGui::Button("Select Particle texture"))
        PanelPopups::Ask("selectParticleTexture");
    ImGui::Checkbox("Range of Color", &rangeColor);
    // Colours are picked at spawning, so an edit shows only on later particles.
    ImGui::ColorEdit4("color Range 1", colour1);
    if (rangeColor)
        ImGui::ColorEdit4("color Range 2", colour2);
}
