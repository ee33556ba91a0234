// The texture catalogue as start-up reads it, into a texture library of its
// own for every input (the real one keeps what it read for the whole run).
#include "../FuzzSupport.h"

#include "editor/EditorSystem.h"
#include "engine/DebugExcept.h"
#include "graphics/GraphicsSystem.h"
#include "platform/FileSystem.h"

#include <tinyxml2.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::EnterScratchGame();
    fuzz::EnsureGLContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FileSystem files;
    const std::string text = fuzz::Text(data, size);
    tinyxml2::XMLDocument* document = FileSystem::FetchDocument("Data/Assets/Animator.xml");
    document->Clear();
    document->Parse(text.c_str(), text.size());

    GraphicsSystem graphics;
    EditorSystem editor;
    try
    {
        FileSystem::LoadTextureLibrary();
    }
    catch (const DebugExcept&)
    {
        // A catalogue without its TextureLibraryData element is fatal at start-up.
    }
    graphics.textureManager.ReleaseTextures();
    return 0;
}
