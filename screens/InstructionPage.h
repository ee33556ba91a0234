#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

class UIRenderer;

// Runs a comic level: pages of artwork, each cut into panels that a camera
// rests on, glides and zooms between; a fade to black between pages; after
// the last page the level named by loadLevelName. A panel marked gamePlay
// hands the screen to a small piece of play (a tutorial, a demo, a reveal)
// and waits until that play calls ReleaseGameplayWait.
//
// The play finds out where the comic stands through OnPageChange, sent to
// the behaviours of the comic's own object and of its two characters: -1
// once at Start, and the page index whenever a gameplay panel is reached.
// A page applied on a gameplay panel tells Ponta, the other character, then
// the comic's own object; a camera arriving on one tells the own object
// first, then Ponta, then the other. Receivers written against either order
// exist, so both are kept.
//
// Either player skips with "Pause" (or Escape / Enter on the keyboard): the
// first press shows the prompt for skipPromptTime seconds, a second press
// within them fades out and leaves. Every clock counts scaled time.
class InstructionPage : public ScriptableBehaviour
{
public:
    struct Panel
    {
        Vector2 cameraSize{1.0f, 1.0f};
        Vector2 cameraPos{0.0f, 0.0f};
        bool gamePlay = false;
        // The value of the rest clock at which the camera leaves the panel.
        float delay = 1.0f;
        float transitTime = 1.0f;
        bool editorCamBox = true;
    };
    struct Page
    {
        std::string pageName;
        GameObject* pageObject = nullptr;
        Vector2 pontaPosition{0.0f, 0.0f};
        Vector2 notPontaPosition{0.0f, 0.0f};
        bool pontaActive = true;
        bool notPontaActive = true;
        int panelSize = 1;
        std::vector<Panel> panels;
        bool pageDetails = true;
    };

    // Counts read from a file beyond this are taken as this.
    static constexpr int MaxCount = 256;
    static constexpr const char* SkipPromptPath = "Data/Assets/Comic/ComicSkip.png";

    explicit InstructionPage(GameObject* owner);
    ~InstructionPage() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;

    // Ends the running comic's gameplay wait: clears gamePlay on its current
    // panel. Nothing when no comic runs.
    static void ReleaseGameplayWait();
    // The running comic: set by the newest comic built and claimed again by
    // the comic that starts; cleared only by that comic going.
    static InstructionPage* current;

    void ApplyPage();
    void StepPanel();
    void NextPage();

    // ---- Configured ----
    std::string pontaName;
    std::string notPontaName;
    std::string loadLevelName;
    std::string mainCameraName = "MainCam";
    float delay = 1.0f;
    float fadeTime = 0.5f;
    int totalPages = 0;
    std::vector<Page> pages;

    // ---- Run time ----
    int currentPage = 0;
    int currentPanel = 0;
    int panelCount = 0;
    float restClock = 0.0f;
    float panelDelay = 0.0f;
    float transitClock = 0.0f;
    float transitTime = 0.0f;
    // Index of the move target in the current page; -1 for none.
    int targetPanel = -1;
    GameObject* pontaObject = nullptr;
    GameObject* notPontaObject = nullptr;
    GameObject* cameraObject = nullptr;
    UIRenderer* blackFade = nullptr;
    UIRenderer* skipPrompt = nullptr;
    // Turning: the fade to the next page runs; Showing: the page's panels run.
    enum class PageState : std::uint8_t
    {
        Showing = 0,
        Turning = 1,
    };
    // The turn of a page: to black (after the hold), the swap while black,
    // and back from black. A comic opens coming in from black.
    enum class FadePhase : std::uint8_t
    {
        ToBlack = 0,
        Black = 1,
        FromBlack = 2,
    };
    PageState pageState = PageState::Turning;
    FadePhase fadePhase = FadePhase::FromBlack;
    float fadeHold = 0.0f;
    float fadeClock = 0.0f;
    bool pageShown = false;
    float skipPromptTime = 3.0f;
    float skipPromptClock = 0.0f;
    // No opening blink: the prompt asks for a second press, so it shows
    // after the first one.
    float introPromptClock = 0.0f;
    bool blinkRising = true;
    float blinkClock = 0.0f;
    float blinkPeriod = 0.8f;
    bool skipped = false;
    // The next level is asked for once, however long the switch takes.
    bool levelRequested = false;
    bool started = false;

    // ---- Editor ----
    std::vector<std::string> levelLabels;
    bool refreshLevelLabels = true;

    Panel* CurrentPanel();

private:
    void SendPageChange(GameObject* object, int page);
    void SetFadeAlpha(float alpha);
    void RequestNextLevel();
    void UpdateSkipPrompt(float dt);
    void ReadSkipInput();
    void PlaceCamera(const Vector2& position, const Vector2& scale);
    bool ValidatePages();
};
