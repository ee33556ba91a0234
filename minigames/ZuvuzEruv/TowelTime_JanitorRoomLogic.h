#pragma once
#include "scene/ScriptableBehaviour.h"

#include <vector>

class AudioEmitter;
class SpriteRenderer;
class TowelTime_Towel;

// A janitor room of the towel game: a trigger the players walk into, with a
// stack of clean towels ("Towel" children at the start, the top last) at its
// "PlacePosition", a picture that fills with the stack, an "Inventory" count
// and a "Light" on while anyone is inside. The player scripts count the
// occupants and flip the light switch.
class TowelTime_JanitorRoomLogic : public ScriptableBehaviour
{
public:
    explicit TowelTime_JanitorRoomLogic(GameObject* owner);

    // Tags "JANITORROOM"; the light switch's clip, not playing.
    void Awake() override;
    // Stacks the "Towel" children, which leave the room object.
    void Start() override;
    // The fill pictures and the light.
    void Update() override;

    // False, and nothing changes, while the room holds TowelCapacity towels;
    // otherwise the towel goes stackIndex steps above the place of the stack,
    // into the room, on top.
    bool StoreTowel(TowelTime_Towel* towel, int stackIndex);

    // The room's fill picture for a number of towels: "0" empty, "1" for one
    // or two, "2" for three or four, "3" for more.
    static const char* FillAnimation(int towels);

    // "TowelCapacity".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // How many towels any room holds; the room read last sets it.
    static inline int TowelCapacity = 0;
    static constexpr float StackStep = 0.2f;

    std::vector<TowelTime_Towel*> storedTowels;
    GameObject* placePosition = nullptr;
    SpriteRenderer* inventorySprite = nullptr;
    SpriteRenderer* roomSprite = nullptr;
    SpriteRenderer* lightSprite = nullptr;
    int occupantCount = 0;
    AudioEmitter* switchSound = nullptr;
};
