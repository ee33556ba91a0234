#include "graphics/TextureManager.h"

#include "engine/DebugSystem.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"

#include <GL/glew.h>
#include <stb/stb_image.h>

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

    slots.emplace_back();
    Texture* slot = &slots.back();
    const int channels = alpha ? 4 : 3;
    int imageWidth = 0;
    int imageHeight = 0;
    int fileChannels = 0;
    unsigned char* decoded = stbi_load(FileSystem::ResolvePath(path).c_str(), &imageWidth, &imageHeight,
                                       &fileChannels, channels);
    std::vector<unsigned char> placeholder;
    const unsigned char* pixels = decoded;
    if (decoded == nullptr || imageWidth <= 0 || imageHeight <= 0)
    {
        const char* reason = stbi_failure_reason();
        DebugSystem::LogAndPrint("TextureManager::LoadTexture : could not load \"" + path + "\" (" +
                                 (reason != nullptr ? reason : "unknown reason") + "), showing a placeholder");
        placeholder = PlaceholderPixels(channels);
        pixels = placeholder.data();
        imageWidth = placeholderSize;
        imageHeight = placeholderSize;
    }

    if (GLContext::Exists())
    {
        glGenTextures(1, &slot->name);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, slot->name);
        // RGB rows are width * 3 bytes, not a multiple of 4 in general.
        GLint previousAlignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum format = alpha ? GL_RGBA : GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), imageWidth, imageHeight, 0, format,
                     GL_UNSIGNED_BYTE, pixels);
        glGenerateMipmap(GL_TEXTURE_2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
        const GLint wrap = mirrored ? GL_MIRRORED_REPEAT : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    slot->opaque = true;
    if (alpha)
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
        cache[key] = slot;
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

void TextureManager::ReleaseTextures()
{
    for (Texture& slot : slots)
    {
        if (slot.name != 0 && GLContext::Exists())
            glDeleteTextures(1, &slot.name);
        slot.name = 0;
    }
}
