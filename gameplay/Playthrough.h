#pragma once
// The run of mini-games a campaign or a quick play goes through: the order,
// how many games it holds and the results so far. Process-wide; it survives
// level switches.

// The mini-games by the ids the order, the results, the lobby and the
// elevator share; 6 marks the end of an order.
namespace MiniGameId
{
constexpr int Bouquet = 0;
constexpr int ZuvuzEruv = 1;
constexpr int ZaredErazezor = 2;
constexpr int ZoduDarir = 3;
constexpr int DuveZiradi = 4;
constexpr int DovuveZaride = 5;
constexpr int EndMarker = 6;
}

// What a finished game reported: 0 player 1 (Ponta) won, 1 player 2 won,
// 2 a tie.
struct GameResult
{
    int MiniGameId = 0;
    int result = 0;
};

constexpr int MaxGameResults = 6;

// Game ids in play order; the entry after the last game is the end marker.
extern int PlaythroughOrder[7];
extern int PlaythroughLevelCount;
// Results recorded so far, which is also the position in PlaythroughOrder
// of the next game.
extern int GameResultCount;
extern GameResult GameResults[MaxGameResults];

// Stores the result of a finished game; once six are stored, ignored.
void RecordGameResult(int gameId, int result);
// A new playthrough of the six ids given (selected games first, then end
// markers): the result count starts again, and the level count is the
// number of games before the first end marker after the first position.
void SetLevelOrder(int first, int second, int third, int fourth, int fifth, int sixth);
// Requests the comic level of the next game, or, at the end marker, starts
// the count again and requests "LevelMainMenu".
void LoadNextPlaythroughLevel();
// The comic level label that introduces a game; empty for any other id.
const char* ComicLabelOf(int gameId);

// Back to the state the process starts with: the campaign order, no results.
void ResetPlaythrough();
