#pragma once
// Fixture comics for the comic tests: a root "Comic" with an InstructionPage
// and a test receiver, its fade, camera, prompt, two characters (each with
// a receiver) and one object per page.
#include "harness/ScriptedPlay.h"
#include "screens/InstructionPage.h"

#include <string>
#include <vector>

struct FixturePanel
{
    float delay = 1.0f;
    float transitTime = 1.0f;
    bool gamePlay = false;
    Vector2 cameraPos{0.0f, 0.0f};
    Vector2 cameraSize{1.0f, 1.0f};
};

struct FixtureComic
{
    std::vector<std::vector<FixturePanel>> pages;
    std::string loadLevelName = "After";
    float delay = 1.0f;
    float fadeTime = 0.5f;
    bool withCamera = true;
    bool withFade = true;
    bool withPrompt = true;
    // Extra behaviours on the root, with their keys.
    std::vector<ObjectSpec::Part> rootBehaviours;
    std::vector<ObjectSpec> rootChildren;
};

// Every OnPageChange a receiver heard, as "object:page", in order.
inline std::vector<std::string>& ReceivedPageChanges()
{
    static std::vector<std::string> received;
    return received;
}

class TestComicReceiver : public ScriptableBehaviour
{
public:
    explicit TestComicReceiver(GameObject* owner) : ScriptableBehaviour(owner, "TestComicReceiver") {}
    void OnPageChange(int page) override;
};

ObjectSpec ComicObject(const FixtureComic& comic);
// The comic as the file "ComicFixture" (a comic's file name begins with
// "Comic"), entry level of the order, with an empty level "After" to load.
void WriteComicFixture(ScriptedPlay& play, const FixtureComic& comic);
InstructionPage* RunningComic(const ScriptedPlay& play);
