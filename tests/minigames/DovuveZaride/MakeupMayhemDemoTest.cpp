// The make-up game's demo inside its comic, on a small scene built in code:
// the count of props put on the demo face releasing the page at ten, hands
// taking props off the face and out of each other's hands, a drop away from
// the face, and the demo's own tunables.
#include "gameplay/BehaviourTestSupport.h"

#include "audio/AudioEmitter.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_Face.h"
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_GameLogic.h"
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_PlayerLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_PlayerLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using namespace behaviourtest;

namespace
{
using DemoHand = Instructions_MakeupMayhem_PlayerLogic;

class MakeupMayhemDemoTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        GameObject* comic = Object("Comic");
        logic = comic->AddBehaviour<Instructions_MakeupMayhem_GameLogic>();
        GameObject* page = Object("Page1", {}, comic);
        GameObject* borders = Object("Borders", {}, page);
        for (const char* name : {"Top", "Bot", "Lft", "Rgt"})
            Object(name, {}, borders)->AddComponent<Collider2D>()->IsTrigger = true;
        GameObject* faceObject = Object("DemoFace", {0.0f, 1.0f}, page);
        faceObject->AddComponent<Collider2D>()->IsTrigger = true;
        face = faceObject->AddBehaviour<Instructions_MakeupMayhem_Face>();
        Object("PropEmitter", {}, page)->AddComponent<ParticleEmitter>();
        for (int i = 0; i < 12; ++i)
        {
            GameObject* object = Object("Prop" + std::to_string(i), {-6.0f + static_cast<float>(i), -3.0f}, page);
            object->AddComponent<SpriteRenderer>();
            object->AddComponent<RigidBody2D>();
            object->AddComponent<Collider2D>()->IsTrigger = true;
            props.push_back(object->AddBehaviour<MakeupMayhem_Prop>());
        }
        ponta = DemoHandAt("DemoPonta", true, {-2.0f, -1.0f}, page);
        girl = DemoHandAt("DemoGirl", false, {2.0f, -1.0f}, page);
        Frame();
    }

    DemoHand* DemoHandAt(const char* name, bool isPonta, Vector2 at, GameObject* parent)
    {
        GameObject* object = Object(name, at, parent);
        object->AddComponent<RigidBody2D>();
        object->AddComponent<Collider2D>()->IsTrigger = true;
        object->AddComponent<ParticleEmitter>();
        SpriteRenderer* sprite = Object("Sprite", {}, object)->AddComponent<SpriteRenderer>();
        for (const char* animation : {"P1Idle", "P1Select", "P2Idle", "P2Select"})
        {
            AnimationFrame frame;
            frame.name = animation;
            sprite->sprite.animations.push_back(frame);
        }
        DemoHand* hand = object->AddBehaviour<DemoHand>();
        hand->IsPonta = isPonta;
        return hand;
    }

    static Collider2D* ColliderOf(ScriptableBehaviour* behaviour)
    {
        return behaviour->owner->GetComponent<Collider2D>();
    }

    void Take(DemoHand* hand, MakeupMayhem_Prop* prop)
    {
        hand->OnCollisionEnter(ColliderOf(prop));
        hand->UseProp();
        hand->OnCollisionExit(ColliderOf(prop));
    }

    void PutOnFace(DemoHand* hand)
    {
        hand->OnCollisionEnter(ColliderOf(face));
        hand->UseProp();
        hand->OnCollisionExit(ColliderOf(face));
    }

    Instructions_MakeupMayhem_GameLogic* logic = nullptr;
    Instructions_MakeupMayhem_Face* face = nullptr;
    std::vector<MakeupMayhem_Prop*> props;
    DemoHand* ponta = nullptr;
    DemoHand* girl = nullptr;
};
} // namespace

TEST_F(MakeupMayhemDemoTest, TheDemoFindsItsHandsWallsAndFaceAndShowsTheHandsSwapped)
{
    EXPECT_EQ(logic->pontaHand, ponta);
    EXPECT_EQ(logic->otherHand, girl);
    EXPECT_EQ(manager->FindObject("Top")->tag, "BOUNDARY");
    EXPECT_EQ(manager->FindObject("Rgt")->tag, "BOUNDARY");
    EXPECT_EQ(face->owner->tag, "FACE");
    EXPECT_EQ(face->gameLogic, logic);
    EXPECT_EQ(ponta->gameLogic, logic);
    EXPECT_EQ(ponta->sprite->GetCurrentAnimationName(), "P2Idle");
    EXPECT_EQ(girl->sprite->GetCurrentAnimationName(), "P1Idle");
    Take(ponta, props[0]);
    EXPECT_EQ(ponta->sprite->GetCurrentAnimationName(), "P2Select");
}

TEST_F(MakeupMayhemDemoTest, TenPropsOnTheFaceReleaseThePageAndComingBackToTenReleasesAgain)
{
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        DemoHand* hand = i % 2 == 0 ? ponta : girl;
        Take(hand, props[static_cast<std::size_t>(i)]);
        EXPECT_EQ(hand->heldProp, props[static_cast<std::size_t>(i)]);
        PutOnFace(hand);
        EXPECT_EQ(hand->heldProp, nullptr);
        EXPECT_EQ(logic->propCount, i + 1);
        EXPECT_EQ(logic->releases, i + 1 == 10 ? 1 : 0);
    }
    EXPECT_EQ(face->props.size(), 10u);
    EXPECT_EQ(props[3]->owner->transform.GetParent(), face->owner);
    EXPECT_EQ(props[3]->demoFace, face);

    // One off the face (9) and back on (10 again).
    Take(girl, props[4]);
    EXPECT_EQ(logic->propCount, 9);
    EXPECT_EQ(props[4]->demoFace, nullptr);
    EXPECT_EQ(face->props.size(), 9u);
    PutOnFace(girl);
    EXPECT_EQ(logic->propCount, 10);
    EXPECT_EQ(logic->releases, 2);

    // One breaking away goes home and leaves the count as it is.
    face->OnCollisionExit(ColliderOf(props[0]));
    EXPECT_EQ(face->audio->AudioClip, "SFX_GlassBottle.wav");
    EXPECT_EQ(face->props.size(), 9u);
    EXPECT_EQ(props[0]->demoFace, nullptr);
    EXPECT_VEC_NEAR(props[0]->owner->transform.GetWorldPosition(), (Vector2{-6.0f, -3.0f}));
    EXPECT_EQ(logic->propCount, 10);
    Take(ponta, props[10]);
    PutOnFace(ponta);
    EXPECT_EQ(logic->propCount, 11);
    EXPECT_EQ(logic->releases, 2) << "past ten nothing is released";
}

TEST_F(MakeupMayhemDemoTest, APropTakenFromTheOtherHandLeavesItEmptyAndOneDroppedAwayGoesHome)
{
    Take(ponta, props[0]);
    girl->OnCollisionEnter(ColliderOf(props[0]));
    girl->UseProp();
    EXPECT_EQ(ponta->heldProp, nullptr);
    EXPECT_EQ(girl->heldProp, props[0]);
    EXPECT_EQ(props[0]->demoHolder, girl);
    EXPECT_EQ(props[0]->owner->transform.GetParent(), girl->owner);
    EXPECT_EQ(logic->propCount, 0);
    girl->OnCollisionExit(ColliderOf(props[0]));
    girl->owner->transform.SetWorldPosition({5.0f, 2.0f});
    girl->UseProp(); // away from the face
    EXPECT_EQ(girl->heldProp, nullptr);
    EXPECT_EQ(props[0]->demoHolder, nullptr);
    EXPECT_VEC_NEAR(props[0]->owner->transform.GetWorldPosition(), (Vector2{-6.0f, -3.0f}));
    EXPECT_EQ(logic->propCount, 0);
    EXPECT_EQ(logic->releases, 0);
}

TEST_F(MakeupMayhemDemoTest, TheDemoHandsMoveInsideTheirWallsAtTheirOwnSpeed)
{
    MakeupMayhem_PlayerLogic::Speed = 100.0f;
    ponta->Deserialize(Element("<IsPonta>true</IsPonta><Speed>2</Speed>"));
    EXPECT_EQ(DemoHand::Speed, 2.0f);
    EXPECT_EQ(MakeupMayhem_PlayerLogic::Speed, 100.0f) << "the game's hands keep theirs";
    Time::scaledFrameTime = 0.5f;
    ponta->OnCollisionEnter(manager->FindObject("Lft")->GetComponent<Collider2D>());
    ponta->MoveHandLeft();
    EXPECT_VEC_NEAR(ponta->owner->transform.GetWorldPosition(), (Vector2{-2.0f, -1.0f}));
    ponta->MoveHandUp();
    EXPECT_VEC_NEAR(ponta->owner->transform.GetWorldPosition(), (Vector2{-2.0f, 0.0f}));
    ponta->OnCollisionExit(manager->FindObject("Lft")->GetComponent<Collider2D>());
    ponta->MoveHandLeft();
    EXPECT_VEC_NEAR(ponta->owner->transform.GetWorldPosition(), (Vector2{-3.0f, 0.0f}));
    MakeupMayhem_PlayerLogic::Speed = 0.0f;
    DemoHand::Speed = 0.0f;
}
