/*
 * Holds the order of games, the results so far and the choice of the next level in process-wide
 * globals. GameResultCount does double duty: RecordGameResult uses it as the next free slot,
 * LoadNextPlaythroughLevel as the position of the next game. A finished game must therefore be
 * recorded before the next level is requested, or the same game is introduced again.
 */
#include "gameplay/Playthrough.h"

#include "scene/LevelManagerSystem.h"

int PlaythroughOrder[7] = {0, 1, 2, 3, 4, 5, 6};
int PlaythroughLevelCount = 6;
int GameResultCount = 0;
GameResult GameResults[MaxGameResults] = {};

namespace
{
const char* const comicLabels[] = {"Comic_BB", "Comic_TT", "Comic_DD", "Comic_FF", "Comic_RR", "Comic_MM"};

void RequestLevel(const char* label)
{
    if (LevelManagerSystem* levels = LevelManagerSystem::Get())
        levels->LoadLevel(label);
}
}

const char* ComicLabelOf(int gameId)
{
    if (gameId < MiniGameId::Bouquet || gameId > MiniGameId::DovuveZaride)
        return "";
    return comicLabels[gameId];
}

void RecordGameResult(int gameId, int result)
{
    if (GameResultCount >= MaxGameResults)
        return;
    GameResults[GameResultCount] = {gameId, result};
    ++GameResultCount;
}

void SetLevelOrder(int first, int second, int third, int fourth, int fifth, int sixth)
{
    const int ids[6] = {first, second, third, fourth, fifth, sixth};
    for (int i = 0; i < 6; ++i)
        PlaythroughOrder[i] = ids[i];
    PlaythroughOrder[6] = MiniGameId::EndMarker;
    GameResultCount = 0;
    // The first position always holds a game; the search starts after it.
    PlaythroughLevelCount = 6;
    // With ids 3, 1, 6, 6, 6, 6 the first marker after position 0 is at index 2, so the level
    // count is 2.
    for (int i = 1; i < 7; ++i)
        if (PlaythroughOrder[i] == MiniGameId::EndMarker)
        {
            PlaythroughLevelCount = i;
            break;
        }
}

void LoadNextPlaythroughLevel()
{
    // The count never passes six, the last index of the order.
    const int next = PlaythroughOrder[GameResultCount];
    const char* comic = ComicLabelOf(next);
    if (*comic != '\0')
    {
        RequestLevel(comic);
        return;
    }
    // Only the count is cleared; the order stays, so the next call starts the same games again.
    GameResultCount = 0;
    RequestLevel("LevelMainMenu");
}

void ResetPlaythrough()
{
    for (int i = 0; i < 7; ++i)
        PlaythroughOrder[i] = i;
    PlaythroughLevelCount = 6;
    GameResultCount = 0;
    for (GameResult& result : GameResults)
        result = GameResult{};
}
