/*
 * Plays a comic: pages made of camera panels, shown one after another until the next level is
 * loaded. Awake finds the child objects by name, so the pages have to be read before it; Start
 * checks the pages and applies the first. Update then either steps the camera between panels or,
 * while a page turns, runs the fade in NextPage, which applies the next page under full black. A
 * panel marked gamePlay holds the comic until ReleaseGameplayWait clears the mark. Serialize,
 * Deserialize and Inspect store and edit the same page data.
 */
#include "screens/InstructionPage.h"

#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "gameplay/PlayerProfile.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/UIRenderer.h"
#include "physics/RigidBody2D.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>
#include <tinyxml2.h>

#include <algorithm>
#include <iostream>

// The comic that ReleaseGameplayWait acts on. It is not owned: the constructor, Start and Update
// set it, the destructor and OnDestroy clear it.
InstructionPage* InstructionPage::current = nullptr;

namespace
{
const BehaviourRegistration<InstructionPage> registration("InstructionPage");

// The comic's own fields, stored before its pages. The names have no label:
// each is picked from a list (the level order's labels, the object's
// children) in Inspect, the level first; the timings are inspected by the
// table.
const StoredField<InstructionPage> storedFields[] = {
    {"pontaName", nullptr, &InstructionPage::pontaName},
    {"notPontaName", nullptr, &InstructionPage::notPontaName},
    {"loadLevelName", nullptr, &InstructionPage::loadLevelName},
    {"mainCameraName", nullptr, &InstructionPage::mainCameraName},
    {"delay", "delay page", &InstructionPage::delay},
    {"fadeTime", "fade time", &InstructionPage::fadeTime},
};

// The number goes at the end: ("pageName", 2) gives "pageName2". Saved files hold these names, so
// another form would no longer find their values.
std::string PageKey(const char* key, int page) { return key + std::to_string(page); }
// The "p" keeps the two numbers apart: page 1, panel 12 is "delay1p12" and page 11, panel 2 is
// "delay11p2"; without it both would be "delay112".
std::string PanelKey(const char* key, int page, int panel)
{
    return key + std::to_string(page) + "p" + std::to_string(panel);
}

// Eases a ratio between 0 and 1 with a slow start and end: 0.25 gives 0.1875 - 0.03125 = 0.15625,
// 0.5 gives 0.5 and 1 gives 1.
float SmoothStep(float t) { return 3.0f * t * t - 2.0f * t * t * t; }

// Bounds a count read from a file: a negative one becomes 0, and a huge one cannot make the
// reading loops run on.
int ClampCount(int value) { return std::clamp(value, 0, InstructionPage::MaxCount); }

void ReadVector(const tinyxml2::XMLElement* element, const std::string& xKey, const std::string& yKey, Vector2& value)
{
    ReadXmlFloat(element, xKey.c_str(), value.x);
    ReadXmlFloat(element, yKey.c_str(), value.y);
}

bool PausePressed(int player)
{
    const PlayerProfile* record = GetPlayerProfile(player);
    const InputProfile* profile = record != nullptr ? record->GetInputProfile() : nullptr;
    return profile != nullptr && profile->GetKeyDown("Pause");
}
}

InstructionPage::InstructionPage(GameObject* owner) : ScriptableBehaviour(owner, "InstructionPage") { current = this; }

InstructionPage::~InstructionPage()
{
    // A comic freed without OnDestroy (a scene cleared at once) must not
    // leave the pointer dangling.
    if (current == this)
        current = nullptr;
}

// Null when the indices match no page or panel, as in an empty comic. The result points into a
// vector, so it must not be kept across a change of pages or panels.
InstructionPage::Panel* InstructionPage::CurrentPanel()
{
    if (currentPage < 0 || currentPage >= static_cast<int>(pages.size()))
        return nullptr;
    std::vector<Panel>& panels = pages[static_cast<std::size_t>(currentPage)].panels;
    if (currentPanel < 0 || currentPanel >= static_cast<int>(panels.size()))
        return nullptr;
    return &panels[static_cast<std::size_t>(currentPanel)];
}

// Clears the mark in the page data itself, not in a copy, so Update goes on with its next call and
// this panel does not hold the comic again.
void InstructionPage::ReleaseGameplayWait()
{
    if (current == nullptr)
        return;
    if (Panel* panel = current->CurrentPanel())
        panel->gamePlay = false;
}

// ---- Lifecycle ----

void InstructionPage::Awake()
{
    // The first matching name wins: a child with a character's or the camera's name is not tested
    // as a page. The page loop has no break, so pages with the same pageName share one object.
    for (GameObject* child : owner->transform.GetChildren())
    {
        const std::string& childName = child->name;
        if (childName == "BlackFade")
        {
            child->active = true;
            blackFade = child->GetComponent<UIRenderer>();
        }
        else if (childName == pontaName)
            pontaObject = child;
        else if (childName == mainCameraName)
            cameraObject = child;
        else if (childName == notPontaName)
            notPontaObject = child;
        else if (childName == "ComicSkip")
            skipPrompt = child->GetComponent<UIRenderer>();
        else
            for (Page& page : pages)
                if (page.pageName == childName)
                    page.pageObject = child;
    }
}

// Brings the pages into the state the rest relies on: at least one panel each, since ApplyPage
// takes panels.front(), and panelSize equal to the real count. Missing objects are merely logged,
// because the code using them tests for null. False means there is no page at all.
bool InstructionPage::ValidatePages()
{
    for (Page& page : pages)
        if (page.panels.empty())
        {
            std::cout << "InstructionPage : page " << page.pageName << " has no panel, one is added" << std::endl;
            page.panels.emplace_back();
        }
    for (Page& page : pages)
        page.panelSize = static_cast<int>(page.panels.size());
    totalPages = static_cast<int>(pages.size());
    if (cameraObject == nullptr)
        std::cout << "InstructionPage : no camera object " << mainCameraName << ", the camera stays" << std::endl;
    if (blackFade == nullptr)
        std::cout << "InstructionPage : no BlackFade, pages change without a fade" << std::endl;
    for (const Page& page : pages)
        if (page.pageObject == nullptr)
            std::cout << "InstructionPage : no page object " << page.pageName << std::endl;
    return !pages.empty();
}

void InstructionPage::Start()
{
    // Whatever was built after this comic (an editor copy, a prefab's
    // template) gave the pointer away; the comic in play takes it back.
    current = this;
    started = true;
    // Without a page the fade that loads the level is never reached, so the level is asked for
    // here.
    if (!ValidatePages())
    {
        std::cout << "InstructionPage : the comic has no page, " << loadLevelName << " is loaded" << std::endl;
        RequestNextLevel();
        return;
    }
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].pageObject != nullptr)
            pages[i].pageObject->active = (i == 0);

    // Listeners get -1 before ApplyPage, which may already send them page 0.
    SendPageChange(owner, -1);
    SendPageChange(pontaObject, -1);
    SendPageChange(notPontaObject, -1);
    ApplyPage();
}

void InstructionPage::OnDestroy()
{
    if (current == this)
        current = nullptr;
    currentPage = 0;
}

void InstructionPage::Update()
{
    // A comic built later that does not play (an editor copy, a prefab's
    // template) may have taken the pointer, or cleared it going away.
    if (current != this && (current == nullptr || !current->started))
        current = this;
    if (pages.empty())
        return;
    const float dt = Time::scaledFrameTime;
    // A running turn comes first, so the panels stand still during a fade. While the panel is
    // marked gamePlay neither branch runs.
    if (pageState == PageState::Turning)
        NextPage();
    else if (const Panel* panel = CurrentPanel(); panel != nullptr && !panel->gamePlay)
    {
        if (restClock > panelDelay)
            StepPanel();
        else
            restClock += dt;
    }
    // Outside the branches above, so a skip also works during a fade or a gameplay wait. The
    // prompt comes before the input, so a press does not lose a frame of its window at once.
    UpdateSkipPrompt(dt);
    ReadSkipInput();
}

void InstructionPage::RemoveFromOwner() { owner->RemoveBehaviour<InstructionPage>(); }

ScriptableBehaviour* InstructionPage::Clone(GameObject* newOwner)
{
    InstructionPage* copy = newOwner->AddBehaviour<InstructionPage>();
    CopyStoredFields(storedFields, *this, *copy);
    copy->totalPages = totalPages;
    copy->pages = pages;
    // The copied pointers lead to the original's children; the copy's own Awake finds the new
    // ones.
    for (Page& page : copy->pages)
        page.pageObject = nullptr;
    return copy;
}

// ---- Pages and panels ----

void InstructionPage::SendPageChange(GameObject* object, int page)
{
    if (object == nullptr)
        return;
    for (ScriptableBehaviour* behaviour : object->GetBehaviours())
        behaviour->OnPageChange(page);
}

void InstructionPage::PlaceCamera(const Vector2& position, const Vector2& scale)
{
    if (cameraObject == nullptr)
        return;
    cameraObject->transform.SetWorldPosition(position);
    cameraObject->transform.SetWorldScale(scale);
}

void InstructionPage::ApplyPage()
{
    // Needs currentPage in range and at least one panel on the page, which ValidatePages sees to
    // before the first call.
    Page& page = pages[static_cast<std::size_t>(currentPage)];
    panelCount = page.panelSize;
    currentPanel = 0;
    const Panel& first = page.panels.front();
    panelDelay = first.delay;
    transitTime = first.transitTime;
    transitClock = 0.0f;
    // -1 stands for no further panel; StepPanel then leaves the camera where it is.
    targetPanel = page.panels.size() > 1 ? 1 : -1;
    PlaceCamera(first.cameraPos, first.cameraSize);

    const bool gamePlay = first.gamePlay;
    // A hidden character is moved and stopped too. Its velocity is zeroed so that no speed is
    // carried over from the page before. The page number goes out here if the first panel is a
    // gameplay one; StepPanel announces later gameplay panels.
    auto placeCharacter = [&](GameObject* character, bool shown, const Vector2& position) {
        if (character == nullptr)
            return;
        character->active = shown;
        character->transform.SetWorldPosition(position);
        if (RigidBody2D* body = character->GetComponent<RigidBody2D>())
            body->Velocity = {0.0f, 0.0f};
        if (gamePlay)
            SendPageChange(character, currentPage);
    };
    placeCharacter(pontaObject, page.pontaActive, page.pontaPosition);
    placeCharacter(notPontaObject, page.notPontaActive, page.notPontaPosition);
    if (gamePlay)
        SendPageChange(owner, currentPage);
}

// Moves the camera to the next panel over the current panel's transitTime. With transitTime 1 and
// frames of 0.4 the clock reads 0.4, 0.8 and 1.2: 40%, 80%, then exactly the target. The call
// after that finds 1.2 > 1 and makes the target the current panel.
void InstructionPage::StepPanel()
{
    const float dt = Time::scaledFrameTime;
    std::vector<Panel>& panels = pages[static_cast<std::size_t>(currentPage)].panels;
    // On the last panel the page turn starts, and only once, as pageShown stays false until the
    // new page has faded in. The code below still runs in this frame, but without a target the
    // camera does not move.
    if (currentPanel == panelCount - 1 && pageShown)
    {
        fadeHold = delay;
        fadeClock = 0.0f;
        pageState = PageState::Turning;
        fadePhase = FadePhase::ToBlack;
        pageShown = false;
    }
    if (transitClock > transitTime)
    {
        if (currentPanel + 1 >= static_cast<int>(panels.size()))
            return;
        ++currentPanel;
        const Panel& arrived = panels[static_cast<std::size_t>(currentPanel)];
        panelDelay = arrived.delay;
        transitTime = arrived.transitTime;
        transitClock = 0.0f;
        targetPanel = currentPanel + 1 < static_cast<int>(panels.size()) ? currentPanel + 1 : -1;
        if (arrived.gamePlay)
        {
            SendPageChange(owner, currentPage);
            SendPageChange(pontaObject, currentPage);
            SendPageChange(notPontaObject, currentPage);
        }
        return;
    }
    transitClock += dt;
    if (targetPanel < 0)
        return;
    const Panel& from = panels[static_cast<std::size_t>(currentPanel)];
    const Panel& to = panels[static_cast<std::size_t>(targetPanel)];
    // A transitTime of 0 fails this test, so nothing is divided by zero and the camera jumps
    // straight to the target.
    if (transitClock < transitTime)
    {
        const float t = transitClock / transitTime;
        PlaceCamera(from.cameraPos + (to.cameraPos - from.cameraPos) * t,
                    from.cameraSize + (to.cameraSize - from.cameraSize) * t);
    }
    else
        PlaceCamera(to.cameraPos, to.cameraSize);
}

void InstructionPage::SetFadeAlpha(float alpha)
{
    if (blackFade != nullptr)
        blackFade->sprite.colour[3] = std::clamp(alpha, 0.0f, 1.0f);
}

// NextPage calls this on every frame once the last page is black; the flag limits that to one
// LoadLevel.
void InstructionPage::RequestNextLevel()
{
    if (levelRequested)
        return;
    levelRequested = true;
    if (LevelManagerSystem* levels = LevelManagerSystem::Get())
        levels->LoadLevel(loadLevelName);
}

// One call per frame of a turn: ToBlack waits out fadeHold and then darkens, Black swaps the page
// in a single frame, FromBlack brightens. On the last page the phase stays Black, so the screen
// remains dark until the level changes.
void InstructionPage::NextPage()
{
    const float dt = Time::scaledFrameTime;
    switch (fadePhase)
    {
    case FadePhase::ToBlack:
        if (fadeHold <= 0.0f)
        {
            fadeClock += dt;
            // With fadeTime 0 this is false at once, so there is no division by zero and the
            // screen goes black in one step. With fadeTime 2, a clock of 0.5 gives
            // SmoothStep(0.25), an alpha of about 0.16.
            if (fadeClock < fadeTime)
                SetFadeAlpha(SmoothStep(fadeClock / fadeTime));
            else
            {
                SetFadeAlpha(1.0f);
                fadePhase = FadePhase::Black;
                fadeClock = 0.0f;
            }
        }
        fadeHold -= dt;
        break;
    case FadePhase::Black:
        if (currentPage >= static_cast<int>(pages.size()) - 1)
        {
            RequestNextLevel();
            break;
        }
        // The page objects change under full black, where the swap is not seen. The index has to
        // move before ApplyPage, which reads it; fadeClock is already 0 from the end of ToBlack.
        if (GameObject* leaving = pages[static_cast<std::size_t>(currentPage)].pageObject)
            leaving->active = false;
        ++currentPage;
        if (GameObject* coming = pages[static_cast<std::size_t>(currentPage)].pageObject)
            coming->active = true;
        ApplyPage();
        fadePhase = FadePhase::FromBlack;
        break;
    case FadePhase::FromBlack:
        fadeClock += dt;
        if (fadeClock < fadeTime)
            SetFadeAlpha(1.0f - SmoothStep(fadeClock / fadeTime));
        else
        {
            SetFadeAlpha(0.0f);
            pageState = PageState::Showing;
            fadePhase = FadePhase::ToBlack;
            fadeClock = 0.0f;
            pageShown = true;
        }
        break;
    }
}

// ---- Skipping ----

void InstructionPage::UpdateSkipPrompt(float dt)
{
    // Either clock keeps the prompt alive and both run down together, so one may fall below zero;
    // that is why the tests ask for > 0.
    if (skipPromptClock > 0.0f || introPromptClock > 0.0f)
    {
        skipPromptClock -= dt;
        introPromptClock -= dt;
        const float ratio = blinkClock / blinkPeriod;
        // Brightness swings between 0.48 and 1. The two formulas meet at both ends, so a change of
        // direction makes no jump; halfway, rising gives 0.48 + 0.26 and falling 1 - 0.26, both
        // 0.74.
        const float b = blinkRising ? 0.48f + 0.52f * ratio : 1.0f - 0.52f * ratio;
        if (skipPrompt != nullptr)
        {
            for (int k = 0; k < 3; ++k)
                skipPrompt->sprite.colour[k] = std::clamp(b, 0.0f, 1.0f);
            skipPrompt->sprite.colour[3] = 0.5f;
        }
        blinkClock += dt;
        if (blinkClock > blinkPeriod)
        {
            blinkClock = 0.0f;
            blinkRising = !blinkRising;
        }
    }
    else if (skipPrompt != nullptr)
        skipPrompt->active = false;
}

// Skipping takes two presses: the first shows the prompt and opens a window of skipPromptTime, a
// second one inside it skips. Once the window has run out, a press counts as the first again. A
// prompt blinking on introPromptClock alone does not open the window.
void InstructionPage::ReadSkipInput()
{
    const bool pressed = Input::IsKeyTriggered(KeyCode::Escape) || Input::IsKeyTriggered(KeyCode::Return) ||
                         PausePressed(0) || PausePressed(1);
    if (!pressed || skipped)
        return;
    if (skipPromptClock > 0.0f)
    {
        // The last index makes the Black phase load the level instead of turning a page. No page
        // object is switched, so the picture on show stays until the fade covers it. fadeHold is
        // left alone, so a hold still running is waited out.
        currentPage = static_cast<int>(pages.size()) - 1;
        fadeClock = 0.0f;
        pageState = PageState::Turning;
        fadePhase = FadePhase::ToBlack;
        pageShown = false;
        if (skipPrompt != nullptr)
            skipPrompt->active = false;
        skipped = true;
        return;
    }
    skipPromptClock = skipPromptTime;
    introPromptClock = 0.0f;
    if (skipPrompt != nullptr)
    {
        skipPrompt->active = true;
        skipPrompt->SetTexture(false, true, SkipPromptPath, 1.0f, 1.0f);
        skipPrompt->SetScale(0.4f, 0.4f);
    }
}

// ---- Files ----

void InstructionPage::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
    // The pages are a list, each page's and panel's keys numbered: by hand.
    WriteXmlElement(document, parent, "totalPages", static_cast<int>(pages.size()));
    // The counts come from the vectors, not from totalPages or panelSize, so they match the
    // entries written here. pageDetails and editorCamBox serve the editor and are not stored.
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        const int p = static_cast<int>(i);
        const Page& page = pages[i];
        WriteXmlElement(document, parent, PageKey("pageName", p).c_str(), page.pageName);
        WriteXmlElement(document, parent, PageKey("pontaPositionX", p).c_str(), page.pontaPosition.x);
        WriteXmlElement(document, parent, PageKey("pontaPositionY", p).c_str(), page.pontaPosition.y);
        WriteXmlElement(document, parent, PageKey("notPontaPositionX", p).c_str(), page.notPontaPosition.x);
        WriteXmlElement(document, parent, PageKey("notPontaPositionY", p).c_str(), page.notPontaPosition.y);
        WriteXmlElement(document, parent, PageKey("pontaActive", p).c_str(), page.pontaActive);
        WriteXmlElement(document, parent, PageKey("notPontaActive", p).c_str(), page.notPontaActive);
        WriteXmlElement(document, parent, PageKey("panelSize", p).c_str(), static_cast<int>(page.panels.size()));
        for (std::size_t j = 0; j < page.panels.size(); ++j)
        {
            const int q = static_cast<int>(j);
            const Panel& panel = page.panels[j];
            WriteXmlElement(document, parent, PanelKey("cameraPosX", p, q).c_str(), panel.cameraPos.x);
            WriteXmlElement(document, parent, PanelKey("cameraPosY", p, q).c_str(), panel.cameraPos.y);
            WriteXmlElement(document, parent, PanelKey("cameraSizeX", p, q).c_str(), panel.cameraSize.x);
            WriteXmlElement(document, parent, PanelKey("cameraSizeY", p, q).c_str(), panel.cameraSize.y);
            WriteXmlElement(document, parent, PanelKey("delay", p, q).c_str(), panel.delay);
            WriteXmlElement(document, parent, PanelKey("gamePlay", p, q).c_str(), panel.gamePlay);
            WriteXmlElement(document, parent, PanelKey("transitTime", p, q).c_str(), panel.transitTime);
        }
    }
}

void InstructionPage::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
    ReadXmlInt(element, "totalPages", totalPages);
    totalPages = ClampCount(totalPages);
    pages.clear();
    for (int p = 0; p < totalPages; ++p)
    {
        // A new page starts with its defaults, and a key missing from the file leaves them in
        // place. A panelSize of 0 gives a page without panels, to which ValidatePages adds one at
        // Start.
        Page& page = pages.emplace_back();
        ReadXmlText(element, PageKey("pageName", p).c_str(), page.pageName);
        ReadVector(element, PageKey("pontaPositionX", p), PageKey("pontaPositionY", p), page.pontaPosition);
        ReadVector(element, PageKey("notPontaPositionX", p), PageKey("notPontaPositionY", p), page.notPontaPosition);
        ReadXmlBool(element, PageKey("pontaActive", p).c_str(), page.pontaActive);
        ReadXmlBool(element, PageKey("notPontaActive", p).c_str(), page.notPontaActive);
        ReadXmlInt(element, PageKey("panelSize", p).c_str(), page.panelSize);
        page.panelSize = ClampCount(page.panelSize);
        for (int q = 0; q < page.panelSize; ++q)
        {
            Panel& panel = page.panels.emplace_back();
            ReadVector(element, PanelKey("cameraPosX", p, q), PanelKey("cameraPosY", p, q), panel.cameraPos);
            ReadVector(element, PanelKey("cameraSizeX", p, q), PanelKey("cameraSizeY", p, q), panel.cameraSize);
            ReadXmlFloat(element, PanelKey("delay", p, q).c_str(), panel.delay);
            ReadXmlBool(element, PanelKey("gamePlay", p, q).c_str(), panel.gamePlay);
            ReadXmlFloat(element, PanelKey("transitTime", p, q).c_str(), panel.transitTime);
        }
    }
}

// ---- Editor ----

namespace
{
// A combo over names; true when the choice changed.
bool NamePicker(const char* label, std::string& value, const std::vector<std::string>& names)
{
    bool changed = false;
    if (ImGui::BeginCombo(label, value.c_str()))
    {
        for (const std::string& name : names)
            if (ImGui::Selectable(name.c_str(), name == value))
            {
                value = name;
                changed = true;
            }
        ImGui::EndCombo();
    }
    return changed;
}

// An unreadable file leaves the list empty rather than stale, and a level without a label is left
// out.
void ReadLevelLabels(std::vector<std::string>& labels)
{
    labels.clear();
    tinyxml2::XMLDocument document;
    if (document.LoadFile(LevelManagerSystem::LevelOrderPath) != tinyxml2::XML_SUCCESS)
        return;
    if (const tinyxml2::XMLElement* root = document.RootElement())
        for (const tinyxml2::XMLElement* level = root->FirstChildElement("Level"); level != nullptr;
             level = level->NextSiblingElement("Level"))
            if (const char* label = level->Attribute("label"))
                labels.emplace_back(label);
}

void DrawCameraBox(const InstructionPage::Panel& panel)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    // The view as a box in debug-line units, 100 to a world unit, with half of 1920 x 1080 times
    // cameraSize on each side. Position (2, 1) and size (0.5, 0.5) give x from 200 - 480 = -280 to
    // 680 and y from 100 - 270 = -170 to 370.
    const float left = 100.0f * panel.cameraPos.x - 960.0f * panel.cameraSize.x;
    const float right = 100.0f * panel.cameraPos.x + 960.0f * panel.cameraSize.x;
    const float bottom = 100.0f * panel.cameraPos.y - 540.0f * panel.cameraSize.y;
    const float top = 100.0f * panel.cameraPos.y + 540.0f * panel.cameraSize.y;
    graphics->DrawDebugLine(1.0f, 1.0f, 0.0f, left, bottom, right, bottom);
    graphics->DrawDebugLine(1.0f, 1.0f, 0.0f, right, bottom, right, top);
    graphics->DrawDebugLine(1.0f, 1.0f, 0.0f, right, top, left, top);
    graphics->DrawDebugLine(1.0f, 1.0f, 0.0f, left, top, left, bottom);
}
}

void InstructionPage::Inspect()
{
    if (refreshLevelLabels)
    {
        ReadLevelLabels(levelLabels);
        refreshLevelLabels = false;
    }
    NamePicker("Level", loadLevelName, levelLabels);
    InspectStoredFields(storedFields, *this);

    std::vector<std::string> childNames;
    for (GameObject* child : owner->transform.GetChildren())
        childNames.push_back(child->name);
    NamePicker("Ponta Name", pontaName, childNames);
    NamePicker("nonPonta Name", notPontaName, childNames);
    NamePicker("Camera Name", mainCameraName, childNames);

    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        Page& page = pages[i];
        // The widgets of all pages have the same labels, so ImGui tells them apart by this pushed
        // index. Every push needs its PopID, which is why the break after an erase waits until
        // then.
        ImGui::PushID(static_cast<int>(i));
        ImGui::Text("Page %d", static_cast<int>(i));
        NamePicker("page", page.pageName, childNames);
        ImGui::Checkbox("pageDetails", &page.pageDetails);
        if (page.pageDetails)
        {
            ImGui::Checkbox("pontaActive", &page.pontaActive);
            ImGui::InputFloat2("pontaPos", &page.pontaPosition.x);
            ImGui::Checkbox("nonPontaActive", &page.notPontaActive);
            ImGui::InputFloat2("nonPontaPos", &page.notPontaPosition.x);
            for (std::size_t j = 0; j < page.panels.size(); ++j)
            {
                Panel& panel = page.panels[j];
                ImGui::PushID(static_cast<int>(j));
                ImGui::Text("Panel %d", static_cast<int>(j));
                ImGui::InputFloat2("cameraPos", &panel.cameraPos.x);
                ImGui::InputFloat2("cameraScale", &panel.cameraSize.x);
                ImGui::Checkbox("gamePlay", &panel.gamePlay);
                ImGui::InputFloat("delay", &panel.delay);
                ImGui::InputFloat("transitTime", &panel.transitTime);
                ImGui::Checkbox("editorCamBox", &panel.editorCamBox);
                if (panel.editorCamBox)
                    DrawCameraBox(panel);
                ImGui::PopID();
            }
            if (ImGui::Button("panelAdd"))
                page.panels.emplace_back();
            ImGui::SameLine();
            // A page's last panel cannot be removed, as ApplyPage needs one.
            if (ImGui::Button("panelDel") && page.panels.size() > 1)
                page.panels.pop_back();
            page.panelSize = static_cast<int>(page.panels.size());
        }
        bool erased = false;
        if (ImGui::Button("delete page"))
        {
            pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(i));
            // After the erase the reference to this page is no longer valid and later pages have
            // moved up, so the loop stops and the rest is drawn on the next call.
            erased = true;
        }
        ImGui::PopID();
        if (erased)
            break;
    }
    // ValidatePages runs only at Start, so a page added later has to bring its first panel along.
    if (ImGui::Button("add pages"))
        pages.emplace_back().panels.emplace_back();
    ImGui::SameLine();
    if (ImGui::Button("delete last page") && !pages.empty())
        pages.pop_back();
    totalPages = static_cast<int>(pages.size());
}
