/*
 * Runs a key-driven test menu inside the engine. Start sets a grey background; each Update clears
 * the record of printed text, prints the frame rate and calls the handler of the current page,
 * which draws its lines and then reacts to keys. page selects the area and subPage a test within
 * it, and a change to either shows on the next Update. Objects, emitters and input profiles live
 * in one UnitTestState shared by all testers, so whoever destroys an object must also clear its
 * handle there. The helpers tolerate absent engine services by returning null or doing nothing.
 */
#include "editor/UnitTesting.h"

#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/TimeSystem.h"
#include "gameplay/PlayerProfile.h"
#include "graphics/Background.h"
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody2D.h"
#include "platform/FileSystem.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// Built during static initialization, so no other code here has to register the class. The
// constructor passes the same name to its base.
const BehaviourRegistration<UnitTesting> registration("UnitTesting");

using Colour = UnitTestState::Colour;

constexpr Colour Black{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Colour White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour Grey{0.2f, 0.2f, 0.2f, 1.0f};
constexpr Colour Red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Colour Green{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Colour Blue{0.0f, 0.0f, 1.0f, 1.0f};

// Testers alive; the last one to go lets the level take the objects.
int liveTesters = 0;

// The one state behind every tester. As a function-local static it is built on first use, so it
// does not depend on the order in which the program's other statics are initialized.
UnitTestState& TheState()
{
    static UnitTestState state;
    return state;
}

// Pressed is for actions that must happen once per key press, such as changing page or creating
// objects; Held is for those that repeat on every frame the key is down, such as moving or
// applying force.
bool Pressed(KeyCode key) { return Input::IsKeyTriggered(key); }
bool Held(KeyCode key) { return Input::IsKeyDown(key); }

// Records the text before looking for the font system, so printed holds what the frame asked for
// even when nothing can be drawn. Update empties the record first, which keeps it to a single
// frame. The colour goes to the font system but is not recorded.
void Print(const std::string& text, float x, float y, float size, std::uint8_t alignment, const Colour& colour)
{
    TheState().printed.push_back({text, {x, y}, size, alignment});
    if (FontSystem* fonts = FontSystem::Get())
        fonts->Print(text, x, y, size, alignment, colour[0], colour[1], colour[2], colour[3]);
}

void Title(const std::string& text) { Print(text, 0.0f, 2.5f, 48.0f, 1, Black); }

// Menu items from y 2 down, 0.5 apart, in the order given.
void Items(const std::vector<std::string>& items)
{
    // The first item sits at 2.0 and item n at 2.0 - 0.5 * (n - 1), so a ninth item lands at -2.0,
    // still above the return line at -3.0.
    float y = 2.0f;
    for (const std::string& item : items)
    {
        Print(item, 0.0f, y, 24.0f, 1, Black);
        y -= 0.5f;
    }
}

void ReturnLine(const std::string& text) { Print(text, 0.0f, -3.0f, 24.0f, 1, Black); }

// Gives null when there is no object manager. Callers check the result before adding components,
// since AddSprite and AddComponent need a real object.
GameObject* MakeObject(const std::string& name, Vector2 position)
{
    ObjectManager* objects = ObjectManager::Get();
    return objects != nullptr ? objects->CreateObject(name, position) : nullptr;
}

// object must not be null. The colour is copied element by element into the sprite's own array, so
// later changes to the argument do not reach the sprite.
SpriteRenderer* AddSprite(GameObject* object, const Colour& colour)
{
    SpriteRenderer* sprite = object->AddComponent<SpriteRenderer>();
    std::copy(colour.begin(), colour.end(), sprite->sprite.colour);
    return sprite;
}

// Accepts null, so the pages can pass a handle without testing it first. It receives the pointer
// by value and cannot clear the caller's copy; the caller has to do that, or a later key press
// would use a destroyed object.
void Destroy(GameObject* object)
{
    if (object == nullptr)
        return;
    if (ObjectManager* objects = ObjectManager::Get())
        objects->Destroy(object);
}

Background* ScreenBackground()
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    return graphics != nullptr ? graphics->views.background : nullptr;
}

void SetBackground(const std::string& path)
{
    if (Background* background = ScreenBackground())
        background->SetTexture(true, true, path, 1.0f, 1.0f);
}

// The texture is set first and the colour second, so the 0.9 grey written here is the value that
// stays.
void LightGreyBackground()
{
    SetBackground("Data/Assets/White.png");
    if (Background* background = ScreenBackground())
    {
        const Colour grey{0.9f, 0.9f, 0.9f, 1.0f};
        std::copy(grey.begin(), grey.end(), background->colour);
    }
}

// The input page's handle for player index: the player record's own when it
// holds one (start-up gives records 0 and 1 profiles 0 and 1), otherwise a
// fresh one when its key map is free. Requesting a key map already handed out
// is the input service's fatal error, so it is never asked for one.
InputProfile* TakeProfile(int index, bool& requested)
{
    // Becomes true only on the path that calls GetProfile. ReleaseRequestedProfiles relies on this
    // flag to leave alone a profile that belongs to a player record. A null result with the flag
    // false means the key map is already taken by someone else.
    requested = false;
    if (PlayerProfile* player = GetPlayerProfile(index))
        if (InputProfile* held = player->GetInputProfile())
            return held;
    if (Input::GetKeyMap(index).allocated)
        return nullptr;
    requested = true;
    return Input::GetProfile(index);
}

// Prints the heading even when there is no profile, so the log shows that a request came back
// empty.
void DumpProfile(const char* heading, const InputProfile* profile)
{
    std::cout << heading << '\n';
    if (profile != nullptr)
        std::cout << *profile;
    std::cout << std::endl;
}

// Returns the object and, through the reference, its emitter. When no object can be made the
// emitter argument is left as it was. Components are added only after the null check.
GameObject* MakeInputTestObject(const std::string& name, Vector2 position, const Colour& colour,
                                ParticleEmitter*& emitter)
{
    GameObject* object = MakeObject(name, position);
    if (object == nullptr)
        return nullptr;
    AddSprite(object, colour);
    emitter = object->AddComponent<ParticleEmitter>();
    emitter->SetEmissionStyle(1);
    // The emitter's own emission is switched off here; on the input page particles are asked for
    // through Burst, so a puff answers a button.
    emitter->isEmitting_ = false;
    emitter->RandomizeParticleColours();
    return object;
}

// The emitter is null when its object could not be created, so the check lets DriveProfile run
// with a profile alone.
void Burst(ParticleEmitter* emitter)
{
    if (emitter != nullptr)
        emitter->Emit("", 0.0f);
}

// Works on the world position, so the step has the same direction and length whether or not the
// object has a parent.
void Move(GameObject* object, Vector2 by)
{
    if (object != nullptr)
        object->transform.SetWorldPosition(object->transform.GetWorldPosition() + by);
}

// The particle page's held keys: each steps one setting of the emitter by
// delta a frame and prints the new value, in this order. The direction
// range only means something to a linear emission.
struct ParticleStep
{
    KeyCode key;
    bool linearOnly;
    const char* label;
    float delta;
    // Points at an instance of StepField or StepSetting. The table can hold both kinds because
    // their signatures are the same.
    void (*apply)(ParticleEmitter& emitter, const char* label, float delta);
};

template <typename T>
void ReportSetting(const char* label, T value)
{
    std::cout << label << value << std::endl;
}

// Straight into the member, in its own type (a count steps by whole ones).
template <auto field>
void StepField(ParticleEmitter& e, const char* label, float delta)
{
    using Value = std::remove_reference_t<decltype(e.*field)>;
    // The delta is converted to the member's type before the addition. For an integer member 1.0
    // becomes 1, but 0.05 would become 0 and change nothing, so rows for such a member need whole
    // deltas.
    e.*field += static_cast<Value>(delta);
    ReportSetting(label, e.*field);
}

// Through the setter, which refuses a negative value with its own line.
template <float ParticleEmitter::*field, void (ParticleEmitter::*set)(float)>
void StepSetting(ParticleEmitter& e, const char* label, float delta)
{
    (e.*set)(e.*field + delta);
    // Reads the member back instead of printing the requested sum, so the log shows what the
    // setter accepted. With a value of 0.05 and a delta of -0.1 the setter is offered -0.05 and
    // refuses it, and 0.05 is printed again.
    ReportSetting(label, e.*field);
}

// Each name is a function pointer fixed at compile time. Counts and the direction range are
// written directly; the other settings go through their setters and so get the check for negative
// values.
constexpr auto StepCount = StepField<&ParticleEmitter::emissionCount_>;
constexpr auto StepDirectionRange = StepField<&ParticleEmitter::emissionDirectionRange_>;
constexpr auto StepRate = StepSetting<&ParticleEmitter::emissionRate_, &ParticleEmitter::SetEmissionRate>;
constexpr auto StepLifeTime = StepSetting<&ParticleEmitter::lifeTime_, &ParticleEmitter::SetLifeTime>;
constexpr auto StepVelocityRange =
    StepSetting<&ParticleEmitter::velocityRange_, &ParticleEmitter::SetVelocityRange>;
constexpr auto StepLifeTimeRange =
    StepSetting<&ParticleEmitter::lifeTimeRange_, &ParticleEmitter::SetLifeTimeRange>;

// The deltas are per frame and are not scaled by the frame time: holding 8 for ten frames adds 10
// * 0.1 = 1.0 to the lifetime. Rows marked true are skipped for the radial emitter. The keys must
// agree with the menu text in ParticleControlUpdate, which is written out separately.
const ParticleStep particleSteps[] = {
    {KeyCode::Alpha4, false, "Emission count: ", 1.0f, StepCount},
    {KeyCode::Alpha5, false, "Emission count: ", -1.0f, StepCount},
    {KeyCode::Alpha6, false, "Emission rate: ", -0.05f, StepRate},
    {KeyCode::Alpha7, false, "Emission rate: ", 0.05f, StepRate},
    {KeyCode::Alpha8, false, "Particle lifetime: ", 0.1f, StepLifeTime},
    {KeyCode::Alpha9, false, "Particle lifetime: ", -0.1f, StepLifeTime},
    {KeyCode::W, false, "Velocity range: ", 0.1f, StepVelocityRange},
    {KeyCode::S, false, "Velocity range: ", -0.1f, StepVelocityRange},
    {KeyCode::A, false, "Lifetime range: ", 0.5f, StepLifeTimeRange},
    {KeyCode::D, false, "Lifetime range: ", -0.5f, StepLifeTimeRange},
    {KeyCode::Q, true, "Direction range: ", 1.0f, StepDirectionRange},
    {KeyCode::E, true, "Direction range: ", -1.0f, StepDirectionRange},
};

// Moves one player's object and fires its emitter from the profile's named inputs. profile must
// not be null, while object and emitter may be, because Move and Burst check them. The device is
// asked for on every call, so ToggleDevice takes effect at the next frame.
void DriveProfile(const InputProfile* profile, int player, GameObject* object, ParticleEmitter* emitter)
{
    const float dt = Time::scaledFrameTime;
    if (profile->IsGamepad())
    {
        // The trigger scales the speed from 1 upwards: at rest it is 0 * 10 + 1 = 1 unit per
        // second, half pressed 6, and fully pressed 11 when the axis reads 1. The added 1 keeps
        // the stick usable without the trigger.
        const float speed = profile->GetAxis("LeftTrigger") * 10.0f + 1.0f;
        Move(object, Vector2{profile->GetAxis("Horizontal_L"), profile->GetAxis("Vertical_L")} * speed * dt);
        if (profile->GetKeyDown("LeftThumbstick"))
            Burst(emitter);
        if (profile->GetKeyDown("RightThumbstick"))
            Burst(emitter);
    }
    else
    {
        // The four directions are tested separately, so two neighbouring keys combine into a
        // diagonal and opposite keys cancel out. Each moves the object by dt, which is 1 unit per
        // second of scaled time.
        if (profile->GetKey("Left"))
            Move(object, {-dt, 0.0f});
        if (profile->GetKey("Right"))
            Move(object, {dt, 0.0f});
        if (profile->GetKey("Up"))
            Move(object, {0.0f, dt});
        if (profile->GetKey("Down"))
            Move(object, {0.0f, -dt});
    }
    // These actions are read for both kinds of device, by name, so the same loop covers gamepad
    // buttons and keyboard keys. Two actions in one frame give two bursts.
    for (const char* action : {"ActionUp", "ActionDown", "ActionLeft", "ActionRight"})
        if (profile->GetKeyDown(action))
        {
            Burst(emitter);
            std::cout << "Player " << player << ' ' << action << std::endl;
        }
}

// Clears the handles without destroying anything, for use when the objects' lifetime is already in
// someone else's hands. A pending batch request is dropped too, so a later tester does not start
// by building one. Every new object handle added to the state has to be cleared here as well.
void ForgetObjects(UnitTestState& s)
{
    s.test1 = s.test2 = nullptr;
    s.emitter1 = s.emitter2 = nullptr;
    s.testWalls.clear();
    s.testPlayer = nullptr;
    s.testPlayerBody = nullptr;
    s.grandparent = s.parent = s.child = nullptr;
    s.branchParent = s.firstChild = s.secondChild = nullptr;
    s.batchList.clear();
    s.batchRequest = false;
    s.particleObject = nullptr;
    s.particleEmitter = nullptr;
    s.particlePlayer = nullptr;
    s.particlePlayerBody = nullptr;
    s.textObject = nullptr;
    s.text = nullptr;
}

// Hands back only the profiles this page requested itself; one borrowed from a player record stays
// with that record. All handles and flags are then cleared, so a second call releases nothing
// twice.
void ReleaseRequestedProfiles(UnitTestState& s)
{
    if (s.requested1)
        Input::ReleaseProfile(s.profile1);
    if (s.requested2)
        Input::ReleaseProfile(s.profile2);
    s.profile1 = s.profile2 = nullptr;
    s.requested1 = s.requested2 = false;
}
}

// Text for the font page. The pair LongText1 and LongText1Lines is shown with a box 300 wide, the
// second with blank lines written into it, so automatic wrapping and explicit line breaks can be
// compared.
const std::string UnitTesting::LongText1 =
    "This is a very very very very long string that should have wrapped around Some say this string might even "
    "take up a few lines. Who knows for sure? It might even be considered an essay. That likes to wrap around. "
    "Some might say that it should be called a wrapsay";
const std::string UnitTesting::LongText1Lines =
    "This is a very very very very long string that should have wrapped around. \n\n"
    "Some say this string might even take up a few lines. Who knows for sure? \n\n"
    "It might even be considered an essay. That likes to wrap around. \n\n"
    "Some might say that it should be called a wrapsay";
// This pair is shown with a box width of 0, the unbounded case: LongText2 contains no breaks of
// its own, while LongText2Lines is divided only by the newlines in the string.
const std::string UnitTesting::LongText2 =
    "Some say that this string should learn how to wrap around for readability. It is very impolite to talk so "
    "much without giving people space.";
const std::string UnitTesting::LongText2Lines =
    "Some say that this string should learn how to wrap around for readability. \n\n"
    "He knows that is very impolite to talk so much without giving people space.\n\n"
    "He tries by putting in new lines";

// The count is paired with the destructor, which uses it to find the last tester. Clones pass
// through here too, so they are counted.
UnitTesting::UnitTesting(GameObject* owner) : ScriptableBehaviour(owner, "UnitTesting") { ++liveTesters; }

UnitTesting::~UnitTesting()
{
    // The level's teardown destroys the objects in any order: only forget them.
    if (--liveTesters == 0)
    {
        // Reached only when the count falls to 0; while another tester lives, the shared handles
        // are still in use. Profiles are not scene objects, so the ones requested here are
        // released rather than merely forgotten.
        UnitTestState& s = TheState();
        ForgetObjects(s);
        ReleaseRequestedProfiles(s);
    }
}

// The copy starts with its own page and subPage, as nothing is carried over from this tester, but
// it works on the same shared state.
ScriptableBehaviour* UnitTesting::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<UnitTesting>(); }

UnitTestState& UnitTesting::State() { return TheState(); }

// Puts the shared state back to its defaults. The profiles must be released before the assignment,
// because the assignment overwrites the only handles and flags that say which ones to return.
// Scene objects are not destroyed; their handles are simply lost.
void UnitTesting::ResetRunState()
{
    UnitTestState& s = TheState();
    ReleaseRequestedProfiles(s);
    s = UnitTestState{};
}

void UnitTesting::Start() { LightGreyBackground(); }

void UnitTesting::Update()
{
    // Must come before the first Print of the frame, otherwise lines from earlier frames would
    // pile up in the record.
    TheState().printed.clear();
    Print(std::to_string(Time::framesPerSecond), -4.0f, 4.0f, 48.0f, 0, White);
    // Only lowers the engine's running flag; the rest of this Update still runs.
    if (Pressed(KeyCode::Escape))
        if (Engine* engine = Engine::Get())
            engine->running = false;
    switch (page)
    {
    case MenuPage: MenuUpdate(); break;
    case InputPage: InputUpdate(); break;
    case CameraPage: CameraUpdate(); break;
    case PhysicsPage: PhysicsUpdate(); break;
    case ObjectPage: ObjectUpdate(); break;
    case ParticlePage: ParticleUpdate(); break;
    case FontPage: FontUpdate(); break;
    case FilePage: FileUpdate(); break;
    // An unknown page number falls back to the menu, which is first drawn on the next Update.
    default: page = MenuPage; break;
    }
}

// ---- Main menu ----

void UnitTesting::MenuUpdate()
{
    Title("Unit Tester");
    Items({"1. Input System tests", "2. Camera System tests", "3. Object Manager tests", "4. Physics System tests",
           "5. Particle System tests", "6. Font System tests", "7. File System tests"});
    static const std::pair<KeyCode, int> choices[] = {
        {KeyCode::Alpha1, InputPage},    {KeyCode::Alpha2, CameraPage},   {KeyCode::Alpha3, ObjectPage},
        {KeyCode::Alpha4, PhysicsPage},  {KeyCode::Alpha5, ParticlePage}, {KeyCode::Alpha6, FontPage},
        {KeyCode::Alpha7, FilePage}};
    for (const auto& [key, target] : choices)
        if (Pressed(key))
        {
            // The dispatch for this frame is already done, so the chosen page first runs on the
            // next Update. That keeps the key press that selected it from also being taken as a
            // choice on the new page. subPage is cleared so that the page opens at its own menu.
            page = target;
            subPage = 0;
            if (target == CameraPage)
                SetBackground("Data/Assets/Bgm.png");
        }
}

// ---- Input page ----

void UnitTesting::InputUpdate()
{
    UnitTestState& s = TheState();
    Title("Unit Tester");
    Items({"1. Request player input profiles", "2. Return player input profiles", "3. P1 Toggle control modes",
           "4. P2 Toggle control modes"});
    if (s.profile1 != nullptr && s.profile2 != nullptr)
        Print("Player input profiles active", 0.0f, 0.0f, 16.0f, 1, Black);

    // Driving comes before the request and release keys below, so the handles used here are those
    // left by the previous frame. A profile taken in this frame moves its object from the next one
    // on.
    if (s.profile1 != nullptr)
        DriveProfile(s.profile1, 1, s.test1, s.emitter1);
    if (s.profile2 != nullptr)
        DriveProfile(s.profile2, 2, s.test2, s.emitter2);

    // A second request while the test holds its handles would ask for key
    // maps already handed out (and build a second pair of objects).
    const bool holding = s.profile1 != nullptr || s.profile2 != nullptr || s.test1 != nullptr || s.test2 != nullptr;
    if (Pressed(KeyCode::Alpha1) && !holding)
    {
        // Either profile may come back null while its object is still made. The holding test
        // therefore looks at objects as well as profiles, and blocks another request until key 2
        // or 0 has cleared them all.
        s.profile1 = TakeProfile(0, s.requested1);
        s.profile2 = TakeProfile(1, s.requested2);
        DumpProfile("Profile1 keys", s.profile1);
        DumpProfile("Profile2 keys", s.profile2);
        s.test1 = MakeInputTestObject("Test1", {-3.0f, -1.5f}, {1.0f, 0.0f, 0.75f, 1.0f}, s.emitter1);
        s.test2 = MakeInputTestObject("Test2", {3.0f, -1.5f}, {0.0f, 1.0f, 1.0f, 1.0f}, s.emitter2);
    }
    if (Pressed(KeyCode::Alpha2))
        ReleaseInputTest();
    if (Pressed(KeyCode::Alpha3) && s.profile1 != nullptr)
        s.profile1->ToggleDevice();
    if (Pressed(KeyCode::Alpha4) && s.profile2 != nullptr)
        s.profile2->ToggleDevice();
    if (Pressed(KeyCode::Alpha0))
    {
        ReleaseInputTest();
        page = MenuPage;
        subPage = 0;
    }
}

// Shared by key 2 and the way back to the menu. It may be called with nothing held, since the
// profile flags are then false and Destroy ignores null. The emitters are only forgotten, being
// components of the two objects.
void UnitTesting::ReleaseInputTest()
{
    UnitTestState& s = TheState();
    ReleaseRequestedProfiles(s);
    Destroy(s.test1);
    Destroy(s.test2);
    s.test1 = s.test2 = nullptr;
    s.emitter1 = s.emitter2 = nullptr;
}

// ---- Camera page ----

void UnitTesting::CameraUpdate()
{
    UnitTestState& s = TheState();
    ReturnLine("0. Return to main menu");
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    SplitScreenViews& views = graphics->views;
    // All movement and zoom keys on this page act on the view at index 3, whatever the current
    // split count is.
    CameraView& view = views.views[3];
    const float dt = Time::scaledFrameTime;

    if (Pressed(KeyCode::Numpad0))
    {
        // Steps through 1, 2, 3, 4 and back to 1. The comparison with >= also brings a larger
        // stored value back to 1.
        s.splitCount = s.splitCount >= 4 ? 1 : s.splitCount + 1;
        views.SetSplitScreen(s.splitCount);
    }
    if (Pressed(KeyCode::Numpad3))
    {
        s.backgroundSplitFlag = !s.backgroundSplitFlag;
        if (Background* background = ScreenBackground())
            background->splitScreen = s.backgroundSplitFlag;
    }
    // The step is proportional to the view's own zoomRate on each axis and to the frame time, so
    // the zoom speed does not depend on the frame rate. Adding it enlarges the view's size,
    // subtracting it shrinks it.
    const Vector2 zoom{view.zoomRate.x * 5000000.0f * dt, view.zoomRate.y * 5000000.0f * dt};
    if (Held(KeyCode::Numpad9))
        view.size += zoom;
    if (Held(KeyCode::Numpad7))
        view.size -= zoom;
    // Panning covers 100 units per second of scaled time: a frame of 0.02 s moves the view by 2.
    if (Held(KeyCode::Numpad8))
        view.position.y += 100.0f * dt;
    if (Held(KeyCode::Numpad5))
        view.position.y -= 100.0f * dt;
    if (Held(KeyCode::Numpad4))
        view.position.x -= 100.0f * dt;
    if (Held(KeyCode::Numpad6))
        view.position.x += 100.0f * dt;
    if (Pressed(KeyCode::Alpha0))
    {
        page = MenuPage;
        subPage = 0;
        // Undoes what the page changed in the shared graphics state. The grey background is
        // applied after the reset, so that it is what the menu is left with.
        graphics->ResetViewsAndBackground();
        views.SetSplitScreen(1);
        LightGreyBackground();
    }
}

// ---- Physics page ----

void UnitTesting::PhysicsUpdate()
{
    UnitTestState& s = TheState();
    if (subPage == 0)
    {
        Title("Unit Tester - physics");
        Items({"1. Single object test - No Gravity", "2. Single object test - With Gravity"});
        ReturnLine("0. Return to main menu");
        // An empty list means the arena has not been built, so the walls appear on the first frame
        // of the page and are not doubled on later ones. Leaving with key 0 clears the list, which
        // makes the next visit build them again.
        if (s.testWalls.empty())
        {
            struct Wall
            {
                Vector2 scale;
                Vector2 position;
            };
            // Taking scale as full size, the pieces close into a box: the floor and ceiling reach
            // 17.5 / 2 = 8.75 to each side, where the inner faces of the side walls lie (9 -
            // 0.25), and the side walls reach 5.25, the outer faces of the floor and ceiling (5 +
            // 0.25).
            static const Wall walls[] = {{{17.5f, 0.5f}, {0.0f, -5.0f}},
                                         {{17.5f, 0.5f}, {0.0f, 5.0f}},
                                         {{0.5f, 10.5f}, {-9.0f, 0.0f}},
                                         {{0.5f, 10.5f}, {9.0f, 0.0f}}};
            for (const Wall& wall : walls)
                if (GameObject* object = MakeObject("Wall", wall.position))
                {
                    object->transform.SetWorldScale(wall.scale);
                    AddSprite(object, {0.5f, 0.5f, 0.5f, 1.0f});
                    object->AddComponent<Collider2D>();
                    s.testWalls.push_back(object);
                }
            // Called once after the whole set is added rather than after each wall.
            if (PhysicsSystem* physics = PhysicsSystem::Get())
                physics->SortStaticColliders();
        }
        for (int choice : {1, 2})
            if (Pressed(choice == 1 ? KeyCode::Alpha1 : KeyCode::Alpha2))
            {
                // The choice doubles as the sub-page number: 1 is the test without gravity and 2
                // the one with it. Both use the same player object, so its position and gravity
                // switch are set on every entry.
                subPage = choice;
                if (s.testPlayer == nullptr)
                {
                    s.testPlayer = MakeObject("Test player", {0.0f, 0.0f});
                    if (s.testPlayer != nullptr)
                    {
                        AddSprite(s.testPlayer, Grey);
                        // The body handle is stored together with the object and cleared with it,
                        // which is why the code below may use testPlayerBody after testing
                        // testPlayer alone.
                        s.testPlayerBody = s.testPlayer->AddComponent<RigidBody2D>();
                        s.testPlayer->AddComponent<Collider2D>();
                    }
                }
                if (s.testPlayer != nullptr)
                {
                    s.testPlayer->transform.SetWorldPosition({0.0f, 0.0f});
                    s.testPlayerBody->AffectedByGravity = choice == 2;
                }
            }
        if (Pressed(KeyCode::Alpha0))
        {
            for (GameObject* wall : s.testWalls)
                Destroy(wall);
            s.testWalls.clear();
            page = MenuPage;
        }
        return;
    }

    RigidBody2D* body = s.testPlayerBody;
    if (body != nullptr)
    {
        if (subPage == 1)
        {
            if (Held(KeyCode::W))
                body->AddForce({0.0f, 10.0f}, 0.0f);
            if (Held(KeyCode::A))
                body->AddForce({-10.0f, 0.0f}, 0.0f);
            if (Held(KeyCode::S))
                body->AddForce({0.0f, -10.0f}, 0.0f);
            if (Held(KeyCode::D))
                body->AddForce({10.0f, 0.0f}, 0.0f);
        }
        else
        {
            // With gravity on, W gives a single push of 1000 per press, a jump, instead of 10 for
            // every frame it is held. There is no downward key in this mode.
            if (Pressed(KeyCode::W))
                body->AddForce({0.0f, 1000.0f}, 0.0f);
            if (Held(KeyCode::A))
                body->AddForce({-10.0f, 0.0f}, 0.0f);
            if (Held(KeyCode::D))
                body->AddForce({10.0f, 0.0f}, 0.0f);
        }
    }
    // Leaves the walls standing, since the physics menu still shows them; only the player goes.
    // Both handles are cleared so that the next choice makes a new one.
    if (Pressed(KeyCode::Alpha0))
    {
        subPage = 0;
        Destroy(s.testPlayer);
        s.testPlayer = nullptr;
        s.testPlayerBody = nullptr;
    }
}

// ---- Object page ----

void UnitTesting::ObjectUpdate()
{
    switch (subPage)
    {
    // Each sub-page returns at once, so the object menu is neither drawn nor listening for keys
    // while a test is open.
    case 1: LinearHeritageUpdate(); return;
    case 2: BranchedHeritageUpdate(); return;
    case 3: StressUpdate(); return;
    default: break;
    }
    Title("Unit Tester - objects");
    Items({"1. Linear heritage test", "2. Branched heritage test", "3. Stress test"});
    ReturnLine("0. Return to main menu");
    if (Pressed(KeyCode::Alpha1))
        subPage = 1;
    if (Pressed(KeyCode::Alpha2))
        subPage = 2;
    if (Pressed(KeyCode::Alpha3))
        subPage = 3;
    if (Pressed(KeyCode::Alpha0))
    {
        page = MenuPage;
        subPage = 0;
    }
}

namespace
{
// A child of parent made by name, found again by name for its sprite.
GameObject* MakeChild(GameObject* parent, const std::string& name, Vector2 position, const Colour& colour)
{
    GameObject* object = MakeObject(name, position);
    if (object == nullptr)
        return nullptr;
    // The child is attached before the lookup, because GetChildByName can only find it among the
    // parent's children. If the lookup fails, the sprite goes to the new object directly and the
    // test carries on. parent must not be null.
    parent->transform.AddChild(object);
    GameObject* found = parent->transform.GetChildByName(name);
    AddSprite(found != nullptr ? found : object, colour);
    return object;
}
}

// Builds a chain of three objects and lets any level of it be destroyed. A null handle means that
// level is gone, so the keys may be pressed in any order or repeatedly.
void UnitTesting::LinearHeritageUpdate()
{
    UnitTestState& s = TheState();
    Title("Linear heritage test");
    Items({"1. Instantiate lineage", "2. Destroy Grandparent", "3. Destroy Parent", "4. Destroy Child"});
    ReturnLine("0. Return to objects menu");
    auto destroyLineage = [&s] {
        // Only the top of the chain is passed to Destroy; the handles below it are dropped along
        // with it, as the descendants are expected to go with their ancestor. Keeping them would
        // leave key 3 or 4 pointing at destroyed objects.
        Destroy(s.grandparent);
        s.grandparent = s.parent = s.child = nullptr;
    };
    if (Pressed(KeyCode::Alpha1))
    {
        // Clears an earlier lineage first, so pressing 1 repeatedly never leaves a chain in the
        // scene without handles.
        destroyLineage();
        s.grandparent = MakeObject("Test1", {-5.0f, -1.5f});
        if (s.grandparent != nullptr)
        {
            AddSprite(s.grandparent, Red);
            s.parent = MakeChild(s.grandparent, "Test2", {0.0f, -1.5f}, Green);
            if (s.parent != nullptr)
                s.child = MakeChild(s.parent, "Test3", {5.0f, -1.5f}, Blue);
        }
    }
    if (Pressed(KeyCode::Alpha2))
        destroyLineage();
    if (Pressed(KeyCode::Alpha3))
    {
        Destroy(s.parent);
        // The child hangs below the parent, so its handle is dropped here too. The grandparent
        // keeps its handle and can still be destroyed with key 2.
        s.parent = s.child = nullptr;
    }
    if (Pressed(KeyCode::Alpha4))
    {
        Destroy(s.child);
        s.child = nullptr;
    }
    if (Pressed(KeyCode::Alpha0))
    {
        destroyLineage();
        subPage = 0;
    }
}

// Like the linear test, but with two siblings under one parent: removing one child must leave the
// other and the parent in place, so each handle is cleared separately.
void UnitTesting::BranchedHeritageUpdate()
{
    UnitTestState& s = TheState();
    Title("Branched heritage test");
    Items({"1. Instantiate lineage", "2. Destroy Parent", "3. Destroy first child", "4. Destroy second child",
           "5. Destroy all children"});
    ReturnLine("0. Return to objects menu");
    auto destroyBranch = [&s] {
        Destroy(s.branchParent);
        s.branchParent = s.firstChild = s.secondChild = nullptr;
    };
    if (Pressed(KeyCode::Alpha1))
    {
        destroyBranch();
        s.branchParent = MakeObject("Parent", {0.0f, -0.5f});
        if (s.branchParent != nullptr)
        {
            AddSprite(s.branchParent, White);
            s.firstChild = MakeChild(s.branchParent, "child1", {-3.0f, -2.5f}, Green);
            s.secondChild = MakeChild(s.branchParent, "Test3", {3.0f, -2.5f}, Blue);
        }
    }
    if (Pressed(KeyCode::Alpha2))
        destroyBranch();
    if (Pressed(KeyCode::Alpha3))
    {
        Destroy(s.firstChild);
        s.firstChild = nullptr;
    }
    if (Pressed(KeyCode::Alpha4))
    {
        Destroy(s.secondChild);
        s.secondChild = nullptr;
    }
    if (Pressed(KeyCode::Alpha5))
    {
        // The children are destroyed one by one and the parent stays, unlike key 2, which passes
        // only the parent to Destroy.
        Destroy(s.firstChild);
        Destroy(s.secondChild);
        s.firstChild = s.secondChild = nullptr;
    }
    if (Pressed(KeyCode::Alpha0))
    {
        destroyBranch();
        subPage = 0;
    }
}

// Fills red, then green, then blue in steps of 0.1, leaving alpha alone. From black, ten calls
// fill each channel, so thirty calls give white, and the next one returns to black with alpha 0.5.
// A channel counts as full once it reaches 1.0 or slightly more through rounding.
Colour UnitTesting::NextBatchColour(Colour c)
{
    if (c[0] < 1.0f)
        c[0] += 0.1f;
    else if (c[1] < 1.0f)
        c[1] += 0.1f;
    else if (c[2] < 1.0f)
        c[2] += 0.1f;
    else
        c = {0.0f, 0.0f, 0.0f, 0.5f};
    return c;
}

// Builds, extends and clears large grids of small sprites. Key 1 only sets a flag; the grid is
// made at the start of the next call, before the menu is drawn.
void UnitTesting::StressUpdate()
{
    UnitTestState& s = TheState();
    if (s.batchRequest)
    {
        for (int i = 0; i < BatchRows; ++i)
            for (int j = 0; j < BatchColumns; ++j)
            {
                // Columns run right from x -5 and rows down from y 2, both 0.2 apart: row 3,
                // column 10 lies at x -5 + 2.0 = -3.0 and y 2 - 0.6 = 1.4. With a scale of 0.1
                // neighbours keep a gap. A second batch covers the same positions.
                GameObject* object = MakeObject("", {-5.0f + 0.2f * static_cast<float>(j),
                                                     2.0f - 0.2f * static_cast<float>(i)});
                if (object == nullptr)
                    continue;
                object->transform.SetWorldScale({0.1f, 0.1f});
                AddSprite(object, s.batchColour);
                s.batchList.push_back(object);
                // The colour is kept in the shared state, so the next object, and the next batch
                // too, continues the sequence where this one stopped.
                s.batchColour = NextBatchColour(s.batchColour);
            }
        // Cleared after the build so that one key press gives one batch.
        s.batchRequest = false;
    }
    Title("Object stress test");
    Items({"1. Unleash mayhem", "2. Delete chaos", "3. Add rigidbody", "4. Add collider"});
    ReturnLine("0. Return to objects menu");
    if (Pressed(KeyCode::Alpha1))
        s.batchRequest = true;
    // Keys 2 to 4 act on the batches built so far, whenever pressed, so the
    // list always holds exactly the batch objects alive in the scene.
    if (Pressed(KeyCode::Alpha2))
        DestroyBatches();
    if (Pressed(KeyCode::Alpha3))
        for (GameObject* object : s.batchList)
            object->AddComponent<RigidBody2D>();
    if (Pressed(KeyCode::Alpha4))
        for (GameObject* object : s.batchList)
            object->AddComponent<Collider2D>();
    if (Pressed(KeyCode::Alpha0))
    {
        DestroyBatches();
        subPage = 0;
    }
}

// Also withdraws a request not yet carried out, so leaving the page or deleting in the same frame
// as key 1 does not bring up a new grid later.
void UnitTesting::DestroyBatches()
{
    UnitTestState& s = TheState();
    for (GameObject* object : s.batchList)
        Destroy(object);
    s.batchList.clear();
    s.batchRequest = false;
}

// ---- Particle page ----

void UnitTesting::ParticleUpdate()
{
    switch (subPage)
    {
    case 1: ParticleControlUpdate(true); return;
    case 2: ParticleControlUpdate(false); return;
    case 3: InverseUpdate(); return;
    default: break;
    }
    UnitTestState& s = TheState();
    Title("Unit Tester - Particle System");
    Items({"1. Linear emitter", "2. Radial emitter", "3. Inverse emitter"});
    ReturnLine("0. Return to main menu");
    if (Pressed(KeyCode::Alpha1) || Pressed(KeyCode::Alpha2))
    {
        // If both keys arrive in the same frame, the linear emitter wins, and subPage follows the
        // same value so the controls match the emitter that was built.
        const bool linear = Pressed(KeyCode::Alpha1);
        subPage = linear ? 1 : 2;
        // The earlier test must be destroyed before new handles are stored, as storing them would
        // overwrite the only way to reach the old objects.
        DestroyParticleTest();
        s.particleObject = MakeObject("Particle System", {0.0f, 0.0f});
        if (s.particleObject != nullptr)
        {
            s.particleEmitter = s.particleObject->AddComponent<ParticleEmitter>();
            if (linear)
                AddSprite(s.particleObject, Grey);
            // Emission style 0 is used for the linear emitter and 1 for the radial one; the
            // inverse test below uses 2. Only the linear emitter's object gets a visible sprite.
            s.particleEmitter->SetEmissionStyle(linear ? 0 : 1);
            s.particleEmitter->RandomizeParticleColours();
        }
    }
    else if (Pressed(KeyCode::Alpha3))
    {
        subPage = 3;
        DestroyParticleTest();
        s.particlePlayer = MakeObject("Test player", {0.0f, 0.0f});
        if (s.particlePlayer != nullptr)
        {
            AddSprite(s.particlePlayer, Grey);
            s.particlePlayerBody = s.particlePlayer->AddComponent<RigidBody2D>();
            s.particlePlayerBody->Type = RigidBody2D::DYNAMIC;
            // Gravity scale and weight are both zero, so the player drifts only under the forces
            // InverseUpdate applies.
            s.particlePlayerBody->GravityScale = 0.0f;
            s.particlePlayerBody->Weight = {0.0f, 0.0f};
            // Here player and emitter share one object, so both handles hold the same pointer.
            // DestroyParticleTest checks for this case.
            s.particleObject = s.particlePlayer;
            s.particleEmitter = s.particlePlayer->AddComponent<ParticleEmitter>();
            s.particleEmitter->SetEmissionStyle(2);
            s.particleEmitter->RandomizeParticleColours();
            // The emitter is given the body of its own object. Both are components of that object,
            // and their handles are cleared together.
            s.particleEmitter->rigidBody_ = s.particlePlayerBody;
            s.particleEmitter->SetVelocityRange(2.0f);
            s.particleEmitter->SetEmissionRate(0.01f);
        }
    }
    if (Pressed(KeyCode::Alpha0))
    {
        page = MenuPage;
        subPage = 0;
    }
}

// Ends whichever particle test is active and may be called when there is none. The comparison must
// come before the handles are cleared: in the inverse test both name the same object, which must
// be destroyed only once.
void UnitTesting::DestroyParticleTest()
{
    UnitTestState& s = TheState();
    Destroy(s.particleObject);
    if (s.particlePlayer != s.particleObject)
        Destroy(s.particlePlayer);
    s.particleObject = nullptr;
    s.particleEmitter = nullptr;
    s.particlePlayer = nullptr;
    s.particlePlayerBody = nullptr;
}

// Shared by the linear and radial tests. With linear false, the direction range and absolute
// direction keys do nothing, although the menu lines for them are still printed.
void UnitTesting::ParticleControlUpdate(bool linear)
{
    UnitTestState& s = TheState();
    Print("Unit Tester - Particle System", 0.0f, 4.5f, 48.0f, 1, Black);
    static const char* const left[] = {"1. Play",
                                       "2. Pause",
                                       "3. Stop",
                                       "4. Increase emission count",
                                       "5. Decrease emission count",
                                       "6. Increase emission rate",
                                       "7. Decrease emission rate",
                                       "8. Increase lifetime",
                                       "9. Decrease lifetime"};
    static const char* const right[] = {"W. Increase velocity range",   "S. Decrease velocity range",
                                        "A. Increase lifetime range",   "D. Decrease lifetime range",
                                        "E. Decrease direction range",  "Q. Increase direction range",
                                        "R. Toggle absolute direction", "F. Toggle emitting"};
    // Both columns start at 2.0 and step down by 0.5, so the nine lines on the left end at -2.0
    // and the eight on the right at -1.5, clear of the return line at -3.0.
    float y = 2.0f;
    for (const char* line : left)
    {
        Print(line, -8.0f, y, 24.0f, 0, Black);
        y -= 0.5f;
    }
    y = 2.0f;
    for (const char* line : right)
    {
        Print(line, 4.5f, y, 24.0f, 0, Black);
        y -= 0.5f;
    }
    Print("Space. Emit one pulse", 0.0f, -4.5f, 24.0f, 1, Black);
    ReturnLine("0. Return to particles menu");

    ParticleEmitter* e = s.particleEmitter;
    GameObject* object = s.particleObject;
    if (e != nullptr && object != nullptr)
    {
        const float dt = Time::scaledFrameTime;
        if (Pressed(KeyCode::Alpha1))
            e->Play();
        if (Pressed(KeyCode::Alpha2))
            e->Pause();
        if (Pressed(KeyCode::Alpha3))
            e->Stop();
        if (Held(KeyCode::UpArrow))
            Move(object, {0.0f, 10.0f * dt});
        if (Held(KeyCode::DownArrow))
            Move(object, {0.0f, -10.0f * dt});
        if (Held(KeyCode::LeftArrow))
            Move(object, {-10.0f * dt, 0.0f});
        if (Held(KeyCode::RightArrow))
            Move(object, {10.0f * dt, 0.0f});
        // Several settings can be stepped in one frame, one for each held key, in table order.
        // These tests use Held, so a short press may count for several frames.
        for (const ParticleStep& step : particleSteps)
            if ((linear || !step.linearOnly) && Held(step.key))
                step.apply(*e, step.label, step.delta);
        if (linear && Pressed(KeyCode::R))
            e->absoluteDir = !e->absoluteDir;
        if (Pressed(KeyCode::Space))
            e->Emit("", 0.0f);
        if (Pressed(KeyCode::F))
            e->isEmitting_ = !e->isEmitting_;
    }
    // Handled after the emitter block, because DestroyParticleTest makes e and object invalid and
    // nothing may use them afterwards. It stands outside the null check, so the page can be left
    // even when no emitter was created.
    if (Pressed(KeyCode::Alpha0))
    {
        subPage = 0;
        DestroyParticleTest();
    }
}

// Steers the player with WASD so that the emitter can be watched on a moving body. Each held key
// adds a force of 10 per frame, and the player keeps its speed when the keys are let go unless the
// body slows it.
void UnitTesting::InverseUpdate()
{
    UnitTestState& s = TheState();
    ReturnLine("0. Return to particles menu");
    if (RigidBody2D* body = s.particlePlayerBody)
    {
        if (Held(KeyCode::W))
            body->AddForce({0.0f, 10.0f}, 0.0f);
        if (Held(KeyCode::A))
            body->AddForce({-10.0f, 0.0f}, 0.0f);
        if (Held(KeyCode::S))
            body->AddForce({0.0f, -10.0f}, 0.0f);
        if (Held(KeyCode::D))
            body->AddForce({10.0f, 0.0f}, 0.0f);
    }
    if (Pressed(KeyCode::Alpha0))
    {
        subPage = 0;
        DestroyParticleTest();
    }
}

// ---- Font page ----

void UnitTesting::FontUpdate()
{
    UnitTestState& s = TheState();
    Title("Unit Tester - font system");
    static const std::pair<const char*, float> lines[] = {{"1. Toggle alignment", 2.0f},
                                                          {"2. Toggle draw mode", 1.5f},
                                                          {"W. Move offset up", 1.0f},
                                                          {"D. Move offset right", -0.5f},
                                                          {"Z. Toggle to bounded text", -1.0f},
                                                          {"X. Toggle to bounded text with new lines", -1.5f},
                                                          {"C. Toggle to unbounded text", -2.0f},
                                                          {"V. Toggle to unbounded text with new lines", -2.5f}};
    for (const auto& [line, y] : lines)
        Print(line, -8.0f, y, 24.0f, 0, Black);
    Print("0. Return to main menu", -4.5f, -3.0f, 24.0f, 1, Black);

    // The text object is made on the first frame of the page and reused until key 0 destroys it.
    // text is set together with it, so the keys below need no check of their own.
    if (s.textObject == nullptr)
    {
        s.textObject = MakeObject("Font test text", {0.0f, 0.0f});
        if (s.textObject == nullptr)
            return;
        s.textObject->AddComponent<SpriteRenderer>();
        s.text = s.textObject->AddComponent<TextRenderer>();
        s.text->SetText("Freetype printout");
        s.text->drawMode = TextRenderer::LocalPosition;
        s.text->fontSize = 24.0f;
    }
    TextRenderer* text = s.text;
    // The arrow keys move the object itself, while WASD further down changes the text's offset
    // from it. Both step by 0.1 per frame without using the frame time.
    if (Held(KeyCode::UpArrow))
        Move(s.textObject, {0.0f, 0.1f});
    if (Held(KeyCode::DownArrow))
        Move(s.textObject, {0.0f, -0.1f});
    if (Held(KeyCode::RightArrow))
        Move(s.textObject, {0.1f, 0.0f});
    if (Held(KeyCode::LeftArrow))
        Move(s.textObject, {-0.1f, 0.0f});
    if (Pressed(KeyCode::Alpha1))
        text->alignment = static_cast<std::uint8_t>(text->alignment >= 2 ? 0 : text->alignment + 1);
    if (Pressed(KeyCode::Alpha2))
        text->drawMode = text->drawMode == TextRenderer::LocalPosition ? TextRenderer::ScreenPosition
                                                                       : TextRenderer::LocalPosition;
    static const std::pair<KeyCode, Vector2> offsets[] = {{KeyCode::W, {0.0f, 0.1f}},
                                                          {KeyCode::S, {0.0f, -0.1f}},
                                                          {KeyCode::A, {-0.1f, 0.0f}},
                                                          {KeyCode::D, {0.1f, 0.0f}}};
    for (const auto& [key, by] : offsets)
        if (Held(key))
        {
            text->offset += by;
            std::cout << "Offset: " << text->offset << std::endl;
        }
    struct LongText
    {
        KeyCode key;
        // A reference is enough because the four strings are static members and outlive the table.
        const std::string& text;
        float width;
    };
    const LongText texts[] = {{KeyCode::Z, LongText1, 300.0f},
                              {KeyCode::X, LongText1Lines, 300.0f},
                              {KeyCode::C, LongText2, 0.0f},
                              {KeyCode::V, LongText2Lines, 0.0f}};
    for (const LongText& choice : texts)
        if (Held(choice.key))
        {
            // Text and box width are set together, so a bounded text never keeps the width of an
            // unbounded one or the reverse. If several keys are held, the last row of the table
            // decides.
            text->SetText(choice.text);
            text->boundingBox = {choice.width, 0.0f};
        }
    if (Pressed(KeyCode::Alpha0))
    {
        page = MenuPage;
        subPage = 0;
        Destroy(s.textObject);
        s.textObject = nullptr;
        s.text = nullptr;
    }
}

// ---- File page ----

std::string UnitTesting::Banner(const std::string& testName)
{
    // Banner("ListDirectory") gives 27 dashes, then the words Testing ListDirectory between single
    // spaces, then 27 dashes again: 27 + 9 + 13 + 1 + 27 = 77 characters.
    const std::string rule(27, '-');
    return rule + " Testing " + testName + " " + rule;
}

namespace
{
// Prints the banner and folder before calling list, so any output of the call itself appears under
// its own heading. Entries are printed in the order returned; an empty result gives no Found lines
// but still the closing line.
void ListingTest(const std::string& testName, const std::string& folder,
                 const std::function<std::vector<std::string>()>& list)
{
    const std::string rule(27, '-');
    std::cout << UnitTesting::Banner(testName) << "\n" << std::endl;
    std::cout << "Listing: " << folder << std::endl;
    for (const std::string& entry : list())
        std::cout << "Found: " << entry << std::endl;
    std::cout << "\n" << rule << " D O N E " << rule << "\n" << std::endl;
}
}

void UnitTesting::FileUpdate()
{
    switch (subPage)
    {
    // An open file page takes over the whole frame, and goes back by setting subPage to 0 through
    // the reference it is given.
    case 1: AbsoluteFileUpdate(); return;
    case 2: RelativeFileUpdate(); return;
    default: break;
    }
    Title("Unit Tester - File System");
    Items({"1. Absolute filepath", "2. Relative filepath"});
    ReturnLine("0. Return to main menu");
    if (Pressed(KeyCode::Alpha1))
        subPage = 1;
    if (Pressed(KeyCode::Alpha2))
        subPage = 2;
    if (Pressed(KeyCode::Alpha0))
    {
        page = MenuPage;
        subPage = 0;
    }
}

namespace
{
// One listing call of a file page: its name, the folder it lists, the call.
struct Listing
{
    const char* name;
    std::string folder;
    // Holds a callable rather than a finished result, so the file system is read only when the
    // matching key is pressed, not on every frame the page is drawn.
    std::function<std::vector<std::string>()> list;
};

// A page of listing calls, numbered from 1 in the order given; 0 goes back.
void ListingPage(const std::string& title, const std::vector<Listing>& listings, int& subPage)
{
    Title(title);
    std::vector<std::string> items;
    for (std::size_t i = 0; i < listings.size(); ++i)
        items.push_back(std::to_string(i + 1) + ". " + listings[i].name);
    Items(items);
    ReturnLine("0. Return to file menu");
    // The key for entry i is found by counting up from Alpha1, so i = 2 gives Alpha3. This needs
    // the digit codes to be consecutive and limits a page to nine entries, which the relative page
    // fills.
    for (std::size_t i = 0; i < listings.size(); ++i)
        if (Pressed(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + static_cast<int>(i))))
            ListingTest(listings[i].name, listings[i].folder, listings[i].list);
    if (Pressed(KeyCode::Alpha0))
        subPage = 0;
}
} // namespace

// Offers the listing calls on folders below DataFolder. The lambdas capture the local strings by
// reference, which works because ListingPage runs them before this method returns; they must not
// be kept for later.
void UnitTesting::AbsoluteFileUpdate()
{
    // The data folder ends in the separator; every call here lists with
    // backslashes and uncleaned entries.
    const std::string data = DataFolder;
    const std::string audio = data + "Audio";
    const std::string prefabs = data + "Prefabs";
    ListingPage("Unit Tester - Absolute filepath",
                {
                    {"ListDirectory", audio, [&] { return FileSystem::ListDirectory(audio, "", false); }},
                    {"FetchDirectory", prefabs, [&] { return FileSystem::FetchDirectory(prefabs, "", false); }},
                    {"ListDirectoryPaths", data,
                     [&] { return FileSystem::ListDirectoryPaths(data, false, false, false); }},
                    {"ListDirectoryPaths(Append)", data,
                     [&] { return FileSystem::ListDirectoryPaths(data, false, true, false); }},
                    {"IndexDirectoryPaths", data, [&] { return FileSystem::IndexDirectoryPaths(data, false, false); }},
                    {"IndexDirectory", audio, [&] { return FileSystem::IndexDirectory(audio, "", false, false); }},
                },
                subPage);
}

// The same calls on paths that start with a dot, so the results depend on the process's current
// working directory. The three entries marked cleaned repeat an earlier one with a single flag
// changed: the second argument for ListDirectoryPaths, the last for the two Index calls.
void UnitTesting::RelativeFileUpdate()
{
    const std::string data = "./Data";
    const std::string prefabs = "./Data/Prefabs";
    const std::string audio = "./Data/Audio";
    ListingPage("Unit Tester - Relative filepath",
                {
                    {"ListDirectory", data, [&] { return FileSystem::ListDirectory(data, "", true); }},
                    {"FetchDirectory", prefabs, [&] { return FileSystem::FetchDirectory(prefabs, "", true); }},
                    {"ListDirectoryPaths", data, [&] { return FileSystem::ListDirectoryPaths(data, false, false, true); }},
                    {"ListDirectoryPaths(Append)", data,
                     [&] { return FileSystem::ListDirectoryPaths(data, true, true, false); }},
                    {"IndexDirectoryPaths", data, [&] { return FileSystem::IndexDirectoryPaths(data, true, false); }},
                    {"IndexDirectory", audio, [&] { return FileSystem::IndexDirectory(audio, "", true, false); }},
                    {"ListDirectoryPaths(cleaned)", data,
                     [&] { return FileSystem::ListDirectoryPaths(data, true, false, true); }},
                    {"IndexDirectoryPaths(cleaned)", data,
                     [&] { return FileSystem::IndexDirectoryPaths(data, true, true); }},
                    {"IndexDirectory(cleaned)", audio, [&] { return FileSystem::IndexDirectory(audio, "", true, true); }},
                },
                subPage);
}
