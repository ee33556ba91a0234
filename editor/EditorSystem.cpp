#include "editor/EditorSystem.h"

#include "graphics/GraphicsSystem.h"
#include "graphics/TextureManager.h"
#include "platform/FileSystem.h"

namespace
{
EditorSystem* instance = nullptr;
}

EditorSystem::EditorSystem()
{
    if (instance == nullptr)
        instance = this;
}

EditorSystem::~EditorSystem()
{
    if (instance == this)
        instance = nullptr;
}

void EditorSystem::Initialize()
{
    active = false;
    // The catalogue is read once per run: sprites of every level look their
    // images up in it, and a second read would append every animation again.
    if (catalogueLoaded)
        return;
    catalogueLoaded = true;
    FileSystem::LoadTextureLibrary();
}

EditorSystem* EditorSystem::Get() { return instance; }

// The texture picker arrives with the editor's panels; until then there are
// no lists to rebuild.
void EditorSystem::RefreshTextureFileList() {}

void EditorSystem::AddTextureToLibrary(bool alpha, const std::string& name, const std::string& path,
                                       const Vector2& columnsRows)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    TextureManager& textures = graphics->textureManager;
    TextureLibraryEntry& entry = textures.GetLibraryEntry(name);
    entry.alpha = alpha;
    entry.plainTexture = textures.LoadTexture(nullptr, nullptr, false, alpha, path);
    entry.mirroredTexture = textures.LoadTexture(nullptr, nullptr, true, alpha, path);
    entry.path = path;
    // (1, 1) is what a plain drop or pick passes: it keeps a slicing already set.
    if (columnsRows.x != 1.0f || columnsRows.y != 1.0f)
    {
        entry.columns = columnsRows.x;
        entry.rows = columnsRows.y;
    }
    textures.GetAnimationFrames(name);
}
