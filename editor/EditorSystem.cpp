#include "editor/EditorSystem.h"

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

void EditorSystem::Initialize() { active = false; }

EditorSystem* EditorSystem::Get() { return instance; }

void EditorSystem::RefreshTextureFileList() {}

void EditorSystem::AddTextureToLibrary(bool, const std::string&, const std::string&, const Vector2&) {}
