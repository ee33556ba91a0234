// An image file through the texture manager's loader, decoded and uploaded
// in the offscreen GL context, with and without alpha. The decoder is built
// into this target from the system's header (image_decoder.cpp), so the
// sanitizers and the fuzzer's coverage see inside it.
#include "../FuzzSupport.h"

#include "graphics/TextureManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::EnterScratchGame();
    fuzz::EnsureGLContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "Fuzzed.png";
    fuzz::WriteInput(path, data, size);
    for (bool alpha : {false, true})
    {
        TextureManager textures;
        float width = 0.0f;
        float height = 0.0f;
        if (textures.LoadTexture(&width, &height, false, alpha, path) == nullptr || !(width > 0.0f) ||
            !(height > 0.0f))
            fuzz::Fail("the loader gave no usable texture");
        textures.ReleaseTextures();
    }
    return 0;
}
