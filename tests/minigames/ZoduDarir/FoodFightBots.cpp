/*
 * Each frame a bot looks up the players, dishes and guests of the running level, chooses one
 * target and turns that choice into held or tapped keys. No target is remembered, so a dish taken
 * or a guest served simply changes the next frame's choice. What does last between frames is the
 * walking direction, the rest due after a tap and the list of demo pages played. Frame is meant to
 * run once per frame, because the rest after a tap is counted in calls.
 */
#include "minigames/ZoduDarir/FoodFightBots.h"

#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/FoodFight_Food.h"
#include "minigames/ZoduDarir/FoodFight_GameLogic.h"
#include "minigames/ZoduDarir/FoodFight_NPCLogic.h"
#include "minigames/ZoduDarir/FoodFight_PlayerLogic.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_Food.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_GameLogic.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_NPCLogic.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_PlayerLogic.h"
#include "scene/GameObject.h"
#include "screens/InstructionPage.h"

#include <cmath>

namespace foodfightbots
{
namespace
{
// Close enough to a dish or a guest to reach it.
constexpr float Reach = 0.25f;

// World position, so that dishes and guests under different parents are compared on one axis;
// height plays no part in reaching a target.
float X(const ScriptableBehaviour& behaviour) { return behaviour.owner->transform.GetWorldPosition().x; }
} // namespace

FoodFight_PlayerLogic* PlayerOf(const ScriptedPlay& play, const char* name)
{
    return BehaviourOf<FoodFight_PlayerLogic>(play, name);
}

std::vector<FoodFight_Food*> Dishes() { return All<FoodFight_Food>(); }

// Matches by pointer, so two dishes of the same kind keep separate guests. A null dish would match
// waiting guests that expect nothing, which is why ChefBot checks carriedFood first.
std::vector<FoodFight_NPCLogic*> WaitingFor(const FoodFight_Food* dish)
{
    std::vector<FoodFight_NPCLogic*> waiting;
    for (FoodFight_NPCLogic* guest : All<FoodFight_NPCLogic>())
        if (guest->isWaiting && guest->expectedFood == dish)
            waiting.push_back(guest);
    return waiting;
}

InstructionPage* FoodFightComic(const ScriptedPlay& play)
{
    // Once another level is pending the comic counts as gone, even while its file is still the
    // current level.
    if (play.LevelFile() != "Comic_FF" || !play.PendingLevel().empty())
        return nullptr;
    return BehaviourOf<InstructionPage>(play, "Comic");
}

bool DemoHolds(const ScriptedPlay& play)
{
    const InstructionPage* comic = FoodFightComic(play);
    // Page and panel may both stand past their last entry, so each is compared with its size
    // before it is used as an index.
    if (comic == nullptr || comic->pageState != InstructionPage::PageState::Showing ||
        comic->currentPage >= static_cast<int>(comic->pages.size()))
        return false;
    const InstructionPage::Page& page = comic->pages[static_cast<std::size_t>(comic->currentPage)];
    return comic->currentPanel < static_cast<int>(page.panels.size()) &&
           page.panels[static_cast<std::size_t>(comic->currentPanel)].gamePlay;
}

Instructions_FoodFight_PlayerLogic* DemoPlayerOf(const ScriptedPlay& play, const char* name)
{
    return BehaviourOf<Instructions_FoodFight_PlayerLogic>(play, name);
}

// ---- Keys ----

void Keys::Hold(ScriptedPlay& play, int direction) { walk.Hold(play, direction); }

// Only marks the tap; the next call of Resting spends the frame that lets the key come up.
void Keys::Press(ScriptedPlay& play, KeyCode key)
{
    play.Tap(key);
    pressedLastFrame = true;
    ++presses;
}

bool Keys::Resting()
{
    // Asking clears the mark, so call this once per frame. A tap on frame 10 makes frame 11 rest,
    // and frame 12 may tap again.
    if (!pressedLastFrame)
        return false;
    pressedLastFrame = false;
    return true;
}

bool Keys::WalkTo(ScriptedPlay& play, float from, float x)
{
    // From 1.0 to 1.5 the distance 0.5 is over Reach, so right is held and the answer is false.
    // From 1.0 to 1.2 the keys are let go and the answer is true. It must be called again each
    // frame until then.
    const float dx = x - from;
    if (std::fabs(dx) > Reach)
    {
        Hold(play, dx > 0.0f ? 1 : -1);
        return false;
    }
    Hold(play, 0);
    return true;
}

// ---- The restaurant's Chef ----

void ChefBot::Frame(ScriptedPlay& play)
{
    FoodFight_PlayerLogic* chef = PlayerOf(play, "Chef");
    // The keys are let go here too, since a direction held on an earlier frame would otherwise
    // stay down.
    if (chef == nullptr || !enabled || Rating(play) >= FoodFight_GameLogic::WinningRating)
    {
        keys.Hold(play, 0);
        return;
    }
    if (keys.Resting())
        return;
    const float x = X(*chef);
    // Carrying without a dish falls through to the check for Idle below, which lets the keys go.
    if (chef->state == FoodFight_PlayerLogic::Carrying && chef->carriedFood != nullptr)
    {
        const std::vector<FoodFight_NPCLogic*> waiting = WaitingFor(chef->carriedFood);
        if (waiting.empty())
            return keys.Hold(play, 0);
        FoodFight_NPCLogic* guest = waiting.front();
        // Being near is not enough: the tap waits until the Chef's own logic tracks this guest,
        // and he stands still meanwhile.
        if (keys.WalkTo(play, x, X(*guest)) && chef->trackedGuest == guest)
            keys.Press(play, keys.action);
        return;
    }
    // Picking up, whacking and dizziness are waited out with no direction held.
    if (chef->state != FoodFight_PlayerLogic::Idle)
        return keys.Hold(play, 0);
    // The nearest dish on its table with a guest waiting for it.
    FoodFight_Food* best = nullptr;
    float bestDistance = 0.0f;
    for (FoodFight_Food* dish : Dishes())
    {
        if (dish->carrier != nullptr || WaitingFor(dish).empty())
            continue;
        const float distance = std::fabs(X(*dish) - x);
        // With the Chef at 0 and dishes at -3, 2 and -2, the second replaces the first and the
        // third, equally far, does not.
        if (best == nullptr || distance < bestDistance)
        {
            best = dish;
            bestDistance = distance;
        }
    }
    if (best == nullptr)
        return keys.Hold(play, 0);
    // If the tap picks nothing up, the Chef is still Idle and the bot taps again after its frame
    // of rest.
    if (keys.WalkTo(play, x, X(*best)))
        keys.Press(play, keys.action);
}

// ---- The comic's demo ----

void DemoBot::Frame(ScriptedPlay& play)
{
    Instructions_FoodFight_PlayerLogic* pontaPlayer = DemoPlayerOf(play, "Ponta");
    Instructions_FoodFight_PlayerLogic* chefPlayer = DemoPlayerOf(play, "Chef");
    // Both players' keys are let go between panels, so that no walk carries over into the next
    // demo page.
    if (!DemoHolds(play) || pontaPlayer == nullptr || chefPlayer == nullptr)
    {
        ponta.Hold(play, 0);
        chef.Hold(play, 0);
        return;
    }
    // DemoHolds has just returned true, so the comic is not null here.
    const int page = FoodFightComic(play)->currentPage;
    // The length of this list decides the task, not the page number: pages 0, 3 and 5 give lengths
    // 1, 2 and 3. A page is added once, however many frames it lasts.
    if (pagesPlayed.empty() || pagesPlayed.back() != page)
        pagesPlayed.push_back(page);
    // The first demo page is the Chef's to serve, the next Ponta's.
    if (pagesPlayed.size() == 1)
        Deliver(play, *chefPlayer, chef);
    else if (pagesPlayed.size() == 2)
        Deliver(play, *pontaPlayer, ponta);
    else
    {
        const Instructions_FoodFight_GameLogic* controller = pontaPlayer->controller;
        // Ponta goes first until the controller has noted a hit. The Chef then keeps trying until
        // DemoHolds turns false, as his own hit is not checked here.
        if (controller != nullptr && !controller->pontaHasHit)
            Whack(play, *pontaPlayer, *chefPlayer, ponta);
        else
            Whack(play, *chefPlayer, *pontaPlayer, chef);
    }
}

// Serves either player, provided that keys belongs to the same player; the rest after a tap is
// kept per Keys.
void DemoBot::Deliver(ScriptedPlay& play, Instructions_FoodFight_PlayerLogic& player, Keys& keys)
{
    if (keys.Resting())
        return;
    const float x = X(player);
    if (player.state == Instructions_FoodFight_PlayerLogic::Carrying)
    {
        for (Instructions_FoodFight_NPCLogic* guest : All<Instructions_FoodFight_NPCLogic>())
            if (guest->isWaiting && guest->owner->IsActiveInHierarchy())
            {
                if (keys.WalkTo(play, x, X(*guest)) && player.trackedGuest == guest)
                    keys.Press(play, keys.action);
                return;
            }
        return keys.Hold(play, 0);
    }
    if (player.state != Instructions_FoodFight_PlayerLogic::Idle)
        return keys.Hold(play, 0);
    // Takes the first free dish on show rather than the nearest.
    for (Instructions_FoodFight_Food* dish : All<Instructions_FoodFight_Food>())
        if (dish->carrier == nullptr && dish->owner->IsActiveInHierarchy())
        {
            if (keys.WalkTo(play, x, X(*dish)))
                keys.Press(play, keys.action);
            return;
        }
    keys.Hold(play, 0);
}

void DemoBot::Whack(ScriptedPlay& play, Instructions_FoodFight_PlayerLogic& player,
                    const Instructions_FoodFight_PlayerLogic& other, Keys& keys)
{
    if (keys.Resting())
        return;
    // This is where the second whack waits: the first leaves its target invulnerable, and the
    // target holds still until that has passed.
    if (player.state != Instructions_FoodFight_PlayerLogic::Idle || player.isInvulnerable || other.isInvulnerable ||
        player.attackCooldownTimer > 0.0f)
        return keys.Hold(play, 0);
    // A whack lands in front: a step towards the other turns the player.
    const bool otherOnTheRight = X(other) > X(player);
    // A player without a sprite counts as facing right.
    const bool facingRight = player.sprite == nullptr || player.sprite->sprite.facingRight;
    // With the player at 4 facing right and the other at 1, left is held until facingRight turns
    // false; the whack follows on a later frame.
    if (facingRight != otherOnTheRight)
        return keys.Hold(play, otherOnTheRight ? 1 : -1);
    keys.Hold(play, 0);
    keys.Press(play, keys.whack);
}
} // namespace foodfightbots
