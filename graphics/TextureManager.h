#pragma once
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

// One texture slot. The pointer handed out by TextureManager stays valid for
// the whole run.
struct Texture
{
    unsigned name = 0; // the OpenGL texture name, shared by the wrap variants
    // The sampler object of this slot's wrap mode, bound with the texture
    // (Bind); 0 samples with the texture's own settings.
    unsigned sampler = 0;
    float width = 0.0f;
    float height = 0.0f;
    // Every texel's alpha is 1 (no alpha channel, or all alpha bytes 255).
    bool opaque = false;
    // Every texel is the same, texel (alpha 255 without an alpha channel):
    // sampled anywhere, through either filter or wrap, it gives that colour.
    bool uniform = false;
    unsigned char texel[4] = {0, 0, 0, 0};
};

// One named range of sprite-sheet frames. Columns and rows count from 0, rows
// from the top of the image.
struct AnimationFrame
{
    char nameBuffer[255] = "AnimationFrame"; // editable copy for the editor's text field
    std::string name;                        // what scripts play
    float startColumn = 0.0f;
    float startRow = 0.0f;
    float endColumn = 0.0f;
    float endRow = 0.0f;
    float speed = 0.0f; // frames per second while the animation plays
};

// One catalogue image with its two wrap variants and its slicing.
struct TextureLibraryEntry
{
    Texture* mirroredTexture = nullptr; // loaded with mirrored-repeat wrapping
    Texture* plainTexture = nullptr;    // loaded with repeat wrapping
    float columns = 1.0f;
    float rows = 1.0f;
    std::string path;
    bool alpha = false;
};

// The texture cache: each (path, alpha) picture is decoded and uploaded once
// per run, and each (path, mirrored, alpha) combination is a slot that draws
// that one texture through the sampler object of its wrap mode; and the
// catalogue's animations and entries by image name. Construction makes no GL
// call; loading needs the current GL context.
class TextureManager
{
public:
    TextureManager();
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // The cached texture of the combination, loading it first when needed;
    // writes the image size to width and height (either may be null). An
    // image that cannot be read gives the placeholder (a magenta and black
    // checkerboard), logged once under its key: never null.
    Texture* LoadTexture(float* width, float* height, bool mirrored, bool alpha, const std::string& path);

    // The stored list itself; an unknown name gets an empty list first.
    std::vector<AnimationFrame>& GetAnimationFrames(const std::string& imageName);
    // A copy of the stored list; an unknown name gets an empty list first.
    std::vector<AnimationFrame> CopyAnimationFrames(const std::string& imageName);
    // The catalogue entry; an unknown name gets one with the initial values.
    TextureLibraryEntry& GetLibraryEntry(const std::string& imageName);
    // Decodes an entry's two wrap variants if it has a path and they are not
    // loaded yet: the catalogue read at start only names its pictures, and
    // a picture is decoded when something first takes it from the entry.
    void LoadEntryTextures(TextureLibraryEntry& entry);
    // Drops the catalogue entry (its animations and loaded textures stay).
    void EraseLibraryEntry(const std::string& imageName);

    const std::map<std::string, TextureLibraryEntry>& GetLibrary() const { return library; }
    const std::map<std::string, std::vector<AnimationFrame>>& GetAllAnimationFrames() const { return animationFrames; }
    // Slots taken so far (one per distinct combination).
    std::size_t SlotCount() const { return slots.size(); }
    // The uploaded combinations by cache key (benchmarks and tests); the two
    // wrap variants of a picture share one texture name.
    const std::map<std::string, Texture*>& CachedTextures() const { return cache; }

    // Binds texture (null binds none) with its sampler to texture unit 0.
    static void Bind(const Texture* texture);
    // Binds a texture name of another part (glyphs, the editor's GUI) to unit
    // 0 with no sampler, so it samples with its own settings.
    static void BindUnsampled(unsigned name);

    // Deletes every GL texture and the samplers; the context must be
    // current. Pointers handed out stay readable, their names 0.
    void ReleaseTextures();

    // The cache key of a combination: path + mirrored (0/1) + alpha (0/1).
    static std::string MakeKey(const std::string& path, bool mirrored, bool alpha);
    // The part of a path after its last '/' or '\\'.
    static std::string ImageNameFromPath(const std::string& path);

    // Size of the placeholder picture in pixels.
    static constexpr int placeholderSize = 64;
    // The largest image the loader decodes: a header's size is checked before
    // any pixel is, since a few bytes can claim a picture of gigabytes.
    // Larger ones show the placeholder.
    static constexpr int maxImageSide = 8192;
    static constexpr long long maxImagePixels = 4096LL * 4096LL;

private:
    // Names are generated when a slot is first loaded, so the names other
    // parts generate (glyphs, the editor) never collide with a slot.
    std::deque<Texture> slots;
    std::map<std::string, Texture*> cache;
    // The first slot uploaded of each (path, alpha) picture, by MakeKey with
    // mirrored false: the other wrap variant takes its name.
    std::map<std::string, const Texture*> uploads;
    unsigned repeatSampler = 0;
    unsigned mirroredSampler = 0;
    std::map<std::string, std::vector<AnimationFrame>> animationFrames;
    std::map<std::string, TextureLibraryEntry> library;
};
