#pragma once
#include "scene/ScriptableBehaviour.h"

#include <cstddef>

// A flight of stairs of the towel game: a trigger at walking height that
// leads up to the stairs named "StairsTOP" and down to "StairsBOT" ("NIL"
// for none). Players climb on a press of Up or Down; guests are taken along
// when they walk in.
class TowelTime_Stairs : public ScriptableBehaviour
{
public:
    static constexpr std::size_t NameSize = 256;

    explicit TowelTime_Stairs(GameObject* owner);

    // Tags "STAIRS" and puts the trigger on "DetectionOnly".
    void Awake() override;
    // Links the named stairs; a name no stairs carry leaves that link empty.
    void Start() override;

    // The object to the linked stairs' place; false, and nothing moves,
    // without such a link.
    bool MoveToTop(GameObject* object) const;
    bool MoveToBottom(GameObject* object) const;

    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    char StairsTOP[NameSize] = "NIL";
    char StairsBOT[NameSize] = "NIL";
    TowelTime_Stairs* topStairs = nullptr;
    TowelTime_Stairs* bottomStairs = nullptr;
};
