#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class GameObject;
class InputProfile;
class ParticleEmitter;
class RigidBody2D;
class TextRenderer;

// What the tester's pages build and hold. It lives for the run, shared by
// every tester, so a page keeps its objects and settings while another page
// is shown; the objects go with the level when the last tester goes.
struct UnitTestState
{
    using Colour = std::array<float, 4>;

    // ---- Input page ----
    InputProfile* profile1 = nullptr;
    InputProfile* profile2 = nullptr;
    // The tester asked the input service for these itself (a player's handle
    // is only borrowed, never released here).
    bool requested1 = false;
    bool requested2 = false;
    GameObject* test1 = nullptr;
    GameObject* test2 = nullptr;
    ParticleEmitter* emitter1 = nullptr;
    ParticleEmitter* emitter2 = nullptr;

    // ---- Camera page ----
    int splitCount = 1;
    bool backgroundSplitFlag = true;

    // ---- Physics page ----
    std::vector<GameObject*> testWalls;
    GameObject* testPlayer = nullptr;
    RigidBody2D* testPlayerBody = nullptr;

    // ---- Object page ----
    GameObject* grandparent = nullptr;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* branchParent = nullptr;
    GameObject* firstChild = nullptr;
    GameObject* secondChild = nullptr;
    std::vector<GameObject*> batchList;
    bool batchRequest = false;
    Colour batchColour{0.0f, 0.0f, 0.0f, 0.5f};

    // ---- Particle page ----
    GameObject* particleObject = nullptr;
    ParticleEmitter* particleEmitter = nullptr;
    GameObject* particlePlayer = nullptr;
    RigidBody2D* particlePlayerBody = nullptr;

    // ---- Font page ----
    GameObject* textObject = nullptr;
    TextRenderer* text = nullptr;

    // The lines the last frame printed, in order.
    struct PrintedLine
    {
        std::string text;
        Vector2 position;
        float size = 0.0f;
        std::uint8_t alignment = 0;
    };
    std::vector<PrintedLine> printed;
};

// An interactive bench for the engine services, placed on any object of a
// level. Every frame it prints the frame rate and the current page with the
// font service; each page exercises one service on its number keys and writes
// the detailed results to standard output. Escape ends the program.
class UnitTesting : public ScriptableBehaviour
{
public:
    enum Page
    {
        MenuPage = 0,
        CameraPage = 4,
        PhysicsPage = 5,
        InputPage = 6,
        ObjectPage = 7,
        ParticlePage = 9,
        FontPage = 10,
        FilePage = 11,
    };

    static constexpr int BatchRows = 25;
    static constexpr int BatchColumns = 40;

    explicit UnitTesting(GameObject* owner);
    ~UnitTesting() override;

    ScriptableBehaviour* Clone(GameObject* newOwner) override;
    // A plain light grey screen behind the pages.
    void Start() override;
    void Update() override;

    static UnitTestState& State();
    // Back to the state of a fresh run, forgetting (not destroying) what it
    // holds: for runs of several levels in one process.
    static void ResetRunState();

    // The colour after c in the stress batches' cycle.
    static UnitTestState::Colour NextBatchColour(UnitTestState::Colour c);
    // The four texts of the font page.
    static const std::string LongText1;
    static const std::string LongText1Lines;
    static const std::string LongText2;
    static const std::string LongText2Lines;
    // "---... Testing <name> ---...": the file page's banner line.
    static std::string Banner(const std::string& testName);

    int page = 0;
    int subPage = 0;

private:
    void MenuUpdate();
    void InputUpdate();
    void CameraUpdate();
    void PhysicsUpdate();
    void ObjectUpdate();
    void LinearHeritageUpdate();
    void BranchedHeritageUpdate();
    void StressUpdate();
    void ParticleUpdate();
    void ParticleControlUpdate(bool linear);
    void InverseUpdate();
    void FontUpdate();
    void FileUpdate();
    void AbsoluteFileUpdate();
    void RelativeFileUpdate();

    void ReleaseInputTest();
    void DestroyBatches();
    void DestroyParticleTest();
};
