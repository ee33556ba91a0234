#include "editor/EditorSystem.h"

EditorSystem::EditorSystem() = default;
EditorSystem::~EditorSystem() = default;

void EditorSystem::Initialize() { active = false; }
