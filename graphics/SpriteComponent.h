#pragma once
#include "engine/Matrix3.h"
#include "engine/Vector2.h"
#include "graphics/SpriteQuad.h"
#include "graphics/TextureManager.h"

#include <string>
#include <vector>

namespace tinyxml2
{
class XMLDocument;
class XMLNode;
class XMLElement;
}

class GameObject;

// The drawing and animation machinery of a world sprite: a textured quad
// showing an image or one frame of a sprite sheet, tinted, facing right or
// mirrored (mirrored-repeat wrapping with an offset beyond 1), animated by
// named ranges of frames. The base of UIComponent and Background too.
//
// Columns, rows and frames per second below 1 are refused with a log line
// (the slicing stays 1, an animation at 0 fps does not advance). Stored frame
// numbers, slicings and rates beyond MaxSheetFrames are refused the same way
// (frames 0, slicing 1, rate 0), so none converts outside an int's range.
class SpriteComponent
{
public:
    SpriteComponent();
    virtual ~SpriteComponent();
    SpriteComponent(const SpriteComponent&) = delete;
    SpriteComponent& operator=(const SpriteComponent&) = delete;

    virtual void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* node);
    // Reads the stored fields, then loads the texture and, when asked, plays
    // the awake animation; reset first puts the drawing state back.
    virtual void Deserialize(tinyxml2::XMLElement* element, bool reset);
    // Frame, tint and UV back to their defaults and the default texture
    // "Data/Assets/White540.png"; the quad is created once and reused.
    virtual void InitGraphics();
    // Size scale; the owner's sprite scale becomes frame size * (x, y).
    virtual void SetSize(float x, float y);
    virtual void SortDrawList();

    // ---- Images and frames ----
    void SetUVSlice(float newColumns, float newRows);
    // Loads the image; the size scale is back to (1, 1) afterwards.
    void SetTexture(bool mirrored, bool withAlpha, const std::string& path, float newColumns, float newRows);
    // Shows a frame without touching the animation state.
    void SetFrame(int column, int row);
    // Takes a catalogue image with both wrap variants and its animations;
    // the catalogue's slicing wins over the arguments.
    void LoadAnimationSet(bool mirrored, bool withAlpha, const std::string& path, float newColumns, float newRows);
    // The editor's choice of a catalogue image (its slicing is not applied).
    void SetAnimationSet(const std::string& imageName);

    // ---- Animation ----
    void PlayRange(float startColumn, float startRow, float endColumn, float endRow);
    void PlayRangeOnce(float startColumn, float startRow, float endColumn, float endRow);
    // The first animation of exactly that name, looping; unknown names change nothing.
    void PlayAnimation(const std::string& animationName);
    // The first animation of that name, or null.
    const AnimationFrame* FindAnimation(const std::string& animationName) const;

    // One animation step of dt seconds (the draw passes the scaled frame
    // time); drops the excess time when it steps a frame.
    void AdvanceAnimation(float dt);
    // The UV offset of frame (column, row) by the facing rule.
    void UpdateUVOffset();

    // Draws into every player view (or the editor's views); nothing when
    // active is off or the owner is not active in its hierarchy.
    void Draw(bool active);

    // Point test against the matrix as last drawn, edges included.
    bool MatrixContains(float x, float y) const;

    // ---- Fields, in the order they are stored ----
    Matrix3 matrix;
    std::string texturePath = "Data/Assets/White540.png";
    Vector2 uvScale{1.0f, 1.0f};
    Vector2 uvOffset{0.0f, 0.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SpriteQuad quad;
    Texture* texture = nullptr;
    float columns = 1.0f;
    float rows = 1.0f;
    bool facingRight = true;
    bool playing = false;
    int currentColumn = 0;
    int currentRow = 0;
    int framesPerSecond = 24;
    float frameTimer = 0.0f;
    float range[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // start column, start row, end column, end row
    bool playOnce = false;
    std::string currentAnimation;
    bool alpha = true;
    bool mirrorRepeat = true;
    Vector2 textureSize{0.0f, 0.0f};
    Vector2 frameSize{0.0f, 0.0f};
    Vector2 sizeScale{1.0f, 1.0f};
    GameObject* owner = nullptr;
    bool playOnAwake = false;
    char awakeAnimation[256] = "Animation Awake Name";
    std::vector<AnimationFrame> animations;
    TextureLibraryEntry* libraryEntry = nullptr;

protected:
    // Sets the tint, UV and texture uniforms of shader 0 for this sprite.
    void SetSpriteUniforms() const;
    // Sets "projection" for a view mapping and draws the quad once.
    void DrawMapped(const Vector2& position, const Vector2& size, const Vector2& centre) const;
    // Clamps slicing below 1 (or above MaxSheetFrames) to 1 with a log line naming the source.
    static float ValidSlicing(float value, const char* what, const std::string& source);
    // Counts dt and, once a frame is due, moves to the next frame of the
    // range: at its end back to its start, or held on the last frame when
    // allowOnce and playing once. A column past the sheet's moves to the next
    // row, at the range's end too only when rowAfterRangeEnd. False while no
    // frame is due; the caller then sets the UV offset and restarts the timer.
    bool StepFrame(float dt, bool allowOnce, bool rowAfterRangeEnd);

public:
    // More columns, rows or frames per second than any sheet an image can hold.
    static constexpr int MaxSheetFrames = 65536;
    // An animation's frames and speed within [0, MaxSheetFrames], each bad one
    // at 0 with a log line naming the object and the key (keyBase + index):
    // keyBases are the stored names of start column, start row, end column,
    // end row and speed.
    static void CheckStoredFrames(AnimationFrame& animation, const char* reader, const std::string& object,
                                  const char* const keyBases[5], int index);

public:
    // Shared part of the inspectors: the animation list and its buttons.
    void InspectAnimations(const char* const labels[7], const char* addLabel);

    // The widget labels of one renderer's panel; the world and the UI
    // renderer keep their own so both panels can stand in one window.
    struct InspectLabels
    {
        const char* layer;
        const char* playWhenAwake;
        const char* awakeName;
        const char* selectTexture;
        const char* stopAnimation;
        const char* const* animationRows; // seven labels
        const char* addAnimation;
        const char* colour;
    };
    // Shared tail of the renderer panels: layer (re-sorting the draw list when
    // it changes), facing, wrap variant, play-on-awake, the texture picker,
    // the animation list and the tint.
    void InspectSheet(int& layer, int& layerEdit, const InspectLabels& labels);
};
