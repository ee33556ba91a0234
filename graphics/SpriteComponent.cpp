/*
 * Shows one frame of a sprite sheet on a quad, steps it through a range of frames, and stores,
 * restores and edits that state. Setting an image or a slicing fixes frameSize and uvScale;
 * playing a range sets the current frame, StepFrame moves it, and UpdateUVOffset turns it into the
 * offset used for drawing. Code that changes the frame or the facing must therefore refresh
 * uvOffset too. Draw advances the animation once, takes the owner's matrix, sets the uniforms and
 * then draws each view. Deserialize reads the fields before it loads the stored image and starts
 * the awake animation, as both depend on them.
 */
#include "graphics/SpriteComponent.h"

#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PanelPopups.h"
#include "graphics/TextureManager.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/StoredNumbers.h"
#include "scene/XmlValues.h"

#include <GL/glew.h>
#include <imgui.h>

#include <cmath>
#include <cstring>

namespace
{
const char* const defaultTexture = "Data/Assets/White540.png";

// More animations than any sheet has frames (the asset tool cuts a sheet at
// 256 cells); a file asking for more is damaged. Each is looked up by name
// among the element's children, so the cut also bounds the read's time.
const int maxStoredAnimations = 256;

// Builds the numbered key of one list entry: "AniEndX" with index 2 gives "AniEndX2". Writer and
// reader both go through here, so their keys agree.
std::string Indexed(const char* base, int index) { return std::string(base) + std::to_string(index); }

// Log messages can be needed before the sprite is attached to an object, so a null owner gets a
// placeholder text.
std::string OwnerName(const GameObject* owner) { return owner != nullptr ? owner->name : std::string("(no object)"); }

// The stored fields the tables carry, in their stored order among the ones
// kept by hand: the matrix and the arrays, whose forms the tables do not
// have; the path and the frame rate, whose reads refuse what would load or
// step nothing; the awake animation's name, a buffer stored as text; and
// the animations, a list. The slicing is checked once read. The inspector
// draws the sheet as a whole, so it walks none of them.
const StoredField<SpriteComponent> playFields[] = {
    {"RightFrame", nullptr, &SpriteComponent::facingRight},
    {"Animation", nullptr, &SpriteComponent::playing},
};
// The keys differ from the members they hold: "frameCount" carries the seconds gathered in
// frameTimer, and "png" the alpha flag. Serialize and Deserialize walk the same table, so a key
// changed here changes for both.
const StoredField<SpriteComponent> sheetFields[] = {
    {"frameCount", nullptr, &SpriteComponent::frameTimer},
    {"UVdimension0", nullptr, &SpriteComponent::columns},
    {"UVdimension1", nullptr, &SpriteComponent::rows},
    {"png", nullptr, &SpriteComponent::alpha},
    {"mirrorRepeat", nullptr, &SpriteComponent::mirrorRepeat},
};
const StoredField<SpriteComponent> awakeFields[] = {
    {"AwakeBool", nullptr, &SpriteComponent::playOnAwake},
};
}

// ---- Construction ----

SpriteComponent::SpriteComponent() { SpriteComponent::InitGraphics(); }

// Only the quad is released here. The texture and the catalogue entry were obtained from the
// texture manager, and this class merely points at them.
SpriteComponent::~SpriteComponent() { quad.Destroy(); }

void SpriteComponent::InitGraphics()
{
    // Only the drawing state goes back to its defaults. The slicing, the playing flag, the range
    // and the animation list keep their values, and so does texturePath, even though the default
    // image is loaded below.
    uvOffset = {0.0f, 0.0f};
    colour[0] = colour[1] = colour[2] = colour[3] = 1.0f;
    uvScale = {1.0f, 1.0f};
    currentColumn = 0;
    currentRow = 0;
    // Created once: reloading a sprite from a file must not leak a quad each time.
    quad.Create();
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        texture = graphics->textureManager.LoadTexture(&frameSize.x, &frameSize.y, true, true, defaultTexture);
}

float SpriteComponent::ValidSlicing(float value, const char* what, const std::string& source)
{
    // Written as an accepted range so that NaN, which fails both comparisons, is refused as well.
    // The result is used as a divisor, so 0 or 0.5 becomes 1, while 4 passes unchanged.
    if (value >= 1.0f && value <= static_cast<float>(MaxSheetFrames))
        return value;
    DebugSystem::LogAndPrint("SpriteComponent : " + std::string(what) + " of " + std::to_string(value) + " for \"" +
                             source + "\" refused, using 1");
    return 1.0f;
}

void SpriteComponent::CheckStoredFrames(AnimationFrame& animation, const char* reader, const std::string& object,
                                        const char* const keyBases[5], int index)
{
    const StoredNumberSource source{reader, object};
    // The order here must match keyBases, because the same k picks the value and the key named in
    // the log. With index 3, a start column of -2 becomes 0 and is reported under "AniStartX3".
    float* const fields[5] = {&animation.startColumn, &animation.startRow, &animation.endColumn, &animation.endRow,
                              &animation.speed};
    const float largest = static_cast<float>(MaxSheetFrames);
    for (int k = 0; k < 5; ++k)
        *fields[k] = CheckStoredWhole(*fields[k], 0.0f, largest, 0.0f, source, Indexed(keyBases[k], index));
}

// ---- Images and frames ----

void SpriteComponent::SetUVSlice(float newColumns, float newRows)
{
    newColumns = ValidSlicing(newColumns, "columns", texturePath);
    newRows = ValidSlicing(newRows, "rows", texturePath);
    // A 256 x 128 image cut into 4 columns and 2 rows gives frames of 64 x 64 and a uvScale of
    // (0.25, 0.5). textureSize must already hold the size of the whole image.
    frameSize = {textureSize.x / newColumns, textureSize.y / newRows};
    uvScale = {1.0f / newColumns, 1.0f / newRows};
    columns = newColumns;
    rows = newRows;
    // The frame size has changed, so the owner's sprite scale is worked out again with the size
    // scale already in force.
    SetSize(sizeScale.x, sizeScale.y);
}

void SpriteComponent::SetSize(float x, float y)
{
    // Kept even without an owner, so that a later SetUVSlice can apply the same scale to a new
    // frame size.
    sizeScale = {x, y};
    if (owner != nullptr)
        owner->transform.spriteScale = {frameSize.x * x, frameSize.y * y};
}

void SpriteComponent::SortDrawList()
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->SortWorldList();
}

void SpriteComponent::SetTexture(bool mirrored, bool withAlpha, const std::string& path, float newColumns,
                                 float newRows)
{
    // Leaves before any field changes, so the old image, slicing and size scale stay consistent
    // with each other.
    if (path.empty())
    {
        // Nothing to load: keep showing what was there.
        DebugSystem::LogAndPrint("SpriteComponent::SetTexture : no image path on \"" + OwnerName(owner) +
                                 "\", keeping \"" + texturePath + "\"");
        return;
    }
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    texturePath = path;
    texture = graphics->textureManager.LoadTexture(&frameSize.x, &frameSize.y, mirrored, withAlpha, path);
    // LoadTexture has just written the size of the whole image into frameSize. It is saved here
    // because SetUVSlice overwrites frameSize with the size of a single frame.
    textureSize = frameSize;
    // Must come before SetUVSlice, which applies the stored size scale again; in the other order
    // the frame would first be sized with the previous image's scale.
    SetSize(1.0f, 1.0f);
    SetUVSlice(newColumns, newRows);
    alpha = withAlpha;
    mirrorRepeat = mirrored;
}

void SpriteComponent::UpdateUVOffset()
{
    // Facing left moves the offset into the second, mirrored repeat of the texture. With 4
    // columns, column 0 gives 2 - 0.25 = 1.75; the span from 1.75 to 2 mirrors back to 0.25 to 0,
    // which is the same frame flipped.
    uvOffset.x = facingRight ? static_cast<float>(currentColumn) * uvScale.x
                             : 2.0f - static_cast<float>(currentColumn + 1) * uvScale.x;
    uvOffset.y = static_cast<float>(currentRow) * uvScale.y;
}

void SpriteComponent::SetFrame(int column, int row)
{
    currentColumn = column;
    currentRow = row;
    UpdateUVOffset();
}

void SpriteComponent::LoadAnimationSet(bool mirrored, bool withAlpha, const std::string& path, float newColumns,
                                       float newRows)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    const std::string imageName = TextureManager::ImageNameFromPath(path);
    TextureLibraryEntry& entry = graphics->textureManager.GetLibraryEntry(imageName);
    entry.alpha = withAlpha;
    // The opposite wrap variant is loaded first and the requested one second, so the sprite ends
    // up showing the requested one. For mirrored = true, the first pass fills plainTexture and the
    // second mirroredTexture.
    SetTexture(!mirrored, withAlpha, path, newColumns, newRows);
    (mirrored ? entry.plainTexture : entry.mirroredTexture) = texture;
    SetTexture(mirrored, withAlpha, path, newColumns, newRows);
    (mirrored ? entry.mirroredTexture : entry.plainTexture) = texture;
    entry.path = path;
    // This is a plain pointer to the manager's entry, which has to stay in place for as long as
    // the sprite refers to it. The animations below are held in the sprite's own list instead.
    libraryEntry = &entry;
    animations = graphics->textureManager.CopyAnimationFrames(imageName);
    // Comes last because both SetTexture calls applied the slicing passed by the caller, which the
    // entry's own slicing replaces.
    SetUVSlice(entry.columns, entry.rows);
}

void SpriteComponent::SetAnimationSet(const std::string& imageName)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    TextureLibraryEntry& entry = graphics->textureManager.GetLibraryEntry(imageName);
    graphics->textureManager.LoadEntryTextures(entry);
    libraryEntry = &entry;
    // A slicing of 1 by 1 shows the whole image as a single frame.
    SetTexture(true, entry.alpha, entry.path, 1.0f, 1.0f);
    animations = graphics->textureManager.CopyAnimationFrames(imageName);
}

// ---- Animation ----

void SpriteComponent::PlayRange(float startColumn, float startRow, float endColumn, float endRow)
{
    // The start frame is shown at once, offset included, rather than after the first step. The
    // range itself stays in floats and is converted again whenever StepFrame compares against it.
    currentColumn = WholeToInt(startColumn);
    currentRow = WholeToInt(startRow);
    UpdateUVOffset();
    range[0] = startColumn;
    range[1] = startRow;
    range[2] = endColumn;
    range[3] = endRow;
    playing = true;
}

void SpriteComponent::PlayRangeOnce(float startColumn, float startRow, float endColumn, float endRow)
{
    // StepFrame clears this flag when the range ends, so it holds for a single run.
    playOnce = true;
    PlayRange(startColumn, startRow, endColumn, endRow);
}

// With duplicate names the earliest entry wins. The pointer leads into the animations vector, so
// adding or erasing an entry, or taking another set, can leave it dangling; use it at once and
// don't keep it.
const AnimationFrame* SpriteComponent::FindAnimation(const std::string& animationName) const
{
    for (const AnimationFrame& animation : animations)
        if (animation.name == animationName)
            return &animation;
    return nullptr;
}

void SpriteComponent::PlayAnimation(const std::string& animationName)
{
    const AnimationFrame* animation = FindAnimation(animationName);
    if (animation == nullptr)
        return;
    PlayRange(animation->startColumn, animation->startRow, animation->endColumn, animation->endRow);
    // Set from the animation each time, so the rate of the previous animation doesn't carry over.
    // A rate of 0 is accepted and logged below, and StepFrame then never moves the frame.
    framesPerSecond = WholeToInt(animation->speed);
    currentAnimation = animationName;
    if (framesPerSecond < 1)
        DebugSystem::LogAndPrint("SpriteComponent::PlayAnimation : \"" + animationName + "\" of \"" + texturePath +
                                 "\" has " + std::to_string(animation->speed) +
                                 " frames per second; it stays on its first frame");
}

void SpriteComponent::AdvanceAnimation(float dt)
{
    // StepFrame changes only the frame numbers, so the offset and the timer are brought up to date
    // here, and only when a frame was due.
    if (!StepFrame(dt, true, true))
        return;
    UpdateUVOffset();
    frameTimer = 0.0f;
}

bool SpriteComponent::StepFrame(float dt, bool allowOnce, bool rowAfterRangeEnd)
{
    // At most one frame is stepped per call, however large dt is. At 24 frames per second a step
    // is due after about 0.0417 s, so calls of 0.016 s step on the third, at 0.048 s.
    frameTimer += dt;
    // A rate below 1 never steps: the data asked for no motion, not a division by zero.
    if (framesPerSecond < 1 || frameTimer < 1.0f / static_cast<float>(framesPerSecond))
        return false;
    // A frame beyond any sheet (set by code, or a range whose end is never
    // met) starts the range again instead of counting on to the largest int.
    if (currentColumn >= MaxSheetFrames || currentRow >= MaxSheetFrames)
    {
        currentColumn = WholeToInt(range[0]);
        currentRow = WholeToInt(range[1]);
    }
    else
        ++currentColumn;
    // Tested before the row wrap below. With 4 columns and an end of (3, 0), the column has just
    // become 4 in row 0; wrapping first would give (0, 1), and the end would be missed. The row
    // must match too, so that a range over several rows runs through the full width of the earlier
    // ones.
    const bool rangeEnded = currentColumn > WholeToInt(range[2]) && currentRow == WholeToInt(range[3]);
    if (rangeEnded)
    {
        if (allowOnce && playOnce)
        {
            // The increment went one past the end, so the last frame is put back and stays visible
            // after playing stops.
            currentColumn = WholeToInt(range[2]);
            currentRow = WholeToInt(range[3]);
            playing = false;
            playOnce = false;
        }
        else
        {
            currentColumn = WholeToInt(range[0]);
            currentRow = WholeToInt(range[1]);
        }
    }
    // For a range from (0, 0) to (1, 1) on 4 columns, column 4 in row 0 is not the end and becomes
    // (0, 1). The test is for equality, so a column already beyond the sheet's width does not
    // wrap; the range end or the limit above has to catch it.
    if ((rowAfterRangeEnd || !rangeEnded) && currentColumn == WholeToInt(columns))
    {
        ++currentRow;
        currentColumn = 0;
    }
    return true;
}

// ---- Drawing ----

void SpriteComponent::SetSpriteUniforms() const
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    const Shader* shader = graphics != nullptr ? graphics->MainShader() : nullptr;
    // Gathered quads carry their own tint, frame and texture.
    if (shader == nullptr || graphics->Batch().Gathering())
        return;
    // glUniform calls act on the program in use, so the main shader must be current already. These
    // values are the same for every view, which is why Draw sets them once before its loop.
    const Shader::Uniforms& u = shader->MainUniforms();
    glUniform4fv(u.colorSwitch, 1, colour);
    glUniform2f(u.vertexSwitch, uvOffset.x, uvOffset.y);
    glUniform2f(u.uv, uvScale.x, uvScale.y);
    TextureManager::Bind(texture);
    glUniform1i(u.tex, 0);
}

void SpriteComponent::DrawMapped(const Vector2& position, const Vector2& size, const Vector2& centre) const
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    const Shader* shader = graphics != nullptr ? graphics->MainShader() : nullptr;
    // A view without width or height shows nothing, so it is skipped before a projection is built
    // for it.
    if (shader == nullptr || size.x == 0.0f || size.y == 0.0f)
        return;
    float projection[16];
    SplitScreenViews::BuildProjection(matrix, position, size, centre, projection);
    if (graphics->Batch().Gathering())
    {
        // Nothing is drawn at this point, so the quad takes its tint, frame, texture and the
        // current scissor along with it. The direct path below relies on SetSpriteUniforms having
        // run instead.
        graphics->Batch().AddQuad(projection, colour, uvScale, uvOffset, texture, GraphicsSystem::CurrentScissor());
        return;
    }
    glUniformMatrix4fv(shader->MainUniforms().projection, 1, GL_FALSE, projection);
    quad.Draw();
}

void SpriteComponent::Draw(bool active)
{
    // An inactive sprite leaves before the animation and the matrix are touched: its animation
    // pauses, and MatrixContains goes on testing the place where it was last drawn.
    if (!active || owner == nullptr || !owner->IsActiveInHierarchy())
        return;
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    // Taken before advancing, so when a play-once range ends in this draw, currentAnimation still
    // holds its name until the next draw clears it.
    const bool wasPlaying = playing;
    if (playing)
        AdvanceAnimation(Time::scaledFrameTime);
    if (!wasPlaying)
        currentAnimation.clear();
    matrix = owner->transform.GetRenderMatrix();
    SetSpriteUniforms();

    // The animation has already advanced by now, so the number of views does not affect its speed.
    graphics->views.ForEachWorldView(graphics->ActiveCameras().size(),
                                     [this](const Vector2& position, const Vector2& size, const Vector2& centre) {
                                         DrawMapped(position, size, centre);
                                     });
}

bool SpriteComponent::MatrixContains(float x, float y) const
{
    // The scale on the diagonal is negative for a flipped sprite, hence the absolute value. A
    // width of -40 centred on 100 covers x from 80 to 120. The off-diagonal terms are not used, so
    // the box stays aligned to the axes.
    const float halfWidth = std::fabs(matrix.m[0][0]) * 0.5f;
    const float halfHeight = std::fabs(matrix.m[1][1]) * 0.5f;
    return matrix.m[0][2] - halfWidth <= x && x <= matrix.m[0][2] + halfWidth && matrix.m[1][2] - halfHeight <= y &&
           y <= matrix.m[1][2] + halfHeight;
}

// ---- Stored form ----

void SpriteComponent::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* node)
{
    WriteXmlMatrix(document, node, "TransformMat", matrix);
    WriteXmlElement(document, node, "Path", texturePath);
    const float interval[2] = {uvScale.x, uvScale.y};
    WriteXmlFloatArray(document, node, "IntervalTex", interval, 2);
    const float current[2] = {uvOffset.x, uvOffset.y};
    WriteXmlFloatArray(document, node, "CurrentTex", current, 2);
    WriteXmlFloatArray(document, node, "ColorArray", colour, 4);
    WriteStoredFields(playFields, *this, document, node);
    const int location[2] = {currentColumn, currentRow};
    WriteXmlIntArray(document, node, "UVloc", location, 2);
    WriteXmlElement(document, node, "framesPerSecond", framesPerSecond);
    WriteStoredFields(sheetFields, *this, document, node);
    // Written ahead of the list because Deserialize needs the count to know how many numbered keys
    // to ask for. The range being played, playOnce and currentAnimation are not stored.
    WriteXmlElement(document, node, "AnimationSize", static_cast<int>(animations.size()));
    WriteStoredFields(awakeFields, *this, document, node);
    WriteXmlElement(document, node, "AwakeName", std::string(awakeAnimation));
    for (std::size_t i = 0; i < animations.size(); ++i)
    {
        const int index = static_cast<int>(i);
        const AnimationFrame& animation = animations[i];
        WriteXmlElement(document, node, Indexed("strName", index).c_str(), animation.name);
        WriteXmlElement(document, node, Indexed("AniStartX", index).c_str(), animation.startColumn);
        WriteXmlElement(document, node, Indexed("AniStartY", index).c_str(), animation.startRow);
        WriteXmlElement(document, node, Indexed("AniEndX", index).c_str(), animation.endColumn);
        WriteXmlElement(document, node, Indexed("AniEndY", index).c_str(), animation.endRow);
        WriteXmlElement(document, node, Indexed("AniSpeed", index).c_str(), animation.speed);
    }
}

void SpriteComponent::Deserialize(tinyxml2::XMLElement* element, bool reset)
{
    if (reset)
        InitGraphics();
    if (element == nullptr)
        return;
    ReadXmlMatrix(element, "TransformMat", matrix);
    // A missing or empty path would load nothing: the sprite keeps its image.
    std::string path;
    ReadXmlText(element, "Path", path);
    if (path.empty())
        DebugSystem::LogAndPrint("SpriteComponent::Deserialize : no \"Path\" on \"" + OwnerName(owner) +
                                 "\", keeping \"" + texturePath + "\"");
    else
        texturePath = path;
    // Starts from the current values and is copied back only when the read succeeds, so a failed
    // read leaves the scale as it was. The offset below follows the same pattern.
    float pair[2] = {uvScale.x, uvScale.y};
    if (ReadXmlFloatArray(element, "IntervalTex", pair, 2))
        uvScale = {pair[0], pair[1]};
    pair[0] = uvOffset.x;
    pair[1] = uvOffset.y;
    if (ReadXmlFloatArray(element, "CurrentTex", pair, 2))
        uvOffset = {pair[0], pair[1]};
    ReadXmlFloatArray(element, "ColorArray", colour, 4);
    ReadStoredFields(playFields, *this, element);
    int location[2] = {currentColumn, currentRow};
    if (ReadXmlIntArray(element, "UVloc", location, 2))
    {
        // A frame at the largest int would overflow on its next step.
        const StoredNumberSource source{"SpriteComponent::Deserialize", OwnerName(owner)};
        currentColumn = CheckStoredInt(location[0], 0, MaxSheetFrames, 0, source, "UVloc elem0");
        currentRow = CheckStoredInt(location[1], 0, MaxSheetFrames, 0, source, "UVloc elem1");
    }
    // Read into a local first, so a refused rate never reaches the member: a stored 0 with 24 in
    // force leaves 24.
    int fps = framesPerSecond;
    if (ReadXmlInt(element, "framesPerSecond", fps))
    {
        if (fps >= 1 && fps <= MaxSheetFrames)
            framesPerSecond = fps;
        else
            DebugSystem::LogAndPrint("SpriteComponent::Deserialize : framesPerSecond " + std::to_string(fps) +
                                     " on \"" + OwnerName(owner) + "\" refused, keeping " +
                                     std::to_string(framesPerSecond));
    }
    ReadStoredFields(sheetFields, *this, element);
    // The table read puts raw numbers into the members, so they are checked right after it, with
    // the object named in the log. Later code divides by them and compares columns with the
    // current column.
    columns = ValidSlicing(columns, "UVdimension0", OwnerName(owner));
    rows = ValidSlicing(rows, "UVdimension1", OwnerName(owner));
    int count = 0;
    ReadXmlInt(element, "AnimationSize", count);
    ReadStoredFields(awakeFields, *this, element);
    // Emptied first so that an earlier name cannot remain if the read stores nothing.
    awakeAnimation[0] = '\0';
    ReadXmlText(element, "AwakeName", awakeAnimation, sizeof(awakeAnimation));

    // Only the upper side needs a cut: a count of 300 becomes 256, while a missing or negative one
    // simply gives no pass through the loop.
    if (count > maxStoredAnimations)
    {
        DebugSystem::LogAndPrint("SpriteComponent::Deserialize : AnimationSize " + std::to_string(count) + " of \"" +
                                 texturePath + "\" cut to " + std::to_string(maxStoredAnimations));
        count = maxStoredAnimations;
    }
    for (int i = 0; i < count; ++i)
    {
        AnimationFrame animation;
        ReadXmlText(element, Indexed("strName", i).c_str(), animation.name);
        // The buffer is the copy the inspector edits. strncpy adds no terminator when the name
        // fills the space, so the last byte is set by hand.
        std::strncpy(animation.nameBuffer, animation.name.c_str(), sizeof(animation.nameBuffer) - 1);
        animation.nameBuffer[sizeof(animation.nameBuffer) - 1] = '\0';
        ReadXmlFloat(element, Indexed("AniStartX", i).c_str(), animation.startColumn);
        ReadXmlFloat(element, Indexed("AniStartY", i).c_str(), animation.startRow);
        ReadXmlFloat(element, Indexed("AniEndX", i).c_str(), animation.endColumn);
        ReadXmlFloat(element, Indexed("AniEndY", i).c_str(), animation.endRow);
        ReadXmlFloat(element, Indexed("AniSpeed", i).c_str(), animation.speed);
        static const char* const keyBases[5] = {"AniStartX", "AniStartY", "AniEndX", "AniEndY", "AniSpeed"};
        CheckStoredFrames(animation, "SpriteComponent::Deserialize", OwnerName(owner), keyBases, i);
        animations.push_back(animation);
    }

    // Runs after all fields are read, because it needs the path, both flags and the slicing. It
    // works out uvScale again from columns and rows, replacing the stored interval, and sets the
    // size scale to (1, 1); the stored uvOffset stays.
    SetTexture(mirrorRepeat, alpha, texturePath, columns, rows);
    // Needs the animations read above, as it looks the name up among them. If the name is unknown,
    // the stored frame and playing flag stay as read.
    if (playOnAwake)
        PlayAnimation(awakeAnimation);
}

// ---- Editor ----

void SpriteComponent::InspectAnimations(const char* const labels[7], const char* addLabel)
{
    for (std::size_t i = 0; i < animations.size(); ++i)
    {
        AnimationFrame& animation = animations[i];
        // ImGui tells widgets apart by their label, so the row number is added to keep the rows
        // independent.
        const std::string k = std::to_string(i);
        ImGui::Text(" ");
        ImGui::Text("- - - - - - - - - - - - - - - - - -");
        ImGui::Text(" ");
        ImGui::InputText((labels[0] + k).c_str(), animation.nameBuffer, sizeof(animation.nameBuffer));
        // Copied back on each pass, edited or not. A rename therefore works for FindAnimation at
        // once, and a name longer than the buffer is cut as soon as the panel shows it.
        animation.name = animation.nameBuffer;
        int start[2] = {WholeToInt(animation.startColumn), WholeToInt(animation.startRow)};
        // The ints are written back only after an edit, so just showing the row does not change
        // the stored floats.
        if (ImGui::InputInt2((labels[1] + k).c_str(), start))
        {
            animation.startColumn = static_cast<float>(start[0]);
            animation.startRow = static_cast<float>(start[1]);
        }
        int end[2] = {WholeToInt(animation.endColumn), WholeToInt(animation.endRow)};
        if (ImGui::InputInt2((labels[2] + k).c_str(), end))
        {
            animation.endColumn = static_cast<float>(end[0]);
            animation.endRow = static_cast<float>(end[1]);
        }
        ImGui::InputFloat((labels[3] + k).c_str(), &animation.speed, 0.0f, 0.0f, "%f");
        if (ImGui::Button((labels[4] + k).c_str()))
        {
            // Plays the row's own range instead of looking up its name, so rows with equal or
            // blank names can still be tried out. currentAnimation is not changed by this.
            framesPerSecond = WholeToInt(animation.speed);
            PlayRange(animation.startColumn, animation.startRow, animation.endColumn, animation.endRow);
        }
        ImGui::SameLine();
        if (ImGui::Button((labels[5] + k).c_str()))
        {
            framesPerSecond = WholeToInt(animation.speed);
            PlayRangeOnce(animation.startColumn, animation.startRow, animation.endColumn, animation.endRow);
        }
        if (ImGui::Button((labels[6] + k).c_str()))
        {
            animations.erase(animations.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase invalidates the reference and shifts the later rows, so the loop stops;
            // those rows return on the next pass.
            break;
        }
    }
    if (ImGui::Button(addLabel))
        animations.emplace_back();
}

void SpriteComponent::InspectSheet(int& layer, int& layerEdit, const InspectLabels& labels)
{
    ImGui::InputInt(labels.layer, &layerEdit, 1, 100);
    // Compares the two values instead of using the widget's result, so the list is sorted only
    // when the layer really differs.
    if (layerEdit != layer)
    {
        layer = layerEdit;
        SortDrawList();
    }
    // The offset depends on the facing, and a stopped sprite has no animation step that would
    // refresh it.
    if (ImGui::Checkbox("Facing Right", &facingRight))
        UpdateUVOffset();
    // The button comes first in the condition so that it is drawn even without a catalogue entry.
    // Switching swaps in a texture that is already loaded; with no such variant, a click changes
    // nothing.
    if (ImGui::RadioButton("mirror_repeat", mirrorRepeat) && libraryEntry != nullptr &&
        libraryEntry->mirroredTexture != nullptr)
    {
        texture = libraryEntry->mirroredTexture;
        mirrorRepeat = true;
    }
    ImGui::SameLine();
    if (ImGui::RadioButton("mirror", !mirrorRepeat) && libraryEntry != nullptr && libraryEntry->plainTexture != nullptr)
    {
        texture = libraryEntry->plainTexture;
        mirrorRepeat = false;
    }
    ImGui::Text("Play when Awake");
    ImGui::SameLine();
    ImGui::Checkbox(labels.playWhenAwake, &playOnAwake);
    ImGui::SameLine();
    ImGui::InputText(labels.awakeName, awakeAnimation, sizeof(awakeAnimation));
    if (ImGui::Button(labels.selectTexture))
        PanelPopups::Ask("selectTexture", this);
    // The frame on show stays, and the next draw of the active sprite clears currentAnimation.
    if (ImGui::Button(labels.stopAnimation))
        playing = false;
    InspectAnimations(labels.animationRows, labels.addAnimation);
    ImGui::ColorEdit4(labels.colour, colour);
}
