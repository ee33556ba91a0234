#include "graphics/TextureManager.h"

#include "engine/DebugSystem.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"

#include <GL/glew.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
// A magenta and black checkerboard: loud enough that a missing picture is
// seen at once, opaque so it shows whatever the blending.
std::vector<unsigned char> PlaceholderPixels(int channels)
{
    const int size = TextureManager::placeholderSize;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size * size * channels));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            unsigned char* p = &pixels[static_cast<std::size_t>((y * size + x) * channels)];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            if (channels == 4)
                p[3] = 255;
        }
    return pixels;
}

// A picture of one colour (a plain fill tinted in the level) can be drawn
// without sampling it at all; most pictures differ within their first few
// texels, so the scan costs next to nothing for them.
void FindUniformTexel(Texture& slot, const unsigned char* pixels, std::size_t count, std::size_t channels)
{
    slot.uniform = false;
    if (count == 0)
        return;
    for (std::size_t i = channels; i < count * channels; i += channels)
        if (std::memcmp(pixels + i, pixels, channels) != 0)
            return;
    slot.uniform = true;
    for (std::size_t c = 0; c < 4; ++c)
        slot.texel[c] = c < channels ? pixels[c] : 255;
}

// The game's pictures are PNG and JPEG files; the decoder knows more formats,
// but nothing else is handed to it, so a dropped-in file of another kind
// reaches none of their readers.
enum class PictureKind
{
    Other,
    Png,
    Jpeg
};

PictureKind KindOf(const std::vector<unsigned char>& bytes)
{
    const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const unsigned char jpeg[3] = {0xFF, 0xD8, 0xFF};
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0)
        return PictureKind::Png;
    if (bytes.size() >= sizeof jpeg && std::memcmp(bytes.data(), jpeg, sizeof jpeg) == 0)
        return PictureKind::Jpeg;
    return PictureKind::Other;
}

// Two faults of the decoder with the Huffman tables of a JPEG: it fills each
// table into 256 code slots without checking that the table's sixteen code
// counts fit them, and it decodes a scan with a table the file never
// defined, from memory it never set. This walks the markers the way the
// decoder does (bytes past the end count as 0, as the decoder takes them)
// and says which fault the file would meet, or nothing. Where the decoder
// would give up, the walk goes on to the next marker, so it never skips a
// table or scan the decoder reaches.
std::string JpegHuffmanFault(const std::vector<unsigned char>& bytes)
{
    const auto byteAt = [&](std::size_t index) -> unsigned { return index < bytes.size() ? bytes[index] : 0u; };
    bool defined[2][4] = {}; // [DC, AC][table]
    bool progressive = false;
    std::size_t at = 2; // after the start-of-image marker
    while (at + 1 < bytes.size())
    {
        if (bytes[at] != 0xFF)
        {
            ++at; // entropy-coded data, or junk the decoder skips too
            continue;
        }
        const unsigned marker = bytes[at + 1];
        // Fill bytes, a stuffed zero, restart markers and the bare markers
        // carry no length.
        if (marker == 0xFF)
        {
            ++at;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9))
        {
            at += 2;
            continue;
        }
        const std::size_t length = (byteAt(at + 2) << 8) | byteAt(at + 3);
        if (marker == 0xC2)
            progressive = true;
        if (marker == 0xC4)
        {
            long remaining = static_cast<long>(length) - 2;
            std::size_t table = at + 4;
            while (remaining > 0)
            {
                unsigned codes = 0;
                for (std::size_t i = 1; i <= 16; ++i)
                    codes += byteAt(table + i);
                if (codes > 256)
                    return "a Huffman table with more than 256 codes";
                const unsigned kind = byteAt(table) >> 4;
                const unsigned id = byteAt(table) & 15;
                if (kind <= 1 && id <= 3)
                    defined[kind][id] = true;
                table += 17 + codes;
                remaining -= 17 + static_cast<long>(codes);
            }
        }
        if (marker == 0xDA)
        {
            // A first DC scan of a progressive file reads only DC tables, a
            // DC refinement none, an AC scan only AC tables; a sequential
            // scan reads both.
            const std::size_t components = byteAt(at + 4);
            const std::size_t tail = at + 5 + 2 * components;
            const bool dcScan = byteAt(tail) == 0;
            const bool refinement = (byteAt(tail + 2) >> 4) != 0;
            const bool needsDc = !progressive || (dcScan && !refinement);
            const bool needsAc = !progressive || !dcScan;
            for (std::size_t c = 0; c < components; ++c)
            {
                const unsigned tables = byteAt(at + 6 + 2 * c);
                if ((needsDc && (tables >> 4) <= 3 && !defined[0][tables >> 4]) ||
                    (needsAc && (tables & 15) <= 3 && !defined[1][tables & 15]))
                    return "a scan using a Huffman table the file never defines";
            }
        }
        // The segment's own bytes are not markers; a scan's coded data after
        // its header is walked byte by byte above.
        at += 2 + std::max<std::size_t>(length, 2);
    }
    return std::string();
}

// Two faults of the decoder with a PNG's chunks, found before it meets them,
// or nothing. It copies the first IDAT chunk into a buffer it has not yet
// made when that chunk is empty, which is undefined (no encoder writes one
// first). And it sizes its buffer for an IDAT chunk by the chunk's own
// length before reading it, so a few bytes claiming two gigabytes make it
// ask for two gigabytes; a chunk that runs past the end of the file fails
// to decode anyway, so refusing it first loses no picture. The walk stops at
// IEND, where the decoder stops.
std::string PngChunkFault(const std::vector<unsigned char>& bytes)
{
    bool dataSeen = false;
    std::size_t at = 8; // after the signature
    while (at + 8 <= bytes.size())
    {
        const std::uint32_t length = static_cast<std::uint32_t>(bytes[at]) << 24 |
                                     static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        const bool data = std::memcmp(&bytes[at + 4], "IDAT", 4) == 0;
        if (data && !dataSeen && length == 0)
            return "an empty first IDAT chunk";
        dataSeen = dataSeen || data;
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0)
            break;
        // length, type, data and CRC
        if (static_cast<std::size_t>(length) > bytes.size() - at - 8)
            return "a chunk claiming " + std::to_string(length) + " bytes, past the end of the file";
        at += 12 + static_cast<std::size_t>(length);
    }
    return std::string();
}

// Why the picture in bytes may not be decoded, or empty when it may.
std::string RefusalBeforeDecoding(const std::vector<unsigned char>& bytes)
{
    const PictureKind kind = KindOf(bytes);
    if (kind == PictureKind::Other)
        return "not a PNG or JPEG file";
    if (const std::string fault = kind == PictureKind::Jpeg ? JpegHuffmanFault(bytes) : PngChunkFault(bytes);
        !fault.empty())
        return fault;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) == 0)
        return std::string(); // the decoder says what is wrong with it
    if (width > TextureManager::maxImageSide || height > TextureManager::maxImageSide ||
        static_cast<long long>(width) * height > TextureManager::maxImagePixels)
        return "its header claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels, beyond " +
               std::to_string(TextureManager::maxImageSide) + " a side or " +
               std::to_string(TextureManager::maxImagePixels) + " in all";
    return std::string();
}

// The picture file decoded from one read of it, or null with refusal saying
// why it was not handed to the decoder (empty when the decoder refused it).
// A file that cannot be opened is left to the decoder to report.
unsigned char* DecodePicture(const std::string& path, int& width, int& height, int& fileChannels, int channels,
                             std::string& refusal)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return stbi_load(path.c_str(), &width, &height, &fileChannels, channels);
    const std::streamoff size = file.tellg();
    // The decoder takes a size in an int; no picture of the game comes near.
    if (size < 0 || size > std::numeric_limits<int>::max())
    {
        refusal = "a file too large to be a picture";
        return nullptr;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    refusal = RefusalBeforeDecoding(bytes);
    if (!refusal.empty())
        return nullptr;
    return stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &fileChannels,
                                 channels);
}
}

TextureManager::TextureManager() = default;

TextureManager::~TextureManager() = default;

std::string TextureManager::MakeKey(const std::string& path, bool mirrored, bool alpha)
{
    return path + (mirrored ? "1" : "0") + (alpha ? "1" : "0");
}

std::string TextureManager::ImageNameFromPath(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

Texture* TextureManager::LoadTexture(float* width, float* height, bool mirrored, bool alpha, const std::string& path)
{
    const std::string key = MakeKey(path, mirrored, alpha);
    auto found = cache.find(key);
    if (found != cache.end())
    {
        if (width != nullptr)
            *width = found->second->width;
        if (height != nullptr)
            *height = found->second->height;
        return found->second;
    }

    if (GLContext::Exists() && repeatSampler == 0)
    {
        // Both filters are LINEAR, so no smaller level is ever sampled.
        auto makeSampler = [](GLint wrap) {
            GLuint sampler = 0;
            glGenSamplers(1, &sampler);
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            return sampler;
        };
        repeatSampler = makeSampler(GL_REPEAT);
        mirroredSampler = makeSampler(GL_MIRRORED_REPEAT);
    }
    // The other wrap variant of a picture already uploaded: the same texels
    // through the other sampler, without a second decode or upload.
    const std::string pictureKey = MakeKey(path, false, alpha);
    if (auto uploaded = uploads.find(pictureKey); uploaded != uploads.end() && uploaded->second->name != 0)
    {
        slots.push_back(*uploaded->second);
        Texture* variant = &slots.back();
        variant->sampler = mirrored ? mirroredSampler : repeatSampler;
        if (width != nullptr)
            *width = variant->width;
        if (height != nullptr)
            *height = variant->height;
        cache[key] = variant;
        return variant;
    }

    slots.emplace_back();
    Texture* slot = &slots.back();
    slot->sampler = mirrored ? mirroredSampler : repeatSampler;
    const int channels = alpha ? 4 : 3;
    int imageWidth = 0;
    int imageHeight = 0;
    int fileChannels = 0;
    const std::string resolved = FileSystem::ResolvePath(path);
    std::string refusal;
    unsigned char* decoded = DecodePicture(resolved, imageWidth, imageHeight, fileChannels, channels, refusal);
    std::vector<unsigned char> placeholder;
    const unsigned char* pixels = decoded;
    if (decoded == nullptr || imageWidth <= 0 || imageHeight <= 0)
    {
        const char* reason = refusal.empty() ? stbi_failure_reason() : refusal.c_str();
        DebugSystem::LogAndPrint("TextureManager::LoadTexture : could not load \"" + path + "\" (" +
                                 (reason != nullptr ? reason : "unknown reason") + "), showing a placeholder");
        placeholder = PlaceholderPixels(channels);
        pixels = placeholder.data();
        imageWidth = placeholderSize;
        imageHeight = placeholderSize;
    }

    FindUniformTexel(*slot, pixels, static_cast<std::size_t>(imageWidth) * static_cast<std::size_t>(imageHeight),
                     static_cast<std::size_t>(channels));
    if (GLContext::Exists())
    {
        glGenTextures(1, &slot->name);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, slot->name);
        // Both filters are LINEAR, so no smaller level is ever sampled: with
        // them (and the single level) set before the upload, the driver
        // stores level 0 alone, a quarter less than a full chain of
        // mipmaps, and no time goes into making them.
        const GLint wrap = mirrored ? GL_MIRRORED_REPEAT : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // RGB rows are width * 3 bytes, not a multiple of 4 in general.
        GLint previousAlignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum format = alpha ? GL_RGBA : GL_RGB;
        // A picture of one colour samples as that colour anywhere, through
        // either filter and wrap, from a single texel as from all of them:
        // the rasteriser then reads one texel again and again, not a
        // full-screen picture's worth of memory for a plain fill or veil.
        const GLsizei uploadWidth = slot->uniform ? 1 : imageWidth;
        const GLsizei uploadHeight = slot->uniform ? 1 : imageHeight;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), uploadWidth, uploadHeight, 0, format,
                     GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // A uniform picture's texel already holds every alpha (255 without a
    // channel for it).
    slot->opaque = true;
    if (slot->uniform)
        slot->opaque = slot->texel[3] == 255;
    else if (alpha)
    {
        const std::size_t bytes = static_cast<std::size_t>(imageWidth) * static_cast<std::size_t>(imageHeight) * 4;
        for (std::size_t i = 3; i < bytes && slot->opaque; i += 4)
            slot->opaque = pixels[i] == 255;
    }
    if (decoded != nullptr)
        stbi_image_free(decoded);

    slot->width = static_cast<float>(imageWidth);
    slot->height = static_cast<float>(imageHeight);
    if (width != nullptr)
        *width = slot->width;
    if (height != nullptr)
        *height = slot->height;
    // Without a context nothing was uploaded; a later request must try again.
    if (slot->name != 0)
    {
        cache[key] = slot;
        uploads[pictureKey] = slot;
    }
    return slot;
}

std::vector<AnimationFrame>& TextureManager::GetAnimationFrames(const std::string& imageName)
{
    return animationFrames[imageName];
}

std::vector<AnimationFrame> TextureManager::CopyAnimationFrames(const std::string& imageName)
{
    return animationFrames[imageName];
}

TextureLibraryEntry& TextureManager::GetLibraryEntry(const std::string& imageName) { return library[imageName]; }

void TextureManager::LoadEntryTextures(TextureLibraryEntry& entry)
{
    if (entry.path.empty())
        return;
    if (entry.plainTexture == nullptr)
        entry.plainTexture = LoadTexture(nullptr, nullptr, false, entry.alpha, entry.path);
    if (entry.mirroredTexture == nullptr)
        entry.mirroredTexture = LoadTexture(nullptr, nullptr, true, entry.alpha, entry.path);
}

void TextureManager::EraseLibraryEntry(const std::string& imageName) { library.erase(imageName); }

void TextureManager::ReleaseTextures()
{
    if (GLContext::Exists())
    {
        for (const auto& [key, upload] : uploads)
            if (upload->name != 0)
                glDeleteTextures(1, &upload->name);
        if (repeatSampler != 0)
            glDeleteSamplers(1, &repeatSampler);
        if (mirroredSampler != 0)
            glDeleteSamplers(1, &mirroredSampler);
    }
    repeatSampler = 0;
    mirroredSampler = 0;
    for (Texture& slot : slots)
    {
        slot.name = 0;
        slot.sampler = 0;
    }
    uploads.clear();
}

void TextureManager::Bind(const Texture* texture)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->name : 0);
    glBindSampler(0, texture != nullptr ? texture->sampler : 0);
}

void TextureManager::BindUnsampled(unsigned name)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glBindSampler(0, 0);
}

