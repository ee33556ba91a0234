#pragma once
// Menus built and played in the running program: a script builds them at
// the start of a frame (before any service runs) and drives them with pushed
// keys, pads and pointer events through the real input path.
#include "harness/ScriptedPlay.h"

#include "graphics/UIRenderer.h"
#include "menus/Button.h"
#include "menus/Menu.h"
#include "menus/MenuSystem.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace menutest
{
// Buttons placed one world unit apart downwards from (0, top); the
// placeholder picture of a missing image is 64 pixels square.
inline std::vector<Button*> BuildMenu(const std::string& name, const std::vector<std::string>& buttons,
                                      bool closable = true, float top = 1.0f)
{
    std::vector<Button*> made;
    if (!MenuSystem::CreateMenu(name, closable, {0.0f, 0.0f}, {0.0f, 0.0f}))
        return made;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        made.push_back(MenuSystem::AddButton(ButtonType::Plain, buttons[i], {0.0f, top - static_cast<float>(i)}));
    MenuSystem::EndMenu();
    return made;
}

// The centre of a button's picture in the pointer's 1920 x 1080 space.
inline Vector2 PointerOver(const Button* button)
{
    return {960.0f + button->uiRenderer->position.x, 540.0f + button->uiRenderer->position.y};
}

// A corner of the screen, away from every button.
inline const Vector2 offButtons{5.0f, 5.0f};

// A script on frames of 1/64 s, so half a second and a sixth of one fall
// on known frames.
class MenuPlay : public ScriptedPlay
{
public:
    MenuPlay() { Settings().frameTime = 1.0f / 64.0f; }

    // Standard output of one frame, without the texture cache's notes on
    // pictures it could not find.
    std::string OutputOf(int frameNumber) const
    {
        const FrameRecord* record = RecordOf(frameNumber);
        if (record == nullptr)
            return {};
        std::string kept;
        std::size_t start = 0;
        while (start < record->output.size())
        {
            std::size_t end = record->output.find('\n', start);
            end = end == std::string::npos ? record->output.size() : end + 1;
            const std::string line = record->output.substr(start, end - start);
            if (line.rfind("TextureManager::LoadTexture", 0) != 0)
                kept += line;
            start = end;
        }
        return kept;
    }
    // How often a clip was played during one frame.
    int ClipsIn(int frameNumber, const std::string& clip) const
    {
        int count = 0;
        if (const FrameRecord* record = RecordOf(frameNumber))
            for (const AudioSystem::CallRecord& call : record->audio)
                if (call.call == "PlaySound" && call.clip == clip)
                    ++count;
        return count;
    }
    int Clips(const std::string& clip) const
    {
        int count = 0;
        for (const std::string& played : PlayedClips())
            count += played == clip ? 1 : 0;
        return count;
    }
};

inline constexpr const char* click = "SFX_Click.wav";
inline constexpr const char* pop = "SFX_Pop.wav";
}
