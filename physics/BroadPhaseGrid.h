#pragma once
#include <cstdint>
#include <vector>

// A uniform grid of square cells over the plane, hashed, so it has no edge:
// entries (small integers chosen by the caller) are filed under every cell
// their box covers, and a query lists the entries whose filed boxes meet its
// own box (edges touching count).
//
// An entry can be filed again after its box moved: the earlier filing is then
// forgotten without being searched for. The grid refuses boxes that are not
// finite, cover too many cells or lie too far out for its cell numbers: such
// an entry must be tested against everything by the caller.
class BroadPhaseGrid
{
public:
    struct Bounds
    {
        double minX, minY, maxX, maxY;
        bool Contains(const Bounds& inner) const
        {
            return inner.minX >= minX && inner.minY >= minY && inner.maxX <= maxX && inner.maxY <= maxY;
        }
    };

    // Empties the grid for entries 0 to entryCount - 1. A cell size that is
    // not a positive finite number becomes 1.
    void Reset(double cellSize, std::size_t entryCount);
    // Files the entry under its box; false (and the entry is not filed) when
    // the box is refused.
    bool Insert(std::uint32_t entry, const Bounds& box);
    // Forgets the entry's filing.
    void Remove(std::uint32_t entry);
    // Appends to found, once each and in no particular order, the filed
    // entries from first on whose boxes meet this one; false, with nothing
    // appended, when the box is refused.
    bool Query(const Bounds& box, std::vector<std::uint32_t>& found, std::uint32_t first = 0);

    // The cell size suited to boxes like these, from the median of their
    // sides. Reorders sides.
    static double CellSizeFor(std::vector<double>& sides);

private:
    struct Record
    {
        Bounds box; // the entry's, kept here so a query reads one place
        std::uint32_t entry;
        std::uint32_t filing; // the entry's filing this record belongs to
        std::int32_t next;    // next record of the same cell, or -1
    };
    struct Slot
    {
        std::uint64_t key;
        std::int32_t head; // -1: an empty slot
    };

    // The cell range of a box, or false when the box is refused.
    bool CellRange(const Bounds& box, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1) const;
    Slot& Find(std::uint64_t key);
    void Grow();

    double inverse = 1.0; // cells per unit
    std::vector<Slot> slots; // open addressing, a power of two in size
    std::size_t used = 0;
    std::vector<Record> records;
    std::vector<std::uint32_t> filing; // current filing of each entry; 0: none
    std::vector<std::uint32_t> seen;   // last query that listed each entry
    std::uint32_t query = 0;
};
