#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

#include <vector>

class AudioEmitter;
class MakeupMayhem_Face;
class MakeupMayhem_Prop;
class SpriteRenderer;
class TextRenderer;

// The make-up game's controller. One face at a time is made up by both
// players within the face's time, each following a target layout of sample
// props shown beside the face. When the time runs out every prop on the face
// is graded against both layouts, one pop-up at a time; the higher sum wins
// the face, equal sums give both a point. After "numberOfFaces" faces the
// player with more faces wins; equal totals end in a tie and the curtain.
// Left Ctrl + F2 ends the game with the scores as they stand.
class MakeupMayhem_GameLogic : public ScriptableBehaviour
{
public:
    // What JudgeProp gives a prop for one player.
    enum Grade
    {
        Bad = -1,    // the name is only in the other player's layout
        TooFar = 0,
        Nice = 1,    // within distanceMin2
        Perfect = 3, // within distanceMin
    };

    // Who won a face.
    enum FaceWinner
    {
        Both = 0,
        Ponta = 1,
        Girl = 2,
    };

    struct PropJudgement
    {
        MakeupMayhem_Prop* prop = nullptr;
        int grade = 0;
    };

    explicit MakeupMayhem_GameLogic(GameObject* owner);

    // The music.
    void Awake() override;
    // Faces and layouts shuffled, props, HUD and walls found, then the first face.
    void Start() override;
    void Update() override;

    // Ends the face in play (its props home) and starts the next one, or
    // ends play when none is left. Nothing once the game has ended.
    void NextFace();
    // Called by the face in play when its time is out: grades its props and
    // zooms in for the pop-ups. Nothing once the game has ended.
    void JudgeFace();
    void JudgeProp(MakeupMayhem_Prop* prop);
    // One pop-up over the judged prop; fromPonta picks the "p2_" pictures.
    void ShowJudgement(const PropJudgement& judgement, bool fromPonta);

    // The grade for a distance between a prop and its sample.
    int GradeFor(float distance) const;
    // The nearest sample of that name in a layout (local frames); false when
    // the layout has none.
    static bool NearestSample(GameObject* layout, const char* name, Vector2 propLocal, float& distance);
    // The picture of a pop-up.
    static const char* JudgementPicture(int grade, bool fromPonta);

    // "numberOfFaces", "judgeInterval", "distanceMin", "distanceMin2", "timeAfterJudging".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    AudioEmitter* audio = nullptr;
    bool playing = false;
    bool ended = false;
    int numberOfFaces = 0;
    int pontaScore = 0;
    int girlScore = 0;
    std::vector<MakeupMayhem_Face*> faces;
    MakeupMayhem_Face* currentFace = nullptr;
    std::vector<GameObject*> layouts;
    GameObject* pontaLayout = nullptr;
    GameObject* girlLayout = nullptr;
    Vector2 pontaSamplePosition;
    Vector2 girlSamplePosition;
    std::vector<MakeupMayhem_Prop*> props;
    GameObject* mainCamera = nullptr;
    Vector2 meterStart;
    Vector2 meterEnd;
    Vector2 meterStep;
    GameObject* meterBar = nullptr;
    GameObject* angryMark = nullptr;
    TextRenderer* pontaScoreText = nullptr;
    TextRenderer* girlScoreText = nullptr;
    TextRenderer* timerText = nullptr;
    SpriteRenderer* poof = nullptr;
    float judgeTimer = 0.0f;
    float judgeInterval = 0.0f;
    bool judging = false;
    float distanceMin = 0.0f;
    float distanceMin2 = 0.0f;
    bool allShown = false;
    float timeAfterJudging = 0.0f;
    std::vector<PropJudgement> pontaJudgements;
    std::vector<PropJudgement> girlJudgements;
    int faceWinner = Both;

private:
    void EndGame();
    void StepJudging();
    void ScoreFace();
    void ShowScores();
};
