#include "gameplay/Portal.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/PortalNetwork.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <imgui.h>
#include <tinyxml2.h>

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
    AppendUnsignedElement(document, parent, "MaxNetworkID", MaxNetworkID);
    AppendUnsignedElement(document, parent, "NetworkID", NetworkID);
    WriteXmlElement(document, parent, "SequenceNumber", SequenceNumber);
}

void Portal::Deserialize(tinyxml2::XMLElement* element)
{
    if (MaxNetworkID == 0)
        ReadXmlUnsigned(element, "MaxNetworkID", MaxNetworkID);
    ReadXmlUnsigned(element, "NetworkID", NetworkID);
    ReadXmlInt(element, "SequenceNumber", SequenceNumber);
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

void Portal::Inspect()
{
    int id = static_cast<int>(NetworkID);
    if (ImGui::InputInt("Network ID", &id) && id >= 0)
        NetworkID = static_cast<unsigned>(id);
    ImGui::InputInt("Sequence Number", &SequenceNumber);
}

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
