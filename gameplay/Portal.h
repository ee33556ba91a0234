#pragma once
#include "gameplay/Interactable.h"

#include <memory>
#include <string>
#include <vector>

class PortalNetwork;

// An interactable joined with others into a numbered network. Each portal is
// born alone in a network of its own; reading it from a level file joins it
// to the first earlier portal of the same NetworkID, unless its sequence
// number is taken there. Portals live and die with their level: the list of
// portals and the network counter start afresh once one is destroyed.
class Portal : public Interactable
{
public:
    // Alone in a new network, listed, and the owner's tag becomes "Portal".
    Portal(GameObject* owner, std::string name);
    // Leaves the network, then empties the list and resets the counter.
    ~Portal() override;

    // "MaxNetworkID" (the counter, read while it is 0), "NetworkID",
    // "SequenceNumber"; a NetworkID of 0 takes a fresh number, above the
    // counter and every loaded portal's number.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // Into the other's network when it takes this portal's sequence number;
    // otherwise this portal stays where it was.
    void JoinNetwork(Portal* other);
    void LeaveNetwork();
    // The first listed portal with that NetworkID, or null.
    static Portal* FindByNetworkID(unsigned networkID);

    std::shared_ptr<PortalNetwork> network;
    int SequenceNumber = 0;
    unsigned NetworkID = 0;

    // Every portal constructed in the level, and the highest network number given.
    static inline std::vector<Portal*> PortalList;
    static inline unsigned MaxNetworkID = 0;
};
