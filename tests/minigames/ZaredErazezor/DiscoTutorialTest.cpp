// The dance-off's demo and its dancers on the comic's tree built in code:
// whose turn each page starts, presses by the dancer whose turn it is and by
// the other, the half-second lock after a wrong press, and the comic's wait
// released once a turn is danced. A held panel of a comic stands in for the
// comic the demo runs in.
#include "DiscoSceneSupport.h"

#include "screens/InstructionPage.h"

#include <memory>
#include <vector>

using namespace disco_scene;

namespace
{
// The comic and its host are owned here, apart from the object manager's scene. They outlive a
// NewScene, and so does the state of the panel's flag.
class DiscoTutorialTest : public DiscoTest
{
protected:
    void SetUp() override
    {
        DiscoTest::SetUp();
        comicHost = std::make_unique<GameObject>("Comic Host");
        comic = std::make_unique<InstructionPage>(comicHost.get());
        InstructionPage::Page page;
        // One page with one panel is enough: Hold and Held both work on the first panel of the
        // first page.
        page.panels.resize(1);
        comic->pages = {page};
        Hold();
    }

    void TearDown() override
    {
        // The comic was built on a raw pointer to its host, so it goes before the host does.
        comic.reset();
        comicHost.reset();
        DiscoTest::TearDown();
    }

    // The comic's current panel waits for the demo again.
    void Hold() { comic->pages[0].panels[0].gamePlay = true; }
    // True while the comic still waits. The demo clears this flag when it releases the comic.
    bool Held() const { return comic->pages[0].panels[0].gamePlay; }

    // The triggers are set before the Tick that wakes the demo. The bar has five buttons although
    // a practice turn uses three, so a test can tell the buttons in use from those that exist.
    DiscoTutorial* Demo(int deevaPage, int pontaPage)
    {
        GameObject* root = Object("Comic");
        DiscoTutorial* demo = root->AddBehaviour<DiscoTutorial>();
        demo->DeevaPageTrigger = deevaPage;
        demo->PontaPageTrigger = pontaPage;
        GameObject* game = Object("Game", {}, root);
        Dancer("Ponta", true, game);
        Dancer("Deeva", false, game);
        Bar("InputBar", {0.0f, -2.0f}, 5, game);
        Crowd(game);
        Tick();
        return demo;
    }

    // The flag picks the handler and says nothing about whose turn it is, which is what lets a
    // test press out of turn. This Press hides the base fixture's one for the controller.
    static void Press(DiscoTutorial* demo, bool ponta, std::uint8_t mask)
    {
        std::uint8_t payload = mask;
        Message message;
        message.type = MessageType::Input;
        message.payload = &payload;
        if (ponta)
            demo->OnPontaInput(message);
        else
            demo->OnDeevaInput(message);
    }

    static void DanceTheTurn(DiscoTutorial* demo, bool ponta)
    {
        // Copied first because the last press ends the turn, and the loop must not walk a sequence
        // that the demo may change under it.
        const std::vector<int> moves(demo->demoPhase.moves.begin(), demo->demoPhase.moves.end());
        for (int move : moves)
            Press(demo, ponta, Bit(move));
    }

    std::unique_ptr<GameObject> comicHost;
    std::unique_ptr<InstructionPage> comic;
};

// Shows the order in which a page number is tested: Deeva's trigger, then page 1 as the page that
// releases the comic, then Ponta's trigger. With both triggers at 0, page 0 is Deeva's. With Deeva
// at 1, page 1 starts her turn and releases nothing, but with Ponta at 1 it releases the comic and
// he gets no turn. Pages that match nothing, such as -1 and 4, leave the comic waiting.
TEST_F(DiscoTutorialTest, PagesStartTheTurnsFirstMatchOnly)
{
    struct Case
    {
        int deeva, ponta, page;
        const char* active; // "" for none
        bool released;
    };
    for (const Case& c : {Case{0, 0, 0, "Deeva", false}, Case{2, 3, 2, "Deeva", false},
                          Case{2, 3, 3, "Ponta", false}, Case{2, 3, 1, "", true}, Case{2, 1, 1, "", true},
                          Case{1, 3, 1, "Deeva", false}, Case{2, 3, -1, "", false}, Case{2, 3, 4, "", false}})
    {
        SCOPED_TRACE(std::to_string(c.deeva) + " " + std::to_string(c.ponta) + " page " + std::to_string(c.page));
        // The panel outlives each case's scene, so a release in one case would otherwise still
        // show in the next.
        Hold();
        DiscoTutorial* demo = Demo(c.deeva, c.ponta);
        demo->OnPageChange(c.page);
        const std::string active = demo->activeDancer == nullptr ? "" : demo->activeDancer->owner->name;
        EXPECT_EQ(active, c.active);
        EXPECT_EQ(Held(), !c.released);
        if (demo->activeDancer != nullptr)
        {
            EXPECT_EQ(demo->demoPhase.moves.size(), 3u);
            EXPECT_EQ(demo->bar->active.size(), 3u);
            EXPECT_TRUE(demo->activeDancer->owner->active);
            // A turn shows one dancer at a time: starting it switches the other one's object off.
            DiscoPlayable* other = demo->activeDancer == demo->ponta ? demo->deeva : demo->ponta;
            EXPECT_FALSE(other->owner->active);
        }
        NewScene();
    }
}

// Follows both turns in one scene. Presses that must not count are made with the flag held, so
// that a wrongly accepted one would show.
TEST_F(DiscoTutorialTest, OnlyTheDancerWhoseTurnItIsDancesAndATurnReleasesTheWaitOnce)
{
    DiscoTutorial* demo = Demo(2, 3);
    Press(demo, false, Bit(0)); // no turn yet
    EXPECT_EQ(demo->demoPhase.cursor, 0);
    demo->OnPageChange(2);
    // This is the right move from the wrong dancer, so the cursor staying at 0 can come just from
    // the turn check.
    Press(demo, true, Bit(demo->demoPhase.moves[0])); // Ponta waits for his page
    EXPECT_EQ(demo->demoPhase.cursor, 0);
    Press(demo, false, Bit(demo->demoPhase.moves[0]));
    Press(demo, false, Bit(demo->demoPhase.moves[1]));
    EXPECT_TRUE(Held());
    Press(demo, false, Bit(demo->demoPhase.moves[2]));
    EXPECT_FALSE(Held());
    EXPECT_EQ(demo->activeDancer, nullptr);
    EXPECT_EQ(demo->deeva->sprite->GetCurrentAnimationName(), "Win");
    EXPECT_FALSE(demo->bar->owner->active);
    // The stop that ends Deeva's turn comes before the cheer has begun: the
    // groups cheer at the next beat and on through Ponta's turn.
    EXPECT_EQ(demo->crowd->groups[0].command, DiscoCrowd::Cheer);
    // Deeva's turn has released the comic, so it is held again to see that her late press does
    // nothing and that Ponta's turn releases it anew.
    Hold();
    Press(demo, false, Bit(0)); // her turn is over
    EXPECT_TRUE(Held());
    demo->OnPageChange(3);
    DanceTheTurn(demo, true);
    EXPECT_FALSE(Held());
    EXPECT_EQ(demo->ponta->sprite->GetCurrentAnimationName(), "Win");
    // A second is long enough for the next beat to come, after which the group has a step running.
    Tick(64);
    EXPECT_NE(demo->crowd->groups[1].step, nullptr);
}

// The lock is tested with a press that contains the right move, then with the right move alone
// while locked, then with the same move once the lock is over.
TEST_F(DiscoTutorialTest, AWrongOrDoublePressLocksTheDancerHalfASecond)
{
    DiscoTutorial* demo = Demo(2, 3);
    demo->OnPageChange(3);
    const int expected = demo->demoPhase.moves[0];
    // The second direction is two further on, modulo 4, so it always differs from the expected
    // one. For expected 1 the mask is 2 | 8 = 10, and the right bit in it does not save the press.
    Press(demo, true, static_cast<std::uint8_t>(Bit(expected) | Bit((expected + 2) % 4)));
    EXPECT_EQ(demo->demoPhase.cursor, 0);
    EXPECT_TRUE(demo->demoPhase.blocked);
    EXPECT_EQ(demo->ponta->sprite->GetCurrentAnimationName(), "DanceIdle");
    Press(demo, true, Bit(expected));
    EXPECT_EQ(demo->demoPhase.cursor, 0);
    // 32 frames of 1/64 s are exactly the half second of the lock.
    Tick(32);
    EXPECT_FALSE(demo->demoPhase.blocked);
    Press(demo, true, Bit(expected));
    EXPECT_EQ(demo->demoPhase.cursor, 1);
    // The first pose and not the second: the wrong press did not use one up.
    EXPECT_EQ(demo->ponta->sprite->GetCurrentAnimationName(), "DancePose1");
}

// A lone dancer without a demo. The fifth call wraps back to DancePose1 because Max_Poses is 4.
TEST_F(DiscoTutorialTest, PosesCycleUpToTheirNumber)
{
    GameObject* object = Dancer("Dancer", true, nullptr);
    Tick();
    DiscoPlayable* dancer = object->GetBehaviour<DiscoPlayable>();
    std::vector<std::string> played;
    for (int i = 0; i < 6; ++i)
    {
        dancer->NextPose();
        played.push_back(dancer->sprite->GetCurrentAnimationName());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"DancePose1", "DancePose2", "DancePose3", "DancePose4", "DancePose1",
                                                 "DancePose2"}));
    // With a limit of 0 the count still wraps to pose 1 and stays there, so no DancePose0 is asked
    // for. Two calls show that the second does not move on to pose 2.
    dancer->Max_Poses = 0;
    dancer->NextPose();
    dancer->NextPose();
    EXPECT_EQ(dancer->sprite->GetCurrentAnimationName(), "DancePose1");
    InputHandler* handler = object->GetBehaviour<InputHandler>();
    EXPECT_TRUE(handler->broadcastInput);
    EXPECT_EQ(handler->dispatchMode, &InputHandler::DispatchAllPressed);
    // Waking the dancer has also entered it as the player of the first profile.
    EXPECT_EQ(GetPlayerProfile(0)->player, dancer);
}
} // namespace
