// A whole campaign by two players on the shipped levels, with pushed input
// only, at 1/64 s and with every random source fixed (the harness seeds the
// Mersenne-Twister and puts the rand stand-in at its first state; the dance
// generator is seeded here): start-up and the splash (player 1 on the
// keyboard, player 2 on a virtual pad), the lobby's "Campaign", the six games
// in the campaign order, each with its comic (Bouquet's skipped, the others'
// demos played by the games' own bots), its instruction pages, the game
// played by those bots to a planned result, the victory screen or the tie's
// curtain, and the elevator with its bars and badges; after the sixth only
// "Main Menu", back to the lobby. Then a quick play of two games in an order
// of its own with both comics skipped, back to the lobby, and the quit from
// the lobby's stand.
//
// The hotel game (Duve Ziradi) is paused on the way for an options change
// (the master volume a step down, which Sound.xml holds at the end) and
// loses the window's focus, which pauses it again; then it runs to its own
// end, 0 : 0 after its three rounds, the staff's win.
//
// Player 2's pad is unplugged during Bouquet; the controller error is
// dismissed with player 2's keyboard key, and player 2 plays on the keyboard
// (every staff bot pushes keys) until the pad is plugged back in as the
// elevator after the quick play's restaurant comes up: it is player 2's
// again: it confirms that elevator and asks for the pauses on the wedding
// hall's screens.
//
// Pauses are asked for where they are refused, once on each kind of screen:
// a comic (the request is the first of the skip keys: the prompt shows, the
// comic goes on), the first instruction page, the victory screen and the
// curtain (which keep the game still themselves) and the elevator; no menu
// opens, the time scale stays as the screen holds it, the screen goes on to
// its end and the other player's key confirms the elevator after.
//
// The run keeps a record: the frame, the level label and the results table at
// every level switch, and a hash over the results table, the last label and
// the final scene's object names and places, and a hash of the settings
// files the quit from the lobby leaves. Two processes must give the same
// record.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScriptedPlay;

namespace campaign
{
// The test that plays one campaign and may keep its record.
constexpr const char* RecordVariable = "HV_CAMPAIGN_RECORD";
constexpr const char* CampaignTest = "Campaign.TwoPlayersPlayTheWholeCampaignToItsPlannedResults";

// What the run left behind, in the order it happened.
struct CampaignRecord
{
    std::vector<std::string> lines;
    std::string lastLabel;

    // A line at every level switch: the frame, the label and the results table.
    void Frame(ScriptedPlay& p);
    // While the last scene is up: the hash over the results table, the last
    // label and the names and places of the objects of the scene the run ended
    // in.
    void Finish();
    // The settings files the quit left, hashed on a line of their own.
    void AddSettings(const std::string& files);
    std::string Text() const;
};

struct CampaignOutcome
{
    float masterBefore = -1.0f;
    float masterAfter = -1.0f;
    std::vector<int> quickplaySelection;
    int quitAt = 0;
    std::vector<std::string> pictures;
    // "Inputs.xml", "Sound.xml" and "Window.xml" as the quit left them, and
    // the debug log.
    std::map<std::string, std::string> files;
    std::string log;
};

// Called at the start and at the end of every frame, after the run's own
// steps (a benchmark times the frames with them).
struct RunHooks
{
    std::function<void(ScriptedPlay&)> frameStart;
    std::function<void(ScriptedPlay&)> frameEnd;
};

// Plays the whole run in this process; its checks are the test's.
void PlayTheCampaign(CampaignRecord& record, CampaignOutcome& outcome, const RunHooks& hooks = {});

// Steps of the run that a shorter play shares.
// Start-up and the splash: player 1 chooses the keyboard, player 2 the
// play's pad 0; the steps end in the lobby.
void StartUpToTheLobby(ScriptedPlay& play);
// From the lobby: first (if given), then Ponta walks to the quit stand and
// the quit is confirmed; the program ends itself.
void QuitFromTheLobby(ScriptedPlay& play, std::function<void(ScriptedPlay&)> first = {});
// The volumes of a Sound.xml text, in order, as (element, text): none when
// the text is not a well-formed document with the one root "Sound".
std::optional<std::vector<std::pair<std::string, std::string>>> SoundSettings(const std::string& text);
} // namespace campaign
