#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

class Instructions_MakeupMayhem_Face;
class Instructions_MakeupMayhem_PlayerLogic;
class MakeupMayhem_Face;
class MakeupMayhem_PlayerLogic;
class SpriteRenderer;

// One prop of the make-up game: it sits on the shelf at its home, is carried
// by a hand or is put on a face. Its PropName is matched against the names of
// the layouts' sample children. Tagged "PROP"; lit while a hand lights it or
// while it is on a face, grey otherwise.
class MakeupMayhem_Prop : public ScriptableBehaviour
{
public:
    static constexpr int NameSize = 255;

    explicit MakeupMayhem_Prop(GameObject* owner);

    // Takes its sprite, tags itself and takes its world position as home.
    void Awake() override;
    void Update() override;

    // delta +1 or -1: one hand more or less lights the prop.
    void SetHighlight(int delta);
    // Out of its parent (keeping its world placement) and back at home, lit
    // only while a hand lights it; its face and holder are left as they are.
    void ReturnHome();
    void SetLit(bool lit);

    // "PropName" as Size="255" and one signed byte an "elem" attribute.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // Reads a "PropName" element into a buffer of NameSize bytes: "Size" is
    // clamped to 0..255, the reading stops at the first missing "elem", and
    // the last byte is always the terminator. False without the element.
    static bool ReadName(const tinyxml2::XMLElement* element, char (&buffer)[NameSize]);

    char PropName[NameSize] = "NamelessProp";
    SpriteRenderer* sprite = nullptr;
    int highlightCount = 0;
    Vector2 homePosition;
    MakeupMayhem_Face* face = nullptr;
    // The comic's demo face it is on and demo hand holding it, kept apart
    // from the game's faces and hands.
    Instructions_MakeupMayhem_Face* demoFace = nullptr;
    MakeupMayhem_PlayerLogic* holder = nullptr;
    Instructions_MakeupMayhem_PlayerLogic* demoHolder = nullptr;
};
