#include "gameplay/Portal.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/PortalNetwork.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

namespace
{
constexpr const char* MaxNetworkIDKey = "MaxNetworkID";

const StoredField<Portal> storedFields[] = {
    {"NetworkID", "Network ID", &Portal::NetworkID},
    {"SequenceNumber", "Sequence Number", &Portal::SequenceNumber},
};
}

Portal::Portal(GameObject* owner, std::string name)
    : Interactable(owner, std::move(name)), network(std::make_shared<PortalNetwork>())
{
    network->members.push_back(this);
    PortalList.push_back(this);
    if (owner != nullptr)
        owner->tag = "Portal";
}

Portal::~Portal()
{
    LeaveNetwork();
    PortalList.clear();
    MaxNetworkID = 0;
}

void Portal::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    // The counter is shared by every portal and read only while it is 0, so
    // it is no row of the table.
    AppendUnsignedElement(document, parent, MaxNetworkIDKey, MaxNetworkID);
    WriteStoredFields(storedFields, *this, document, parent);
}

void Portal::Deserialize(tinyxml2::XMLElement* element)
{
    if (MaxNetworkID == 0)
        ReadXmlUnsigned(element, MaxNetworkIDKey, MaxNetworkID);
    ReadStoredFields(storedFields, *this, element);
    if (NetworkID == 0)
    {
        // The saved counter is behind whenever the editor reset it after a
        // deletion: a fresh number must also be above every loaded one, or
        // this portal would join a network it was never part of.
        for (const Portal* portal : PortalList)
            if (portal != this && portal->NetworkID > MaxNetworkID)
                MaxNetworkID = portal->NetworkID;
        NetworkID = ++MaxNetworkID;
    }
    Portal* first = FindByNetworkID(NetworkID);
    if (first != nullptr && first != this)
        JoinNetwork(first);
}

void Portal::Inspect() { InspectStoredFields(storedFields, *this); }

void Portal::RemoveFromOwner() { RemoveExactBehaviour<Portal>(owner); }

void Portal::JoinNetwork(Portal* other)
{
    if (other == nullptr || other == this || other->network == nullptr || other->network == network)
        return;
    if (!other->network->Insert(this))
        return;
    LeaveNetwork();
    network = other->network;
    NetworkID = other->NetworkID;
}

void Portal::LeaveNetwork()
{
    if (network == nullptr)
        return;
    network->Remove(this);
    network.reset();
}

Portal* Portal::FindByNetworkID(unsigned networkID)
{
    for (Portal* portal : PortalList)
        if (portal->NetworkID == networkID)
            return portal;
    return nullptr;
}
