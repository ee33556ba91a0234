#pragma once
#include <vector>

class Portal;

// The portals of one network, in ascending SequenceNumber order (a stable
// sort after every insertion). Shared by its members; it goes with the last
// share, by which time every member has left it.
class PortalNetwork
{
public:
    PortalNetwork() = default;
    // Members still listed mean a portal forgot to leave: the fatal
    // "PortalNetwork: Network deleted with non-empty array".
    ~PortalNetwork() noexcept(false);
    PortalNetwork(const PortalNetwork&) = delete;
    PortalNetwork& operator=(const PortalNetwork&) = delete;

    // False, with a logged line, when a member already has the portal's
    // SequenceNumber; otherwise the portal joins in order.
    bool Insert(Portal* portal);
    void Remove(const Portal* portal);

    // The neighbours by place in the sorted list, not by sequence number, so
    // numbers with gaps or below 0 still find the adjacent member. The
    // portal itself at either end (or when it is not a member).
    Portal* GetNext(Portal* portal) const;
    Portal* GetPrevious(Portal* portal) const;
    // The portal's place in the list; -1 when it is not a member.
    int IndexOf(const Portal* portal) const;

    const std::vector<Portal*>& Members() const { return members; }

    std::vector<Portal*> members;
};
