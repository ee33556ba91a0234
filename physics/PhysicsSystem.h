#pragma once
#include "engine/System.h"
#include "engine/Vector2.h"
#include "physics/BroadPhaseGrid.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionLayer.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Button;
class Collider2D;
class GameObject;
class RigidBody2D;
class UIRenderer;

// The physics of the scene. Bodies and colliders register themselves from
// their constructors; a body and a collider of one object form a moving pair,
// a collider without a body is static, a body without a collider waits.
//
// One frame, in the engine's phases:
//   EarlyUpdate  forces become accelerations, accelerations velocities
//   Update       mouse hover test of UI elements; every moving pair against
//                every later pair and every static collider, with responses
//   LateUpdate   contact calls (enter, stay, exit) on the behaviours, then
//                every body moves by its velocity, then the hover flags roll
// All of it uses the scaled frame time.
class PhysicsSystem : public System
{
public:
    // gravity: the y component of gravity in world units per second squared.
    explicit PhysicsSystem(float gravity = -9.8f);
    // The engine's start-up hands gravity over as a vector; only y is used.
    explicit PhysicsSystem(Vector2 gravity);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* Get();

    void Initialize() override {}
    void EarlyUpdate() override;
    void Update() override;
    void LateUpdate() override;
    // Runs ResetSystem.
    void End() override;
    // Forgets every body, collider and hover element (the level's objects go
    // next); the layer table stays for the whole run.
    void ResetSystem() override;
    std::string GetName() override;

    // The gravity the bodies read; -9.8 unless a service was built with another.
    static float Gravity();

    // ---- Registration (from the components' constructors and destructors) ----
    void RegisterCollider(Collider2D* collider);
    void RegisterRigidBody(RigidBody2D* body);
    // Unlisted pointers are ignored. A paired partner goes back to waiting
    // (a body) or static (a collider).
    void UnregisterCollider(Collider2D* collider);
    void UnregisterRigidBody(RigidBody2D* body);
    // Whether the collider is registered and is still the one with that serial:
    // the contact pass uses it to skip colliders destroyed by a callback.
    bool IsLive(const Collider2D* collider, std::uint64_t serial) const;

    // ---- UI hover list ----
    // A UI renderer joins when its hover flag is loaded true; joining twice keeps one entry.
    void AddHoverUI(UIRenderer* renderer);
    // Removes every entry of it.
    void RemoveHoverUI(UIRenderer* renderer);
    // Buttons are not hover-tested here; kept because the button's destructor calls it.
    void RemoveHoverButton(Button* button) {}
    void TestHoverUI(UIRenderer* renderer);
    // The hover test itself: mouse in UI pixels (origin at the screen centre,
    // y up) against a box (shape 0, turned by rotation degrees) or a circle
    // (shape 1, radius half the larger size component). Other shapes never hit.
    static bool HoverHit(Vector2 mouse, Vector2 position, Vector2 size, float rotation, int shape);
    // One element's late-update flag roll.
    static void RollHover(bool& hovered, bool& hitThisFrame, bool& hoveredLastFrame);

    // ---- Collision layers (on the single instance; nothing without one) ----
    // A new layer gets mode 0 with itself and with every existing layer.
    static void AddCollisionLayer(const std::string& name);
    // Sets the mode both ways; nothing when either layer is missing.
    static void SetLayerPair(const std::string& a, const std::string& b, int mode);
    static bool HasCollisionLayer(const std::string& name);
    // The mode of a's layer towards b's layer; 1 when either is not in the table.
    static int GetLayerPairMode(const Collider2D* a, const Collider2D* b);
    // The named layer's entry, or null.
    static const CollisionLayer* FindCollisionLayer(const std::string& name);
    const std::vector<CollisionLayer>& GetLayers() const { return layers; }
    // Stores the table index of the collider's layer in the collider.
    void CacheLayerIndex(Collider2D* collider) const;

    // Called by the level manager after each level has been loaded.
    void SortStaticColliders();

    // ---- Collision detection ----
    // Chooses the test for two moving pairs by the bodies' types and active flags.
    void CollidePair(RigidBody2D* body1, Collider2D* collider1, RigidBody2D* body2, Collider2D* collider2);
    void CollideDynamicPair(RigidBody2D* body1, Collider2D* collider1, RigidBody2D* body2, Collider2D* collider2);
    void CollideWithStatic(Collider2D* staticCollider, RigidBody2D* body, Collider2D* collider);
    void TestBoxPair(RigidBody2D* body1, Collider2D* collider1, RigidBody2D* body2, Collider2D* collider2);
    void TestCirclePair(RigidBody2D* body1, Collider2D* collider1, RigidBody2D* body2, Collider2D* collider2);
    void TestBoxStatic(Collider2D* staticCollider, RigidBody2D* body, Collider2D* collider);
    void TestCircleStatic(Collider2D* staticCollider, RigidBody2D* body, Collider2D* collider);

    // ---- Collision response ----
    // For two squares, box1 and box2 are the boxes their test has just built
    // (nothing has moved since); for two circles they are null.
    void ResolveDynamicPair(float t, RigidBody2D* body1, Collider2D* collider1, RigidBody2D* body2,
                            Collider2D* collider2, const CollisionBox* box1, const CollisionBox* box2);
    // box and staticBox as above: the body's and the static collider's, or null.
    void ResolveStatic(float t, Collider2D* staticCollider, RigidBody2D* body, Collider2D* collider,
                       const CollisionBox* box, const CollisionBox* staticBox);
    // Moves the body's box out of the other box when they overlap by more than
    // a hair, back to touching along the shallower axis: never apart, so a
    // resting body keeps its contact from frame to frame. For two squares,
    // box and otherBox are their boxes as they stand (velocities unused).
    void PushOutOfStatic(Collider2D* other, RigidBody2D* body, Collider2D* collider, const CollisionBox* box,
                         const CollisionBox* otherBox);

    // The grid search for the pairs that can meet (on by default), or the
    // plain loops over every pair. Both give the same tests in the same order
    // and so the same results; the switch is kept to show that.
    void SetBroadPhase(bool on) { broadPhase = on; }
    bool GetBroadPhase() const { return broadPhase; }

    // The box of a collider, moving with the body's velocity (or at rest).
    static CollisionBox BoxOf(const Collider2D* collider, const RigidBody2D* body);

    // ---- Lists (read by tests and the editor) ----
    struct MovingPair
    {
        RigidBody2D* body;
        Collider2D* collider;
    };
    const std::vector<RigidBody2D*>& GetWaitingBodies() const { return waitingBodies; }
    const std::vector<Collider2D*>& GetStaticColliders() const { return staticColliders; }
    const std::vector<MovingPair>& GetMovingPairs() const { return movingPairs; }
    const std::vector<Collider2D*>& GetAllColliders() const { return allColliders; }
    const std::vector<RigidBody2D*>& GetAllBodies() const { return allBodies; }
    const std::vector<UIRenderer*>& GetHoverList() const { return hoverList; }

    // Per-frame scratch of Update: whether each collider takes part, the
    // radius of a circle around its box (half its diagonal), the half sides
    // of the upright box around it, and for objects without a parent their
    // centre and speed, refreshed whenever a response may have changed them.
    // Sizes and turns do not change during the tests.
    struct TestEntry
    {
        bool usable;
        bool root;
        float reach;
        Vector2 extent;
        Vector2 centre;
        float speed;
    };

private:
    std::vector<RigidBody2D*> waitingBodies;
    std::vector<Collider2D*> staticColliders;
    std::vector<MovingPair> movingPairs;
    std::vector<CollisionLayer> layers;
    // modes[a * layers.size() + b], kept beside the lists so a pair test needs no string compare.
    std::vector<int> modeTable;
    // layers.size(), read by every pair test.
    int layerCount = 0;

    std::vector<Collider2D*> allColliders;
    std::vector<RigidBody2D*> allBodies;
    std::vector<UIRenderer*> hoverList;

    // The registered colliders with their serials, so a pointer kept across a
    // callback can be checked without reading it.
    std::unordered_map<const Collider2D*, std::uint64_t> liveColliders;
    bool broadPhase = true;
    // Counts unregistered colliders, so the contact pass knows when it must
    // check that a collider it listed is still there.
    std::uint64_t colliderRemovals = 0;
    // Tells this instance's cached layer indices from those of an earlier one.
    std::uint64_t instanceSerial = 0;

    // The registry's lists agree with each other (checked by assertions).
    bool RegistryAddsUp() const;
    int LayerIndex(const std::string& name) const;
    int CachedLayerIndex(const Collider2D* collider) const;
    void AddLayer(const std::string& name);
    void SetPair(const std::string& a, const std::string& b, int mode);
    void RollHoverFlags();
    std::vector<TestEntry> pairEntries;
    std::vector<TestEntry> staticEntries;
    // Per-frame scratch of LateUpdate: the colliders whose contacts are due,
    // with the serials that tell a collider destroyed by a callback.
    struct DispatchEntry
    {
        Collider2D* collider;
        std::uint64_t serial;
    };
    std::vector<DispatchEntry> dispatchEntries;
    static void FillEntry(TestEntry& entry, const Collider2D* collider, const RigidBody2D* body);
    static Vector2 CentreOf(const TestEntry& entry, const Collider2D* collider);
    // One step of the pair loops: moving pair i against later pair j, or
    // against static collider k. Says whose cached entry the test changed
    // (FirstChanged for i, SecondChanged for j; TryStatic: whether i's).
    static constexpr int FirstChanged = 1;
    static constexpr int SecondChanged = 2;
    int TryMovingPair(std::size_t i, std::size_t j, float dt);
    bool TryStatic(std::size_t i, std::size_t k, float dt);
    bool MovesAgainstStatics(std::size_t i) const;

    // ---- Pair search (PhysicsSystem.cpp explains it) ----
    // The box around an entry holding every centre MayMeet could accept,
    // grown by the fraction grow; false when the entry cannot be boxed.
    static bool BoundsOf(const TestEntry& entry, float dt, double grow, BroadPhaseGrid::Bounds& box);
    void FileMoving(std::uint32_t i, float dt);
    // Files moving pair j again when its box has left its filing.
    void Refile(std::uint32_t j, float dt);
    // The candidates from first on, sorted: those sharing a cell with box,
    // and every wild entry; false when the grid cannot answer for the box.
    bool GatherMoving(std::uint32_t first, const BroadPhaseGrid::Bounds& box);
    bool GatherStatic(std::uint32_t first, const BroadPhaseGrid::Bounds& box);
    void FileStatics(float dt);
    void SearchMovingPairs(float dt);
    void SearchStaticPairs(float dt);
    BroadPhaseGrid movingGrid;
    BroadPhaseGrid staticGrid;
    std::vector<BroadPhaseGrid::Bounds> movingFilings;
    std::vector<std::uint8_t> wildFlags; // per moving pair: tested against everything
    std::vector<std::uint32_t> wildMoving; // sorted
    std::vector<std::uint32_t> wildStatic; // sorted
    std::vector<std::uint32_t> candidates;
    std::vector<TestEntry> filedStatics; // the static entries the static grid holds
    bool staticGridFresh = false;
    std::vector<double> sides;

    // Velocity reflection and position correction of one body against normal n.
    void RespondAlong(RigidBody2D* body, Vector2 n, Vector2 velocity, float t, float dt);
    // The one-step force that cancels the body's net force along n.
    void CancelAlong(RigidBody2D* body, Vector2 n);
};
