/*
 * Checks how the key maps and profile handles behave, and how bindings travel between Inputs.xml
 * in the user folder and the running input service. Tests ask for profiles through the static
 * Input calls, drive keys with pushed SDL events, and read the maps straight from GetKeyMap.
 * Ending the service writes the file and building the next one reads it back, so the old one must
 * be gone before the new one starts. The two tables of bad files also swap the temporary home for
 * every case.
 */
#include "InputTestSupport.h"

#include "engine/DebugExcept.h"
#include "platform/InputProfile.h"

#include <tinyxml2.h>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace
{
// Returns the message of the DebugExcept that action throws, without trailing blanks, or an empty
// string when nothing is thrown. Other exception types pass through and fail the test.
std::string FatalText(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const DebugExcept& e)
    {
        std::string text = e.what();
        // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
        // text is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    return "";
}
}

class InputProfiles : public PlatformTest
{
protected:
    void SetUp() override
    {
        createWindow = false;
        PlatformTest::SetUp();
    }
    // Shuts the input service down (writing its file) and starts a new one.
    void Restart()
    {
        input->End();
        // Emptied first because make_unique would otherwise build the new service while the old
        // one still lives, and a second live InputSystem is fatal.
        input.reset();
        input = std::make_unique<InputSystem>();
    }
};

TEST_F(InputProfiles, DefaultsAndTheFirstStartCopy)
{
    // A fresh user folder gets a copy of the shipped file.
    EXPECT_EQ(ReadFile(UserFile("Inputs.xml")), ReadFile("Data/Configurations/Inputs.xml"));
    const struct
    {
        int map;
        const char* control;
        KeyCode code;
    } cases[] = {
        {0, "ActionDown", KeyCode::G},    {0, "Pause", KeyCode::Escape},   {1, "ActionUp", KeyCode::Numpad5},
        {1, "Pause", KeyCode::Return},    {2, "Pause", KeyCode::NO_CODE},  {2, "ActionRight", KeyCode::K},
        {3, "ActionRight", KeyCode::Return}, {3, "ActionUp", KeyCode::Numpad1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Input::GetKeyMap(c.map).bindings.at(c.control), c.code) << c.map << " " << c.control;
}

TEST_F(InputProfiles, HandingOutAndReturning)
{
    EXPECT_EQ(FatalText([] { Input::GetProfile(4); }), "Error: Requesting for profile of a non-existent player");
    EXPECT_EQ(FatalText([] { Input::GetProfile(-1); }), "Error: Requesting for profile of a non-existent player");

    InputProfile* first = Input::GetProfile(1); // map 1 before map 0 takes handle 0
    EXPECT_EQ(first, &Input::GetProfileHandle(0));
    EXPECT_TRUE(first->InUse());
    EXPECT_FALSE(first->IsGamepad());
    EXPECT_EQ(FatalText([] { Input::GetProfile(1); }), "Error: Doubly requesting for the profile of an allocated player.");
    InputProfile* second = Input::GetProfile(0);
    EXPECT_EQ(second, &Input::GetProfileHandle(1));

    Input::ReleaseProfile(first); // frees map 1, not map 0
    EXPECT_FALSE(Input::GetKeyMap(1).allocated);
    EXPECT_TRUE(Input::GetKeyMap(0).allocated);
    // Handle 0 is free again and is the lowest free one, so the same pointer comes back.
    EXPECT_EQ(Input::GetProfile(1), first);
    Input::ReleaseProfile(nullptr);

    // Maps 2 and 3 take the two handles still free. Releasing second then frees one, and the new
    // request for map 0 takes it again.
    Input::GetProfile(2);
    Input::GetProfile(3);
    Input::ReleaseProfile(second);
    Input::GetKeyMap(0).allocated = false;
    Input::GetProfile(0);
    // Clearing the flag by hand gets the next request for map 0 past the double request check, so
    // it reaches the search for a free handle and fails there.
    Input::GetKeyMap(0).allocated = false; // all four handles are out now
    EXPECT_EQ(FatalText([] { Input::GetProfile(0); }), "Error: All input profiles have been allocated.");
}

TEST_F(InputProfiles, KeyboardQueriesAndUnknownControls)
{
    InputProfile* profile = Input::GetProfile(0);
    // Not aged, so G is still Pressed, which GetKeyDown needs; after LateUpdate it is Held and
    // just GetKey reports it.
    Frame({KeyEvent(SDL_SCANCODE_G, true)}, false);
    EXPECT_TRUE(profile->GetKeyDown("ActionDown"));
    EXPECT_TRUE(profile->GetKey("ActionDown"));
    EXPECT_FLOAT_EQ(profile->GetAxis("ActionDown"), 1.0f);
    EXPECT_FALSE(profile->GetKey("Up"));
    input->LateUpdate();
    EXPECT_FALSE(profile->GetKeyDown("ActionDown"));
    EXPECT_TRUE(profile->GetKey("ActionDown"));

    // Without the focus nothing reads as down.
    Frame({KeyEvent(SDL_SCANCODE_W, true)}, false);
    windowInputEnabled = false;
    for (const char* control : {"Up", "Down", "Left", "Right", "Pause", "ActionUp", "ActionDown", "ActionLeft",
                                "ActionRight"})
        EXPECT_FALSE(profile->GetKeyDown(control)) << control;
    EXPECT_FALSE(profile->GetKey("ActionDown"));

    const std::string out = CaptureStdout([&] {
        EXPECT_FALSE(profile->GetKeyDown("Jump"));
        EXPECT_FALSE(profile->GetKey("Jump"));
        EXPECT_EQ(profile->GetAxis("Jump"), 0.0f);
    });
    EXPECT_EQ(out, "No such control key found\nThe control key Jump does not exist\n"
                   "The control key Jump does not exist\n");
    // Asked with count, since operator[] would insert the control itself. The profile queries
    // leave the map as it was, unlike GetBoundKeyName, which adds a NO_CODE entry.
    EXPECT_EQ(profile->GetKeyMap()->bindings.count("Jump"), 0u);
}

TEST_F(InputProfiles, BoundKeyNames)
{
    Input::GetProfile(0);
    EXPECT_EQ(Input::GetBoundKeyName(0, "Pause"), "Escape");
    EXPECT_EQ(Input::GetBoundKeyName(0, "Up"), "W");
    EXPECT_EQ(Input::GetBoundKeyName(0, "Jump"), "NO_CODE");
    EXPECT_EQ(Input::GetKeyMap(0).bindings.at("Jump"), KeyCode::NO_CODE); // the map gains the control
    // 3 has no entry in the name table, so the text is "No key", while a control without a key
    // gives "NO_CODE".
    Input::GetKeyMap(0).bindings["Dash"] = static_cast<KeyCode>(3);
    EXPECT_EQ(Input::GetBoundKeyName(0, "Dash"), "No key");
    // A handle never handed out has no map to read.
    EXPECT_EQ(Input::GetBoundKeyName(2, "Pause"), "NO_CODE");
    EXPECT_EQ(Input::GetBoundKeyName(7, "Pause"), "NO_CODE");
}

TEST_F(InputProfiles, RemappedKeysSurviveARestart)
{
    Input::GetKeyMap(0).bindings["ActionDown"] = KeyCode::Y;
    Input::GetKeyMap(2).bindings["ActionDown"] = KeyCode::Z; // maps 2 and 3 are never stored
    Restart();
    EXPECT_EQ(Input::GetKeyMap(0).bindings.at("ActionDown"), KeyCode::Y);
    EXPECT_EQ(Input::GetKeyMap(2).bindings.at("ActionDown"), KeyCode::H);

    tinyxml2::XMLDocument written;
    ASSERT_EQ(written.LoadFile(UserFile("Inputs.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = written.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "Input");
    const tinyxml2::XMLElement* profile = root->FirstChildElement("Profile");
    ASSERT_NE(profile, nullptr);
    std::vector<std::string> order;
    for (const tinyxml2::XMLElement* key = profile->FirstChildElement("Key"); key != nullptr;
         key = key->NextSiblingElement("Key"))
        order.push_back(std::string(key->Attribute("Type")) + "=" + key->Attribute("Keycode"));
    // The keys stand in alphabetical order of action, with decimal codes: the remapped Y is 89,
    // the untouched Up is W, 87.
    EXPECT_EQ(order, (std::vector<std::string>{"ActionDown=89", "ActionLeft=70", "ActionRight=72", "ActionUp=84",
                                               "Down=83", "Left=65", "Pause=27", "Right=68", "Up=87"}));
    // An assertion that stops the test, as the next line follows this pointer. Together they pin
    // the count of stored profiles at exactly two.
    ASSERT_NE(profile->NextSiblingElement("Profile"), nullptr);
    EXPECT_EQ(profile->NextSiblingElement("Profile")->NextSiblingElement("Profile"), nullptr);
    EXPECT_EQ(std::string(ReadFile(UserFile("Inputs.xml"))).find("<?xml"), std::string::npos);

    // Deleting the user file brings the shipped bindings back.
    input.reset();
    std::filesystem::remove(UserFile("Inputs.xml"));
    input = std::make_unique<InputSystem>();
    EXPECT_EQ(Input::GetKeyMap(0).bindings.at("ActionDown"), KeyCode::G);
}

// A binding the remap would refuse falls back to that action's shipped key,
// with one line naming the player, the action and the value as read, and the
// file is written back sound.
TEST_F(InputProfiles, RefusedBindingsFallBackToTheShippedKey)
{
    // Each row spoils one binding and leaves the rest to the shipped keys. In the first, player
    // 1's profile is empty, so Up is W with code 87; player 2 asks for 87 too and gets UpArrow
    // back. Bogus is no action at all, so its NO_CODE means the map holds no such entry.
    const struct
    {
        const char* name;
        const char* player1; // the Keys of each stored profile
        const char* player2;
        int map;
        const char* control;
        KeyCode expected;
        const char* logged;
    } cases[] = {
        {"one key for both players", "", "<Key Type=\"Up\" Keycode=\"87\"/>", 1, "Up", KeyCode::UpArrow,
         "player 2 \"Up\": Keycode \"87\" is already player 1's \"Up\"; using the shipped key KeyCode::UpArrow"},
        {"one key for two actions", "<Key Type=\"Down\" Keycode=\"72\"/>", "", 0, "Down", KeyCode::S,
         "player 1 \"Down\": Keycode \"72\" is already player 1's \"ActionRight\""},
        {"a key the program keeps", "<Key Type=\"Pause\" Keycode=\"32\"/>", "", 0, "Pause", KeyCode::Escape,
         "player 1 \"Pause\": Keycode \"32\" is a key the program keeps for itself"},
        {"the debug chord's key", "", "<Key Type=\"ActionUp\" Keycode=\"162\"/>", 1, "ActionUp", KeyCode::Numpad5,
         "player 2 \"ActionUp\": Keycode \"162\" is a key the program keeps for itself"},
        {"beyond an int", "<Key Type=\"Left\" Keycode=\"4294967296\"/>", "", 0, "Left", KeyCode::A,
         "player 1 \"Left\": Keycode \"4294967296\" is not a key code"},
        {"nan", "", "<Key Type=\"Right\" Keycode=\"nan\"/>", 1, "Right", KeyCode::RightArrow,
         "player 2 \"Right\": Keycode \"nan\" is not a key code"},
        {"1e40", "<Key Type=\"Right\" Keycode=\"1e40\"/>", "", 0, "Right", KeyCode::D,
         "player 1 \"Right\": Keycode \"1e40\" is not a key code"},
        {"a gamepad button", "<Key Type=\"Up\" Keycode=\"4096\"/>", "", 0, "Up", KeyCode::W,
         "player 1 \"Up\": Keycode \"4096\" is outside the key table"},
        {"an unknown type", "<Key Type=\"Bogus\" Keycode=\"90\"/>", "", 0, "Bogus", KeyCode::NO_CODE,
         "player 1: skipping the unknown action \"Bogus\" (Keycode \"90\")"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        input.reset();
        files.reset();
        // The old home must be destroyed before the new one is made. Its destructor puts the
        // earlier HOME back, which would otherwise undo the new setting and send the files to the
        // user's real folder.
        home.reset();
        home = std::make_unique<TemporaryHome>();
        files = std::make_unique<FileSystem>();
        WriteFile(UserFile("Inputs.xml"), std::string("<Input><Profile>") + c.player1 + "</Profile><Profile>" +
                                              c.player2 + "</Profile></Input>");
        const std::string output = CaptureStdout([&] { input = std::make_unique<InputSystem>(); });
        EXPECT_NE(output.find(c.logged), std::string::npos) << output;
        // One bad binding gives exactly one line; a second complaint about a knock-on clash would
        // fail here.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        const auto& bindings = Input::GetKeyMap(c.map).bindings;
        const auto bound = bindings.find(c.control);
        EXPECT_EQ(bound != bindings.end() ? bound->second : KeyCode::NO_CODE, c.expected);
        EXPECT_EQ(bindings.size(), 9u);

        // Written back sound: read again, the same maps come back without a word.
        Restart();
        EXPECT_EQ(CaptureStdout([&] { Restart(); }), "");
        const auto again = Input::GetKeyMap(c.map).bindings.find(c.control);
        EXPECT_EQ(again != Input::GetKeyMap(c.map).bindings.end() ? again->second : KeyCode::NO_CODE, c.expected);
    }
}

TEST_F(InputProfiles, BadFilesFallBackAndAreRewrittenSound)
{
    const struct
    {
        const char* name;
        const char* text;
        KeyCode actionDown0; // what map 0's ActionDown reads after the start
        KeyCode up1;
        const char* logged; // text the log line of the bad file holds
    } cases[] = {
        {"empty", "", KeyCode::G, KeyCode::UpArrow, "Inputs.xml\" is unreadable"},
        {"malformed", "<Input><Profile><Key Type=", KeyCode::G, KeyCode::UpArrow, "Inputs.xml\" is unreadable"},
        {"no profile", "<Input/>", KeyCode::G, KeyCode::UpArrow, "holds no Profile"},
        {"one profile", "<Input><Profile><Key Type=\"ActionDown\" Keycode=\"90\"/></Profile></Input>", KeyCode::Z,
         KeyCode::UpArrow, "holds one Profile"},
        {"codes outside the table",
         "<Input><Profile><Key Type=\"ActionDown\" Keycode=\"4096\"/><Key Type=\"Up\" Keycode=\"-3\"/>"
         "<Key Keycode=\"70\"/><Key Type=\"Left\"/></Profile>"
         "<Profile><Key Type=\"Up\" Keycode=\"73\"/><Key Type=\"Jump\" Keycode=\"32\"/></Profile></Input>",
         KeyCode::G, KeyCode::I, "player 1 \"ActionDown\": Keycode \"4096\" is outside the key table"},
        {"codes that are not decimal numbers",
         "<Input><Profile><Key Type=\"ActionDown\" Keycode=\"0x5A\"/></Profile>"
         "<Profile><Key Type=\"Up\" Keycode=\"73\"/></Profile></Input>",
         KeyCode::G, KeyCode::I, "player 1 \"ActionDown\": Keycode \"0x5A\" is not a key code"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh user folder per case: the document cache holds each file once per run.
        input.reset();
        files.reset();
        home.reset();
        home = std::make_unique<TemporaryHome>();
        files = std::make_unique<FileSystem>();
        WriteFile(UserFile("Inputs.xml"), c.text);
        const std::string output = CaptureStdout([&] { input = std::make_unique<InputSystem>(); });
        EXPECT_NE(output.find(c.logged), std::string::npos) << output;
        EXPECT_EQ(Input::GetKeyMap(0).bindings.at("ActionDown"), c.actionDown0);
        EXPECT_EQ(Input::GetKeyMap(0).bindings.at("Up"), KeyCode::W);
        EXPECT_EQ(Input::GetKeyMap(0).bindings.at("Left"), KeyCode::A);
        EXPECT_EQ(Input::GetKeyMap(1).bindings.at("Up"), c.up1);
        input->End();
        tinyxml2::XMLDocument written;
        ASSERT_EQ(written.LoadFile(UserFile("Inputs.xml").c_str()), tinyxml2::XML_SUCCESS);
        int profiles = 0;
        for (auto* p = written.RootElement()->FirstChildElement("Profile"); p; p = p->NextSiblingElement("Profile"))
            ++profiles;
        // Two even for the files that held no Profile or one, as the missing ones are filled from
        // the shipped bindings.
        EXPECT_EQ(profiles, 2);
    }
}
