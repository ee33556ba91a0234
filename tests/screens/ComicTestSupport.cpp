/*
 * Turns a FixtureComic into level data that the program loads and plays like any other.
 * ComicObject flattens the pages and panels into numbered text keys for one InstructionPage and
 * hangs the objects those keys name under the root. WriteComicFixture writes that level, the one
 * to load after it and their order, and empties the shared list of reports, so it has to be called
 * before the run. While the comic plays, the receivers append to that list and RunningComic gives
 * the tests access to the comic's state.
 */
#include "screens/ComicTestSupport.h"

#include "scene/GameObject.h"

#include <cstdio>

namespace
{
// Initialised before main, so the receiver's name is known by the time a level that mentions it is
// loaded.
const bool registered = [] {
    RegisterTestBehaviour<TestComicReceiver>("TestComicReceiver");
    return true;
}();

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.8g", static_cast<double>(value));
    return text;
}
}

// All receivers append to one list, so it keeps the order of calls across objects, as in
// "Comic:-1" followed by "Ponta:-1".
void TestComicReceiver::OnPageChange(int page) { ReceivedPageChanges().push_back(owner->name + ":" + std::to_string(page)); }

ObjectSpec ComicObject(const FixtureComic& comic)
{
    ObjectSpec::Fields fields = {{"pontaName", "Ponta"},
                                 {"notPontaName", "Staff"},
                                 {"loadLevelName", comic.loadLevelName},
                                 {"mainCameraName", "MainCam"},
                                 {"delay", Number(comic.delay)},
                                 {"fadeTime", Number(comic.fadeTime)},
                                 {"totalPages", std::to_string(comic.pages.size())}};
    ObjectSpec root("Comic");
    for (std::size_t i = 0; i < comic.pages.size(); ++i)
    {
        const std::string p = std::to_string(i);
        fields.push_back({"pageName" + p, "Page" + p});
        // Page 0 gives x 1, where Ponta already stands; each later page moves it one further
        // right.
        fields.push_back({"pontaPositionX" + p, Number(1.0f + static_cast<float>(i))});
        fields.push_back({"pontaPositionY" + p, "-2"});
        fields.push_back({"notPontaPositionX" + p, "-3"});
        fields.push_back({"notPontaPositionY" + p, "-2"});
        fields.push_back({"pontaActive" + p, "true"});
        fields.push_back({"notPontaActive" + p, i == 0 ? "true" : "false"});
        fields.push_back({"panelSize" + p, std::to_string(comic.pages[i].size())});
        for (std::size_t j = 0; j < comic.pages[i].size(); ++j)
        {
            const FixturePanel& panel = comic.pages[i][j];
            // Page 1, panel 0 gives "1p0", and so keys such as "cameraPosX1p0".
            const std::string key = p + "p" + std::to_string(j);
            fields.push_back({"cameraPosX" + key, Number(panel.cameraPos.x)});
            fields.push_back({"cameraPosY" + key, Number(panel.cameraPos.y)});
            fields.push_back({"cameraSizeX" + key, Number(panel.cameraSize.x)});
            fields.push_back({"cameraSizeY" + key, Number(panel.cameraSize.y)});
            fields.push_back({"delay" + key, Number(panel.delay)});
            fields.push_back({"gamePlay" + key, panel.gamePlay ? "true" : "false"});
            fields.push_back({"transitTime" + key, Number(panel.transitTime)});
        }
        root.Child(ObjectSpec("Page" + p).Component("SpriteRenderer", {{"Path", "Data/Assets/White.png"}}));
    }
    root.Behaviour("InstructionPage", fields).Behaviour("TestComicReceiver");
    for (const ObjectSpec::Part& part : comic.rootBehaviours)
        root.Behaviour(part.name, part.fields);
    if (comic.withFade)
        root.Child(ObjectSpec("BlackFade").Component("UIRenderer", {{"Path", "Data/Assets/White.png"}}));
    // The key mainCameraName is written either way, so without this child the comic looks for a
    // camera that is not there.
    if (comic.withCamera)
        root.Child(ObjectSpec("MainCam"));
    if (comic.withPrompt)
        root.Child(ObjectSpec("ComicSkip").Component("UIRenderer", {{"Path", "Data/Assets/White.png"}}));
    root.Child(ObjectSpec("Ponta", {1.0f, -2.0f}).Behaviour("TestComicReceiver"));
    root.Child(ObjectSpec("Staff", {-3.0f, -2.0f}).Behaviour("TestComicReceiver"));
    for (const ObjectSpec& child : comic.rootChildren)
        root.Child(child);
    return root;
}

void WriteComicFixture(ScriptedPlay& play, const FixtureComic& comic)
{
    ReceivedPageChanges().clear();
    play.Data().WriteLevel("ComicFixture", {ComicObject(comic)});
    play.Data().WriteLevel("After", {ObjectSpec("Nothing")});
    play.Data().WriteLevelOrder({{"EntryLevel", "ComicFixture"}, {"After", "After"}});
}

// Null when no object "Comic" is found, as in the level "After", so callers test it first.
InstructionPage* RunningComic(const ScriptedPlay& play)
{
    GameObject* comic = play.Find("Comic");
    return comic != nullptr ? comic->GetBehaviour<InstructionPage>() : nullptr;
}
