/*
 * Keeps a network's portals sorted by sequence number and answers neighbour queries by list
 * position. Insert rejects a taken number before it changes the list, which lets
 * Portal::JoinNetwork leave the old network only after the new one has accepted it. Entries are
 * plain pointers, so a portal has to be removed before it is destroyed.
 */
#include "gameplay/PortalNetwork.h"

#include "engine/DebugSystem.h"
#include "gameplay/Portal.h"

#include <algorithm>

// Destructors are noexcept by default; without noexcept(false) an exception leaving this one would
// end the process.
PortalNetwork::~PortalNetwork() noexcept(false)
{
    if (!members.empty())
        DebugSystem::ThrowError("PortalNetwork: Network deleted with non-empty array");
}

bool PortalNetwork::Insert(Portal* portal)
{
    for (const Portal* member : members)
        if (member->SequenceNumber == portal->SequenceNumber)
        {
            DebugSystem::LogAndPrint("PortalNetwork: Duplicate sequence number when inserting");
            return false;
        }
    members.push_back(portal);
    std::stable_sort(members.begin(), members.end(),
                     [](const Portal* a, const Portal* b) { return a->SequenceNumber < b->SequenceNumber; });
    return true;
}

void PortalNetwork::Remove(const Portal* portal)
{
    const auto found = std::find(members.begin(), members.end(), portal);
    if (found != members.end())
        members.erase(found);
}

int PortalNetwork::IndexOf(const Portal* portal) const
{
    const auto found = std::find(members.begin(), members.end(), portal);
    return found == members.end() ? -1 : static_cast<int>(found - members.begin());
}

Portal* PortalNetwork::GetNext(Portal* portal) const
{
    const int index = IndexOf(portal);
    // For sequence numbers -2, 0 and 7, the next of 0 is 7 and the next of 7 is 7 itself.
    if (index < 0 || index + 1 >= static_cast<int>(members.size()))
        return portal;
    return members[static_cast<std::size_t>(index) + 1];
}

Portal* PortalNetwork::GetPrevious(Portal* portal) const
{
    const int index = IndexOf(portal);
    if (index <= 0)
        return portal;
    return members[static_cast<std::size_t>(index) - 1];
}
