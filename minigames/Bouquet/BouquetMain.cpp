/*
 * Connects the parts of the bouquet game and decides when they start to fall. Awake collects the
 * children by name and then hands out the references, so both players, the bouquet and the ground
 * checks can reach each other afterwards. The fall begins either from the timer in Update or from
 * a page change, and the done flag keeps the timed start from running twice or from running in the
 * comic.
 */
#include "minigames/Bouquet/BouquetMain.h"

#include "audio/AudioEmitter.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/TextRenderer.h"
#include "minigames/Bouquet/BouquetGroundCheck.h"
#include "minigames/Bouquet/BouquetPlayable.h"
#include "minigames/Bouquet/MG_Bouquet.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<BouquetMain> registration("BouquetMain");

// Accepts a null object or one without a body and then does nothing, so callers need not check
// which children were found.
void SetGravity(GameObject* object, bool on)
{
    if (RigidBody2D* body = object != nullptr ? object->GetComponent<RigidBody2D>() : nullptr)
        body->AffectedByGravity = on;
}
} // namespace

void BouquetMain::Awake()
{
    for (GameObject* child : owner->transform.GetChildren())
    {
        const std::string& childName = child->name;
        if (childName == "Ponta")
        {
            ponta = child;
            pontaGroundCheck = child->transform.GetChildByName("GroundCheck");
        }
        else if (childName == "BrideMaid")
        {
            bridesmaid = child;
            bridesmaidGroundCheck = child->transform.GetChildByName("GroundCheck");
        }
        else if (childName == "Bouquet")
            bouquet = child;
        else if (childName == "GameTimer")
            gameTimer = child;
        else if (childName == "Knock")
            knock = child;
        else if (childName == "RatingBar")
            ratingBar = child;
    }
    // The bouquet hangs still until the start.
    SetGravity(bouquet, false);
    // The wiring must follow the whole loop: Wire reads the bouquet and knock members, and each
    // player needs the other one, whatever order the children are stored in.
    Wire(ponta, pontaGroundCheck, bridesmaid);
    Wire(bridesmaid, bridesmaidGroundCheck, ponta);
    if (MG_Bouquet* game = bouquet != nullptr ? bouquet->GetBehaviour<MG_Bouquet>() : nullptr)
    {
        game->ponta = ponta;
        game->bridesmaid = bridesmaid;
        if (gameTimer != nullptr)
        {
            game->timerText = gameTimer->GetComponent<TextRenderer>();
            game->timerAudio = gameTimer->GetComponent<AudioEmitter>();
        }
        game->ratingBar = ratingBar;
    }
}

// Gives one player its references; Awake calls it twice with the players exchanged. A missing
// partner leaves other null and otherName empty, which the player's contact code checks before
// comparing names.
void BouquetMain::Wire(GameObject* player, GameObject* groundCheck, GameObject* otherPlayer)
{
    BouquetPlayable* playable = player != nullptr ? player->GetBehaviour<BouquetPlayable>() : nullptr;
    if (playable == nullptr)
        return;
    playable->otherObject = otherPlayer;
    playable->other = otherPlayer != nullptr ? otherPlayer->GetBehaviour<BouquetPlayable>() : nullptr;
    playable->otherName = otherPlayer != nullptr ? otherPlayer->name : std::string();
    playable->bouquetObject = bouquet;
    playable->knockObject = knock;
    if (knock != nullptr)
    {
        playable->knockEmitter = knock->GetComponent<ParticleEmitter>();
        playable->knockAudio = knock->GetComponent<AudioEmitter>();
    }
    if (groundCheck != nullptr)
    {
        playable->groundAudio = groundCheck->GetComponent<AudioEmitter>();
        if (BouquetGroundCheck* check = groundCheck->GetBehaviour<BouquetGroundCheck>())
            check->player = playable;
    }
}

void BouquetMain::Start()
{
    if (ParticleEmitter* emitter = knock != nullptr ? knock->GetComponent<ParticleEmitter>() : nullptr)
        emitter->Stop();
    if (AudioEmitter* ambience = owner->GetComponent<AudioEmitter>())
    {
        ambience->SetLoop(true);
        ambience->PlayAudioClip("AMB_Restaurant_Med.wav");
    }
}

void BouquetMain::Update()
{
    // The clock runs on scaled time and must pass the delay, not just reach it. With frames of 0.1
    // seconds and a delay of 0.25, the sums 0.1 and 0.2 wait and 0.3 starts the fall.
    if (done)
        return;
    clock += Time::scaledFrameTime;
    if (clock <= startDelay)
        return;
    if (MG_Bouquet* game = bouquet != nullptr ? bouquet->GetBehaviour<MG_Bouquet>() : nullptr)
    {
        if (game->effect != nullptr)
            game->effect->Emit("", 0.0f);
        if (game->effectAudio != nullptr)
            game->effectAudio->PlayAudioClip("SFX_BouquetFireWork.wav");
    }
    ReleaseGravity();
    done = true;
}

void BouquetMain::OnPageChange(int page)
{
    if (page == -1)
    {
        // Setting done here makes Update return at once, so neither the timed fall nor its burst
        // happens in the comic; a later page calls ReleaseGravity directly.
        done = true;
        if (MG_Bouquet* game = bouquet != nullptr ? bouquet->GetBehaviour<MG_Bouquet>() : nullptr)
            game->tutorialMode = true;
        return;
    }
    ReleaseGravity();
}

void BouquetMain::ReleaseGravity()
{
    SetGravity(bouquet, true);
    SetGravity(ponta, true);
    SetGravity(bridesmaid, true);
}

void BouquetMain::RemoveFromOwner() { RemoveExactBehaviour<BouquetMain>(owner); }
