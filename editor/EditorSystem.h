#pragma once
#include "engine/System.h"
#include "engine/Vector2.h"

#include <string>

// The in-game level editor; inactive until opened.
class EditorSystem : public System
{
public:
    EditorSystem();
    ~EditorSystem() override;

    // Switches the editor off and reads the texture catalogue, once per run
    // (a missing catalogue is a fatal error).
    void Initialize() override;

    // The process-wide editor, or null when none exists.
    static EditorSystem* Get();

    // Rebuilds the texture picker's lists of the asset folders and files.
    void RefreshTextureFileList();
    // Adds (or updates) the catalogue entry of an image and shows it in the
    // texture viewer; columns and rows are stored only when not (1, 1).
    void AddTextureToLibrary(bool alpha, const std::string& name, const std::string& path,
                             const Vector2& columnsRows);

private:
    bool catalogueLoaded = false;
};
