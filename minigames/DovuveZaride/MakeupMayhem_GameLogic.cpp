/*
 * Runs the make-up match from first face to final result. Start gathers faces, props, layouts and
 * display objects, and NextFace then puts a random face in play with a sample layout for each
 * player. When that face's time runs out it calls JudgeFace, which grades its props and picks the
 * winner at once; Update then shows the grades one by one through StepJudging until ScoreFace
 * gives the points and calls NextFace again. Two flags steer the end: clearing playing stops new
 * faces and judging, and the next Update runs EndGame, which sets ended.
 */
#include "minigames/DovuveZaride/MakeupMayhem_GameLogic.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Playthrough.h"
#include "gameplay/ScoreStar.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/DovuveZaride/MakeupMayhem_Face.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"
#include "screens/LevelTransitionObj.h"
#include "screens/VictoryDisplay.h"

#include <imgui.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

namespace
{
const BehaviourRegistration<MakeupMayhem_GameLogic> registration("MakeupMayhem_GameLogic");

// numberOfFaces is also the live counter that NextFace lowers, so saving during play writes the
// number left.
const StoredField<MakeupMayhem_GameLogic> storedFields[] = {
    {"numberOfFaces", "numberOfFaces", &MakeupMayhem_GameLogic::numberOfFaces},
    {"judgeInterval", "Judge interval", &MakeupMayhem_GameLogic::judgeInterval},
    {"distanceMin", "Perfect dist", &MakeupMayhem_GameLogic::distanceMin},
    {"distanceMin2", "correct dist", &MakeupMayhem_GameLogic::distanceMin2},
    {"timeAfterJudging", "Judge final interval", &MakeupMayhem_GameLogic::timeAfterJudging},
};

// The first pop-up of a face comes this long after its time ran out.
constexpr float FirstJudgementDelay = 0.1f;
// The camera's close look at the face while it is judged.
constexpr Vector2 JudgingZoom{0.75f, 0.75f};
constexpr Vector2 JudgingView{0.0f, -1.35f};

// Uniform with the 15-bit generator: element i swaps with one of 0..i.
template <typename T>
void Shuffle(std::vector<T>& items)
{
    // With three items, step 1 has two choices and step 2 has three, giving the six possible
    // orders. Empty and single-item lists draw nothing.
    for (std::size_t i = 1; i < items.size(); ++i)
        std::swap(items[i], items[static_cast<std::size_t>(Rand()) % (i + 1)]);
}

int Sum(const std::vector<MakeupMayhem_GameLogic::PropJudgement>& judgements)
{
    // An empty list sums to 0, so a face with no judged props is a tie.
    int sum = 0;
    for (const MakeupMayhem_GameLogic::PropJudgement& judgement : judgements)
        sum += judgement.grade;
    return sum;
}
} // namespace

MakeupMayhem_GameLogic::MakeupMayhem_GameLogic(GameObject* owner) : ScriptableBehaviour(owner, "MakeupMayhem_GameLogic")
{
}

// ---- Lifecycle ----

void MakeupMayhem_GameLogic::Awake()
{
    audio = owner->AddComponent<AudioEmitter>();
    if (AudioSystem* sound = AudioSystem::Get())
    {
        sound->SetBGM("BGM_MakeupMayhem.wav");
        sound->PlayBGM();
    }
}

void MakeupMayhem_GameLogic::Start()
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return;
    // The lists are cleared before filling, so running Start again does not double the entries.
    // Children without the face behaviour are skipped.
    faces.clear();
    if (GameObject* row = objects->FindObject("Faces"))
        for (GameObject* child : row->transform.GetChildren())
            if (MakeupMayhem_Face* face = child->GetBehaviour<MakeupMayhem_Face>())
                faces.push_back(face);
    Shuffle(faces);

    props.clear();
    for (GameObject* object : objects->FindObjectsWithTag("PROP"))
        if (MakeupMayhem_Prop* prop = object->GetBehaviour<MakeupMayhem_Prop>())
            props.push_back(prop);

    layouts.clear();
    if (GameObject* group = objects->FindObject("Layouts"))
        layouts = group->transform.GetChildren();
    // All layouts start hidden; NextFace shows the ones it draws.
    for (GameObject* layout : layouts)
        layout->active = false;
    Shuffle(layouts);

    if (GameObject* ui = objects->FindObject("UI"))
        for (GameObject* child : ui->transform.GetChildren())
        {
            // Children are matched by exact name, and a missing text, bar or mark leaves a null
            // pointer that later code checks. The positions are read once here, so moving those
            // markers afterwards has no effect.
            const std::string& name = child->name;
            if (name == "Timer")
                timerText = child->GetComponent<TextRenderer>();
            else if (name == "P1Score")
                pontaScoreText = child->GetComponent<TextRenderer>();
            else if (name == "P2Score")
                girlScoreText = child->GetComponent<TextRenderer>();
            else if (name == "AngryMin")
                meterStart = child->transform.GetWorldPosition();
            else if (name == "AngryMax")
                meterEnd = child->transform.GetWorldPosition();
            else if (name == "AngryMeterBar")
                meterBar = child;
            else if (name == "AngryMid")
                angryMark = child;
            else if (name == "P1FaceSample")
                pontaSamplePosition = child->transform.GetWorldPosition();
            else if (name == "P2FaceSample")
                girlSamplePosition = child->transform.GetWorldPosition();
        }
    if (GameObject* effects = objects->FindObject("SFX"))
        if (GameObject* puff = effects->transform.GetChildByName("Poof"))
            poof = puff->GetComponent<SpriteRenderer>();
    if (poof != nullptr)
        poof->active = false;
    mainCamera = objects->FindObject("MainCam");
    if (GameObject* walls = objects->FindObject("Boundaries"))
        for (GameObject* wall : walls->transform.GetChildren())
            wall->tag = "BOUNDARY";

    pontaScore = 0;
    girlScore = 0;
    // playing must be set before NextFace, which returns at once without it. NextFace also needs
    // the lists and sample positions gathered above, so it comes last.
    playing = true;
    ended = false;
    ShowScores();
    NextFace();
}

void MakeupMayhem_GameLogic::Update()
{
    // The puff is hidden once its renderer has moved on from the "Poof" animation.
    if (poof != nullptr && poof->active && poof->owner->IsActiveInHierarchy() &&
        poof->GetCurrentAnimationName() != "Poof")
        poof->active = false;

    // Whatever cleared playing, the result is handled here and only once, because EndGame sets
    // ended.
    if (!playing && !ended)
    {
        EndGame();
        return;
    }

    // Once play is over no face is judged or started behind the curtain.
    if (judging && playing)
        StepJudging();

    if (currentFace != nullptr)
    {
        if (timerText != nullptr)
        {
            const float left = currentFace->timer;
            // The clock shows whole seconds, cut down and not rounded: 12.7 shows 12 and 0.9 shows
            // 0. The upper limit keeps the value within the range of int before the cast.
            timerText->SetText(std::to_string(left > 0.0f ? static_cast<int>(std::fmin(left, 1.0e9f)) : 0));
        }
        if (meterBar != nullptr)
            meterBar->transform.SetWorldPosition(meterStart + meterStep * currentFace->anger);
    }

    // Left Ctrl with F2 ends the match early; the scores so far decide it on the next Update.
    if (Input::IsKeyDown(KeyCode::LeftControl) && Input::IsKeyTriggered(KeyCode::F2))
        playing = false;
}

void MakeupMayhem_GameLogic::EndGame()
{
    ended = true;
    ObjectManager* objects = ObjectManager::Get();
    // A tie records result 2 and goes straight to the level transition. Otherwise 0 is recorded
    // for Ponta or 1 for the Girl, and the victory screen is shown. The result is recorded before
    // the screen is created, so it is kept even if that fails.
    if (pontaScore == girlScore)
    {
        RecordGameResult(MiniGameId::DovuveZaride, 2);
        GameObject* curtain =
            objects != nullptr ? objects->Instantiate("LevelTransitionObject", {0.0f, 0.0f}) : nullptr;
        if (LevelTransitionObj* transition = curtain != nullptr ? curtain->GetBehaviour<LevelTransitionObj>() : nullptr)
            transition->Begin("TransitionLevelv2");
    }
    else
    {
        const bool pontaLeads = pontaScore > girlScore;
        std::cout << (pontaLeads ? 1 : 0) << " | " << pontaScore << " v.s " << girlScore << std::endl;
        RecordGameResult(MiniGameId::DovuveZaride, pontaLeads ? 0 : 1);
        GameObject* screen = objects != nullptr ? objects->Instantiate("VictoryScreen", {0.0f, 0.0f}) : nullptr;
        if (VictoryDisplay* display = screen != nullptr ? screen->GetBehaviour<VictoryDisplay>() : nullptr)
            display->Show(pontaLeads ? VictoryCharacter::Ponta : VictoryCharacter::Girl);
    }
    if (AudioSystem* sound = AudioSystem::Get())
        sound->FadeOutBGM();
}

// ---- Faces ----

void MakeupMayhem_GameLogic::NextFace()
{
    if (ended || !playing)
        return;
    if (poof != nullptr)
    {
        poof->active = true;
        poof->PlayAnimationOnce("Poof");
    }
    if (currentFace != nullptr)
    {
        // The old face leaves play and goes back to its local origin with no anger and no props,
        // ready to be drawn again.
        currentFace->inPlay = false;
        currentFace->anger = 0.0f;
        currentFace->ClearProps();
        currentFace->owner->transform.SetLocalPosition({0.0f, 0.0f});
    }
    // This also covers props that were not on the face. It must follow ClearProps, which puffs at
    // each prop's place on the face before sending it home.
    for (MakeupMayhem_Prop* prop : props)
        prop->ReturnHome();

    // The value before the decrease is tested: starting from 3, calls see 3, 2 and 1 and play a
    // face, and the fourth sees 0 and ends the match.
    const int left = numberOfFaces--;
    // Two layouts are drawn apart; with one both players follow it, with
    // none there is nothing to play.
    if (left <= 0 || faces.empty() || layouts.empty())
    {
        playing = false;
        return;
    }
    // The last pair goes back to the origin before new ones are placed; on the first face both
    // pointers are still null.
    for (GameObject* layout : {pontaLayout, girlLayout})
        if (layout != nullptr)
            layout->transform.SetWorldPosition({0.0f, 0.0f});
    const std::size_t count = layouts.size();
    const std::size_t a = static_cast<std::size_t>(Rand()) % count;
    std::size_t b = static_cast<std::size_t>(Rand()) % count;
    // The second draw repeats until it differs. With a single layout the loop is skipped, since no
    // other index exists.
    while (count > 1 && b == a)
        b = static_cast<std::size_t>(Rand()) % count;
    pontaLayout = layouts[a];
    girlLayout = layouts[b];
    // When both players share one layout, the second placement wins and it stands at the Girl's
    // sample position.
    pontaLayout->transform.SetWorldPosition(pontaSamplePosition);
    girlLayout->transform.SetWorldPosition(girlSamplePosition);
    pontaLayout->active = true;
    girlLayout->active = true;

    // Faces are drawn afresh each time, so the same one may come up again.
    currentFace = faces[static_cast<std::size_t>(Rand()) % faces.size()];
    currentFace->inPlay = true;
    currentFace->timer = MakeupMayhem_Face::duration;
    // The face needs this pointer to report that its time is out.
    currentFace->gameLogic = this;
    if (currentFace->audio != nullptr)
        currentFace->audio->PlayAudioClip("SFX_Whoosh.wav");

    // A face without a range has no meter to move along.
    const float range = currentFace->angerMeterMax;
    // The step is the distance moved per unit of anger, counted from zero and not from
    // angerMeterMin. With a meter from x = -2 to 2 and a maximum of 100 the step is 0.04, so an
    // anger of 50 puts the bar at 0.
    meterStep = range != 0.0f && std::isfinite(range) ? (meterEnd - meterStart) / range : Vector2{0.0f, 0.0f};
    if (angryMark != nullptr)
        angryMark->transform.SetWorldPosition(meterStart + meterStep * currentFace->angryValue);
}

// ---- Judging ----

void MakeupMayhem_GameLogic::JudgeFace()
{
    if (ended || !playing || currentFace == nullptr)
        return;
    // From here Update calls StepJudging each frame while play lasts.
    judging = true;
    judgeTimer = FirstJudgementDelay;
    allShown = false;
    pontaJudgements.clear();
    girlJudgements.clear();
    for (MakeupMayhem_Prop* prop : currentFace->props)
        JudgeProp(prop);
    // The winner is settled now, because StepJudging empties both lists as it shows them. The
    // points wait for ScoreFace.
    const int pontaSum = Sum(pontaJudgements);
    const int girlSum = Sum(girlJudgements);
    faceWinner = pontaSum == girlSum ? Both : pontaSum > girlSum ? Ponta : Girl;
    if (mainCamera != nullptr)
    {
        // The close view stays until ScoreFace sets scale and position back.
        mainCamera->transform.SetWorldScale(JudgingZoom);
        mainCamera->transform.SetWorldPosition(JudgingView);
    }
}

bool MakeupMayhem_GameLogic::NearestSample(GameObject* layout, const char* name, Vector2 propLocal, float& distance)
{
    bool found = false;
    if (layout == nullptr)
        return false;
    for (GameObject* sample : layout->transform.GetChildren())
    {
        if (sample->name != name)
            continue;
        // Both positions are local, the sample's in its layout and the prop's on the face, so
        // where the layout stands on screen does not matter. Of several samples with the same name
        // the nearest counts: 0.5 and 0.2 give 0.2. A sample is not used up, so two props may
        // match the same one.
        const float d = (sample->transform.GetLocalPosition() - propLocal).Length();
        if (!found || d < distance)
            distance = d;
        found = true;
    }
    return found;
}

int MakeupMayhem_GameLogic::GradeFor(float distance) const
{
    // Both limits are inclusive and the tighter one is tested first. With limits 0.2 and 0.5, a
    // distance of 0.2 is Perfect, 0.5 is Nice and 0.6 is TooFar. distanceMin2 must be the larger,
    // or Nice is never reached.
    if (distance <= distanceMin)
        return Perfect;
    if (distance <= distanceMin2)
        return Nice;
    return TooFar;
}

void MakeupMayhem_GameLogic::JudgeProp(MakeupMayhem_Prop* prop)
{
    if (prop == nullptr)
        return;
    const Vector2 local = prop->owner->transform.GetLocalPosition();
    float pontaDistance = 0.0f;
    float girlDistance = 0.0f;
    const bool inPonta = NearestSample(pontaLayout, prop->PropName, local, pontaDistance);
    const bool inGirl = NearestSample(girlLayout, prop->PropName, local, girlDistance);
    // A prop found in both layouts is graded for both players, whoever put it on. Found in one, it
    // is graded there and counts as Bad for the other player. Found in neither, it adds nothing to
    // either list.
    if (inPonta)
    {
        if (!inGirl)
            girlJudgements.push_back({prop, Bad});
        pontaJudgements.push_back({prop, GradeFor(pontaDistance)});
    }
    if (inGirl)
    {
        if (!inPonta)
            pontaJudgements.push_back({prop, Bad});
        girlJudgements.push_back({prop, GradeFor(girlDistance)});
    }
}

void MakeupMayhem_GameLogic::StepJudging()
{
    // Each call either waits or takes one step, so two pop-ups never come in the same frame.
    if (judgeTimer > 0.0f)
    {
        judgeTimer -= Time::scaledFrameTime;
        return;
    }
    if (allShown)
    {
        ScoreFace();
        return;
    }
    // Ponta's from the last one put on, then the Girl's; adding to the timer
    // carries a frame's overshoot into the next wait.
    std::vector<PropJudgement>* list = !pontaJudgements.empty() ? &pontaJudgements
                                       : !girlJudgements.empty() ? &girlJudgements
                                                                 : nullptr;
    if (list == nullptr)
    {
        // With both lists shown, one last wait runs before the points are given. A face with no
        // judgements gets here straight after the first delay.
        allShown = true;
        judgeTimer += timeAfterJudging;
        return;
    }
    // The entry is copied because pop_back destroys the original.
    const PropJudgement judgement = list->back();
    list->pop_back();
    if (audio != nullptr)
        audio->PlayAudioClip("SFX_Zip.wav");
    ShowJudgement(judgement, list == &pontaJudgements);
    // If the timer ended at -0.01 and the interval is 0.5, the next wait is 0.49.
    judgeTimer += judgeInterval;
}

void MakeupMayhem_GameLogic::ScoreFace()
{
    if (mainCamera != nullptr)
    {
        mainCamera->transform.SetWorldScale({1.0f, 1.0f});
        mainCamera->transform.SetWorldPosition({0.0f, 0.0f});
    }
    // A tie leaves faceWinner at Both, which passes both tests and gives each player a point.
    if (faceWinner != Girl)
        ++pontaScore;
    if (faceWinner != Ponta)
        ++girlScore;
    ShowScores();
    // The layouts are hidden before NextFace, which may draw the same ones again; hiding them
    // later would blank the new samples.
    for (GameObject* layout : {pontaLayout, girlLayout})
        if (layout != nullptr)
            layout->active = false;
    NextFace();
    // Left on, this would make the next Update score the same face again, since allShown is still
    // true.
    judging = false;
}

void MakeupMayhem_GameLogic::ShowScores()
{
    if (pontaScoreText != nullptr)
        pontaScoreText->SetText(std::to_string(pontaScore));
    if (girlScoreText != nullptr)
        girlScoreText->SetText(std::to_string(girlScore));
}

const char* MakeupMayhem_GameLogic::JudgementPicture(int grade, bool fromPonta)
{
    // Ponta's judgements wear the "p2_" pictures, the Girl's the "p1_" ones.
    switch (grade)
    {
    case Perfect:
        return fromPonta ? "Data/Assets/Environment/MakeupMayhem/p2_perfect.png"
                         : "Data/Assets/Environment/MakeupMayhem/p1_perfect.png";
    case Nice:
        return fromPonta ? "Data/Assets/Environment/MakeupMayhem/p2_nice.png"
                         : "Data/Assets/Environment/MakeupMayhem/p1_nice.png";
    case TooFar:
        return fromPonta ? "Data/Assets/Environment/MakeupMayhem/p2_toofar.png"
                         : "Data/Assets/Environment/MakeupMayhem/p1_toofar.png";
    // Bad falls here, along with any value not named above.
    default:
        return fromPonta ? "Data/Assets/Environment/MakeupMayhem/p2_bad.png"
                         : "Data/Assets/Environment/MakeupMayhem/p1_bad.png";
    }
}

void MakeupMayhem_GameLogic::ShowJudgement(const PropJudgement& judgement, bool fromPonta)
{
    ObjectManager* objects = ObjectManager::Get();
    GameObject* popUp = objects != nullptr ? objects->Instantiate("ScoreText", {0.0f, 0.0f}) : nullptr;
    if (popUp == nullptr || judgement.prop == nullptr)
        return;
    SpriteRenderer* sprite = popUp->GetComponent<SpriteRenderer>();
    ScoreStar* star = popUp->GetBehaviour<ScoreStar>();
    // The props stay on the face until NextFace, and a face out of play no longer shakes them, so
    // the pop-up lands where the prop was graded.
    popUp->transform.SetWorldPosition(judgement.prop->owner->transform.GetWorldPosition());
    popUp->active = true;
    if (sprite != nullptr)
    {
        sprite->SetTexture(true, true, JudgementPicture(judgement.grade, fromPonta), 1.0f, 1.0f);
        sprite->SetLayer(100);
        // The sort follows the layer change so that the new layer is taken into account.
        sprite->sprite.SortDrawList();
    }
    // Only Bad changes the sign; other grades keep the one the pop-up came with.
    if (judgement.grade == Bad && star != nullptr)
        star->sign = -1;
}

// ---- Stored form and panel ----

void MakeupMayhem_GameLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void MakeupMayhem_GameLogic::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void MakeupMayhem_GameLogic::Inspect()
{
    // These entries are written out by hand, so a field added to the stored table does not appear
    // here by itself.
    ImGui::InputInt("numberOfFaces", &numberOfFaces);
    ImGui::InputFloat("Judge interval", &judgeInterval);
    ImGui::InputFloat("Judge final interval", &timeAfterJudging);
    ImGui::InputFloat("correct dist", &distanceMin2);
    ImGui::InputFloat("Perfect dist", &distanceMin);
}

void MakeupMayhem_GameLogic::RemoveFromOwner() { RemoveExactBehaviour<MakeupMayhem_GameLogic>(owner); }
