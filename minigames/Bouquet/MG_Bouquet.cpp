/*
 * Runs the bouquet as a small state machine of free flight, held and rising, driven by the flags
 * held, rising and finished. OnCollisionEnter throws it off the crowd and tallies player touches
 * in catchCount, which Update turns into a catch and clears again. A catch switches the body off
 * and starts holdTimer; Release starts a rise, at whose end Update switches the body back on. A
 * hold whose timer drops below zero ends the game through EndGame, or just sets finished in
 * tutorial mode. Start must run before the first toss, since it scales the heights and side limits
 * that tosses use.
 */
#include "minigames/Bouquet/MG_Bouquet.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Playthrough.h"
#include "gameplay/RatingBar.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/Bouquet/BouquetPlayable.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"
#include "screens/VictoryDisplay.h"

#include <algorithm>
#include <cmath>

namespace
{
const BehaviourRegistration<MG_Bouquet> registration("MG_Bouquet");

// One table drives saving, loading and the inspector, so a field added here appears in all three.
// The stored key "endGameTimer" belongs to nextHoldTime and must keep that spelling for stored
// levels to load.
const StoredField<MG_Bouquet> storedFields[] = {
    {"minHeight", "min Height", &MG_Bouquet::minHeight},   {"maxHeight", "max Height", &MG_Bouquet::maxHeight},
    {"leftX", "max Left", &MG_Bouquet::leftX},             {"rightX", "max Right", &MG_Bouquet::rightX},
    {"bounceSpeed", "Bounce Speed", &MG_Bouquet::bounceSpeed}, {"endGameTimer", "endGameTimer", &MG_Bouquet::nextHoldTime},
};

// The trail and the burst share a hue within a stage and differ in alpha, 0.5 against 0.75.
struct StageColours
{
    float trail[4];
    float effect[4];
};
// Indexed by the stage before it advances.
const StageColours stageColours[] = {
    {{0.25f, 0.8f, 1.0f, 0.5f}, {0.25f, 0.8f, 1.0f, 0.75f}},
    {{1.0f, 0.25f, 1.0f, 0.5f}, {1.0f, 0.25f, 1.0f, 0.75f}},
    {{1.0f, 0.5f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f, 0.75f}},
};

// Particles that already exist are recoloured too, so the old stage's colour does not linger
// beside the new one.
void Colour(ParticleEmitter* emitter, const float (&colour)[4])
{
    if (emitter == nullptr)
        return;
    emitter->SetColour(colour[0], colour[1], colour[2], colour[3]);
    for (const Particle& particle : emitter->GetParticles())
        if (particle.sprite != nullptr)
            std::copy(std::begin(colour), std::end(colour), particle.sprite->sprite.colour);
}

// A random fraction from 0.00 to 1.00 in steps of 0.01, both ends included.
float Draw() { return static_cast<float>(Rand() % 101) / 100.0f; }
} // namespace

MG_Bouquet::MG_Bouquet(GameObject* owner) : ScriptableBehaviour(owner, "MG_Bouquet") {}

// ---- Lifecycle ----

void MG_Bouquet::Awake()
{
    // Any of these parts may be absent; the other methods test each pointer before using it.
    collider = owner->GetComponent<Collider2D>();
    if (collider != nullptr)
        collider->SetLayer("Player");
    body = owner->GetComponent<RigidBody2D>();
    sprite = owner->GetComponent<SpriteRenderer>();
    trail = owner->GetComponent<ParticleEmitter>();
    audio = owner->GetComponent<AudioEmitter>();
    if (GameObject* child = owner->transform.GetChildByName("BouquetEffect"))
    {
        effect = child->GetComponent<ParticleEmitter>();
        effectAudio = child->GetComponent<AudioEmitter>();
    }
}

void MG_Bouquet::Start()
{
    if (RatingBar* bar = ratingBar != nullptr ? ratingBar->GetBehaviour<RatingBar>() : nullptr)
    {
        bar->SetDisplayMode(3);
        bar->SetRating(bar->rating);
    }
    if (body != nullptr)
    {
        body->GravityScale = bounceSpeed;
        body->RecomputeWeight();
    }
    // The fields are scaled in place, so a second run would scale them again. With the default
    // bounceSpeed of 1 the heights 6 and 12 become 3 and 6, and the sides become -4.55 and 4.55.
    const float scale = bounceSpeed * 0.5f;
    minHeight *= scale;
    maxHeight *= scale;
    leftX *= scale;
    rightX *= scale;
    if (trail != nullptr)
        trail->Stop();
    if (effect != nullptr)
        effect->Stop();
    if (AudioSystem* sound = AudioSystem::Get())
        sound->SetAndPlayBGM("BGM_BouquetBlitz.wav");
}

void MG_Bouquet::Update()
{
    const float dt = Time::scaledFrameTime;
    if (!tutorialMode && Input::IsKeyDown(KeyCode::LeftControl) && Input::IsKeyTriggered(KeyCode::F2))
    {
        // The last holder (the Bridesmaid before any catch) wins below.
        holdTimer = -1.0f;
        // Setting held also keeps a touch counted in this frame from starting a new catch and
        // overwriting the timer. During a rise the end waits until the rise is over, because that
        // branch returns early.
        held = true;
    }

    Transform& transform = owner->transform;
    Vector2 at = transform.GetWorldPosition();
    at.x = std::clamp(at.x, LeftLimit, RightLimit);
    // Put back well above the bottom, not at it.
    if (at.y < LowestY)
        at.y = PutBackY;
    if (at.y > HighestY)
        at.y = HighestY;
    transform.SetWorldPosition(at);

    // The position is interpolated by script while the body is still inactive from Catch. Nothing
    // below runs meanwhile, so there is no catch, spin or countdown.
    if (rising)
    {
        riseClock += dt;
        if (riseClock < riseTime)
            transform.SetWorldPosition(riseStart + (riseTarget - riseStart) * (riseClock / riseTime));
        else
        {
            // The last step lands exactly on the target, however far the frame overshot riseTime.
            transform.SetWorldPosition(riseTarget);
            rising = false;
            if (body != nullptr)
            {
                // Speed left from before the catch is cleared, so the bouquet drops straight down
                // from the target.
                body->Velocity = {0.0f, 0.0f};
                body->AffectedByGravity = true;
                body->active = true;
            }
            if (effect != nullptr)
                effect->Emit("", 0.0f);
            if (effectAudio != nullptr)
                effectAudio->PlayAudioClip("SFX_BouquetFireWork.wav");
        }
        // Touches count only for the frame they happen in; clearing here keeps any from carrying
        // over to the first frame after the rise.
        catchCount = 0;
        return;
    }

    // Ponta adds 1 and the Bridesmaid subtracts 1, so touches by both in one frame cancel to 0 and
    // nobody catches. The sign names the catcher.
    if (!finished && !held && catchCount != 0)
    {
        heldByPonta = catchCount > 0;
        Catch();
        if (BouquetPlayable* catcher = PlayerOf(heldByPonta ? ponta : bridesmaid))
            catcher->SetHoldingFlower();
    }

    // The spin follows the toss: a throw to the right has a positive spin and turns the bouquet by
    // decreasing angles.
    if (!held)
        transform.SetWorldRotation(transform.GetWorldRotation() - spin * 2.0f * dt);
    else
    {
        if (GameObject* holder = heldByPonta ? ponta : bridesmaid)
            transform.SetWorldPosition(holder->transform.GetWorldPosition());
        transform.SetWorldRotation(0.0f);
        // The bar is two-sided: Ponta's stars are negative, the Bridesmaid's positive.
        const int side = heldByPonta ? -1 : 1;
        if (finished)
            ShowRating(5 * side);
        else
        {
            // Catch has already shortened nextHoldTime for the next hold, so the step is added
            // back to get this hold's length. In a first hold of 5 s, nextHoldTime is 4.8 and the
            // quarter 1.25 s.
            const float quarter = (nextHoldTime + HoldStep) * 0.25f;
            // The clamp keeps the conversion to int within range. The fraction is cut off, so 4.9
            // s left shows "4".
            const float shown = std::clamp(holdTimer, -1.0f, 1.0e6f);
            SetTimerText(std::to_string(static_cast<int>(shown)));
            holdTimer -= dt;
            if (!tutorialMode && timerAudio != nullptr)
            {
                // One sound a frame at most, in this order.
                if (beepStage == 0 && holdTimer <= 4.0f)
                {
                    timerAudio->PlayAudioClip("SFX_BeepD.wav");
                    beepStage = 1;
                }
                else if (beepStage == 1 && holdTimer <= 3.0f)
                {
                    timerAudio->PlayAudioClip("SFX_BeepF.wav");
                    beepStage = 2;
                }
                else if (beepStage == 2 && holdTimer <= 2.0f)
                {
                    timerAudio->PlayAudioClip("SFX_BeepG.wav");
                    beepStage = 3;
                }
                else if (beepStage == 3 && holdTimer <= 1.0f)
                {
                    timerAudio->PlayAudioClip("SFX_Cheer4.wav");
                    beepStage = 4;
                }
            }
            if (!(quarter > 0.0f))
                SetTimerText("0"); // a hold of no time: over in this frame
            ShowRating(CountdownStars(holdTimer, quarter) * side);
        }
    }

    // Exactly 0 does not end the hold, which also keeps the initial holdTimer of 0 from ending a
    // game before any catch. Once finished is set, EndGame cannot run again and no new catch is
    // accepted.
    if (holdTimer < 0.0f)
    {
        if (!finished && !tutorialMode)
            EndGame();
        finished = true;
    }
    catchCount = 0;
}

int MG_Bouquet::CountdownStars(float holdTimeLeft, float quarter)
{
    // The negated comparison also catches a NaN quarter, which "quarter <= 0" would let through.
    if (!(quarter > 0.0f) || !std::isfinite(holdTimeLeft))
        return 5;
    const float quarters = holdTimeLeft / quarter;
    // Both range tests come before the conversion to int, which is undefined for values an int
    // cannot hold.
    if (!(quarters < 5.0f))
        return 0;
    if (quarters < -1.0f)
        return 5;
    // With a quarter of 1.25 s, 3 s left is 2.4 quarters, cut to 2, giving 2 stars; 1 s left gives
    // 4. The cut is towards zero, so slightly negative time still gives 4.
    return std::clamp(4 - static_cast<int>(quarters), 0, 5);
}

void MG_Bouquet::OnCollisionEnter(Collider2D* other)
{
    GameObject* object = other != nullptr ? other->owner : nullptr;
    if (object == nullptr)
        return;
    if (!rising)
    {
        // A stunned player cannot catch.
        if (object->name == "Ponta" && StunOf(object) <= 0.0f)
            ++catchCount;
        else if (object->name == "BrideMaid" && StunOf(object) <= 0.0f)
            --catchCount;
    }
    // A held bouquet is not thrown, even if its holder carries it into the crowd.
    if (held || object->name != "Crowd")
        return;
    // Stage 0 throws low and stage 1 high, both to random places; stage 2 throws at a fixed speed
    // to alternating ends.
    switch (effectStage)
    {
    case 0:
        Toss(true);
        break;
    case 1:
        Toss(false);
        break;
    default:
    {
        // Alternately to the right end and the left end.
        const float targetX = tossCounter % 2 == 0 ? rightX : leftX;
        ++tossCounter;
        const float mid = (minHeight + maxHeight) * 0.5f;
        // A fixed 35% of the way up the upper half: scaled heights of 3 and 6 give a middle of 4.5
        // and a speed of 5.025.
        const float vy = mid + (maxHeight - mid) * 0.35f;
        spin = (targetX - owner->transform.GetWorldPosition().x) * 10.0f;
        // A level whose heights are all 0 tosses nothing rather than divide by 0.
        if (body != nullptr && vy != 0.0f)
        {
            body->AffectedByGravity = true;
            body->Velocity = {spin / vy, vy};
        }
        break;
    }
    }
    if (trail != nullptr)
        trail->Play();
    if (audio != nullptr)
        audio->PlayAudioClip("SFX_BouquetHit.wav");
}

void MG_Bouquet::OnDestroy()
{
    if (AudioSystem* sound = AudioSystem::Get())
        sound->StopBGM();
}

// ---- Tosses, catches and releases ----

void MG_Bouquet::Toss(bool low)
{
    if (body != nullptr)
        body->AffectedByGravity = true;
    const float mid = (minHeight + maxHeight) * 0.5f;
    const float r1 = Draw();
    const float r2 = Draw();
    const float vy = low ? minHeight + (mid - minHeight) * r1 : mid + (maxHeight - mid) * r1;
    const float x = owner->transform.GetWorldPosition().x;
    // The signed distance from here to a random point between leftX and rightX: r2 of 0 gives the
    // left end, 1 the right.
    const float offset = (leftX - x) + ((rightX - x) - (leftX - x)) * r2;
    // The sideways speed is this value over vy, so a higher throw, which stays up longer, drifts
    // more slowly.
    spin = offset * 10.0f;
    // A level whose heights are all 0 tosses nothing rather than divide by 0.
    if (body != nullptr && vy != 0.0f)
        body->Velocity = {spin / vy, vy};
}

// beepStage starts past the marks this hold begins below: a hold of about 3.8 s starts at 1, so
// its first sound is the one at 3 s.
void MG_Bouquet::Catch()
{
    // The beeps of times already passed are skipped.
    beepStage = nextHoldTime <= 3.0f ? 2 : nextHoldTime <= 4.0f ? 1 : 0;
    held = true;
    if (body != nullptr)
    {
        // With the body inactive, physics does not compete with Update, which places the bouquet
        // on the holder every frame.
        body->AffectedByGravity = false;
        body->active = false;
    }
    // The timer must take the current length before it is shortened for the next catch.
    holdTimer = nextHoldTime;
    nextHoldTime -= HoldStep;
    if (sprite != nullptr)
        sprite->active = false; // the holder shows it
}

// The body stays inactive here; Update reactivates it when the rise ends. nextHoldTime is not
// restored, so later holds keep shrinking.
void MG_Bouquet::Release()
{
    beepStage = 0;
    held = false;
    SetTimerText("");
    if (sprite != nullptr)
        sprite->active = true;
    if (trail != nullptr)
        trail->Stop();
    // The colours change before the rise, so the burst at its end already has the new ones.
    AdvanceEffectStage();
    riseStart = owner->transform.GetWorldPosition();
    riseClock = 0.0f;
    rising = true;
    // Reset together with the bar, because ShowRating skips a rating equal to lastRating.
    lastRating = 0;
    if (RatingBar* bar = ratingBar != nullptr ? ratingBar->GetBehaviour<RatingBar>() : nullptr)
        bar->SetRating(0);
    owner->transform.SetWorldRotation(0.0f);
}

void MG_Bouquet::AdvanceEffectStage()
{
    if (effect != nullptr)
        effect->Stop();
    // The colours come from the old stage while the next toss uses the new one: the first release
    // takes entry 0 and moves to stage 1, and the third wraps back to 0.
    const StageColours& colours = stageColours[effectStage % 3];
    Colour(trail, colours.trail);
    Colour(effect, colours.effect);
    effectStage = static_cast<std::uint8_t>((effectStage + 1) % 3);
}

// ---- Internal ----

BouquetPlayable* MG_Bouquet::PlayerOf(GameObject* object) const
{
    return object != nullptr ? object->GetBehaviour<BouquetPlayable>() : nullptr;
}

// An object without a BouquetPlayable counts as not stunned, so its touches are tallied.
float MG_Bouquet::StunOf(GameObject* object) const
{
    const BouquetPlayable* player = PlayerOf(object);
    return player != nullptr ? player->stunTimer : 0.0f;
}

// Called every frame of a hold, but reaches the bar only when the value changes.
void MG_Bouquet::ShowRating(int rating)
{
    if (rating == lastRating)
        return;
    lastRating = rating;
    if (RatingBar* bar = ratingBar != nullptr ? ratingBar->GetBehaviour<RatingBar>() : nullptr)
        bar->SetRating(rating);
}

void MG_Bouquet::SetTimerText(const std::string& text)
{
    if (timerText != nullptr)
        timerText->SetText(text);
}

void MG_Bouquet::EndGame()
{
    if (AudioSystem* sound = AudioSystem::Get())
        sound->FadeOutBGM();
    // The result is recorded whether or not the victory screen can be created. Ponta's win is
    // stored as 0, the Bridesmaid's as 1.
    RecordGameResult(MiniGameId::Bouquet, heldByPonta ? 0 : 1);
    ObjectManager* objects = ObjectManager::Get();
    GameObject* screen = objects != nullptr ? objects->Instantiate("VictoryScreen", {0.0f, 0.0f}, nullptr) : nullptr;
    if (VictoryDisplay* display = screen != nullptr ? screen->GetBehaviour<VictoryDisplay>() : nullptr)
        display->Show(heldByPonta ? VictoryCharacter::Ponta : VictoryCharacter::Bridesmaid);
    SetTimerText("0");
}

// ---- Stored form ----

void MG_Bouquet::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void MG_Bouquet::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void MG_Bouquet::Inspect() { InspectStoredFields(storedFields, *this); }

void MG_Bouquet::RemoveFromOwner() { RemoveExactBehaviour<MG_Bouquet>(owner); }
