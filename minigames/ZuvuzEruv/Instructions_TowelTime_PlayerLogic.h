#pragma once
#include "minigames/ZuvuzEruv/TowelTime_PlayerLogic.h"

class Instructions_TowelTime_GameLogic;

// A player of the towel game's demo inside its comic: the game's player with
// one move a page. Page 0 lets Ponta take towels, page 1 throw them, page 3
// the Janitor store them and page 5 dash; the Janitor collects towels on any
// page. Each towel counted goes to the demo's controller, which releases the
// comic's panel at 3. No stairs; the walls are "Left" and "Right"; carried
// towels wait at "TowelHolder"; no towel count or rating.
class Instructions_TowelTime_PlayerLogic : public TowelTime_PlayerLogic
{
public:
    explicit Instructions_TowelTime_PlayerLogic(GameObject* owner);

    // Binds the input here, leaving whatever else the lists hold.
    void Awake() override;
    void Start() override;

    // "IsPonta", the six shared tunables (no jump force), "TowelCapacity".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // The demo's own tunables, apart from the game's.
    static inline TowelTime_PlayerTunables demoTunables;

    // The comic page the demo is on; -1 before the first gameplay panel.
    int page = 0;
    Instructions_TowelTime_GameLogic* controller = nullptr;

protected:
    const TowelTime_PlayerTunables& Tuning() const override { return demoTunables; }
    bool Allows(Move move) const override;
    void Counted(Move move) override;
    void Tackled() override;
    const char* LeftWall() const override { return "Left"; }
    const char* RightWall() const override { return "Right"; }
    bool ChecksLastBoundary() const override { return false; }
    bool MovesDashTrail() const override { return false; }
};
