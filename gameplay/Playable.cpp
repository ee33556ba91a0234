#include "gameplay/Playable.h"

#include "gameplay/PlayerProfile.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

void Playable::OnDestroy()
{
    PlayerProfile* record = GetPlayerProfile(PlayerIndex());
    if (record != nullptr && record->player == this)
        record->player = nullptr;
}

void Playable::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "IsPonta", IsPonta);
}

void Playable::Deserialize(tinyxml2::XMLElement* element)
{
    // A missing or empty element keeps the flag as it was.
    ReadXmlBool(element, "IsPonta", IsPonta);
}
