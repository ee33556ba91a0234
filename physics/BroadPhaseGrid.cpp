/*
 * Files boxes in a hash table of grid cells and finds overlaps by visiting just the cells a box
 * covers. Insert pushes one record per covered cell onto that cell's chain, and Query walks those
 * chains, testing each record's own copy of the box. Records stay in place until Reset; a filing
 * number per entry tells current ones from outdated ones. Reset must run first, since it sizes the
 * table that Find probes and the arrays indexed by entry.
 */
#include "physics/BroadPhaseGrid.h"

#include <algorithm>
#include <cmath>

namespace
{
// Cell numbers stay well inside 32 bits, and a box may cover this many cells
// at most; anything beyond is cheaper tested against everything.
constexpr double CellLimit = 1073741824.0; // 2^30
constexpr std::int64_t MaxCells = 1024;

// floor for values known to lie within the cell limits, without a call.
std::int64_t Floor(double value)
{
    // The cast rounds toward zero, so a negative fraction lands one too high: -2.5 gives -2, which
    // is greater, so the result is -3.
    const auto truncated = static_cast<std::int64_t>(value);
    return static_cast<double>(truncated) > value ? truncated - 1 : truncated;
}

bool Overlap(const BroadPhaseGrid::Bounds& a, const BroadPhaseGrid::Bounds& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

std::uint64_t KeyOf(std::int64_t x, std::int64_t y)
{
    // Going through 32 bits stops a negative y from sign-extending over x's half of the key.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(y));
}

std::size_t HashOf(std::uint64_t key, std::size_t mask)
{
    // The product's low 32 bits depend on y alone, so they are dropped. The mask works because the
    // table size is a power of two.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}

void BroadPhaseGrid::Reset(double cellSize, std::size_t entryCount)
{
    const double cell = std::isfinite(cellSize) && cellSize > 0.0 ? cellSize : 1.0;
    inverse = 1.0 / cell;
    std::size_t size = 64;
    while (size < 4 * entryCount)
        size *= 2;
    if (slots.size() < size)
        slots.resize(size);
    // Clears the whole table, which may be larger than size, because Find masks with the full slot
    // count.
    std::fill(slots.begin(), slots.end(), Slot{0, -1});
    used = 0;
    records.clear();
    filing.assign(entryCount, 0);
    seen.assign(entryCount, 0);
    query = 0;
}

bool BroadPhaseGrid::CellRange(const Bounds& box, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1,
                               std::int64_t& y1) const
{
    const double fx0 = box.minX * inverse;
    const double fy0 = box.minY * inverse;
    const double fx1 = box.maxX * inverse;
    const double fy1 = box.maxY * inverse;
    // Written so that a NaN fails every test.
    if (!(fx0 >= -CellLimit && fy0 >= -CellLimit && fx1 <= CellLimit && fy1 <= CellLimit && fx0 <= fx1 &&
          fy0 <= fy1))
        return false;
    x0 = Floor(fx0);
    y0 = Floor(fy0);
    x1 = Floor(fx1);
    y1 = Floor(fy1);
    // Each span is at most 2^31 + 1, so the product fits in 64 bits. 32 by 32 cells pass; 33 by 32
    // do not.
    return (x1 - x0 + 1) * (y1 - y0 + 1) <= MaxCells;
}

BroadPhaseGrid::Slot& BroadPhaseGrid::Find(std::uint64_t key)
{
    const std::size_t mask = slots.size() - 1;
    std::size_t at = HashOf(key, mask);
    // Ends because Insert keeps at least half the slots empty. An unknown key yields the empty
    // slot where it belongs.
    while (slots[at].head >= 0 && slots[at].key != key)
        at = (at + 1) & mask;
    return slots[at];
}

void BroadPhaseGrid::Grow()
{
    std::vector<Slot> old(slots.size() * 2, Slot{0, -1});
    // Swapped first, as Find probes slots. Heads are record indices, so the chains survive the
    // move.
    old.swap(slots);
    for (const Slot& slot : old)
        if (slot.head >= 0)
            Find(slot.key) = slot;
}

bool BroadPhaseGrid::Insert(std::uint32_t entry, const Bounds& box)
{
    filing[entry] = 0;
    std::int64_t x0, y0, x1, y1;
    if (!CellRange(box, x0, y0, x1, y1))
        return false;
    // Unique and never 0, as records only grows between resets: with 3 records present, the filing
    // is 4.
    filing[entry] = static_cast<std::uint32_t>(records.size()) + 1;
    for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t y = y0; y <= y1; ++y)
        {
            // Must precede Find, because growing would invalidate the slot reference.
            if (2 * (used + 1) > slots.size())
                Grow();
            const std::uint64_t key = KeyOf(x, y);
            Slot& slot = Find(key);
            if (slot.head < 0)
            {
                slot.key = key;
                ++used;
            }
            records.push_back({box, entry, filing[entry], slot.head});
            slot.head = static_cast<std::int32_t>(records.size() - 1);
        }
    return true;
}

void BroadPhaseGrid::Remove(std::uint32_t entry) { filing[entry] = 0; }

bool BroadPhaseGrid::Query(const Bounds& box, std::vector<std::uint32_t>& found, std::uint32_t first)
{
    std::int64_t x0, y0, x1, y1;
    if (!CellRange(box, x0, y0, x1, y1))
        return false;
    // On wrap-around to 0, old stamps could match new queries, so they are wiped.
    if (++query == 0)
    {
        std::fill(seen.begin(), seen.end(), 0);
        query = 1;
    }
    for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t y = y0; y <= y1; ++y)
        {
            const Slot& slot = Find(KeyOf(x, y));
            for (std::int32_t at = slot.head; at >= 0;)
            {
                const Record& record = records[static_cast<std::size_t>(at)];
                // An outdated record must fail before seen is stamped, or it would hide the
                // entry's current one.
                if (record.entry >= first && Overlap(record.box, box) && record.filing == filing[record.entry] &&
                    seen[record.entry] != query)
                {
                    seen[record.entry] = query;
                    found.push_back(record.entry);
                }
                at = record.next;
            }
        }
    return true;
}

double BroadPhaseGrid::CellSizeFor(std::vector<double>& sides)
{
    if (sides.empty())
        return 1.0;
    auto middle = sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2);
    // An even count takes the upper middle: 1, 2, 3, 8 gives 3, hence a cell size of 6.
    std::nth_element(sides.begin(), middle, sides.end());
    // Twice the typical side: a typical box covers one to four cells, and
    // fewer cells to look up outweigh the few more neighbours in each.
    return *middle * 2.0;
}
