#pragma once
// Growable arrays of the records of one layout pass; emptying keeps their storage.
#include "core/measures/CMeasureCell.h"
#include "core/measures/CMeasureLine.h"
#include "core/model/CGrowArray.h"

class CMeasureCellArray : public CTypedGrowArray<CMeasureCell> {
public:
    explicit CMeasureCellArray(int grow = 256) { grow_by = grow > 0 ? grow : 1; }
    // A new, reset cell at the end.
    CMeasureCell* add_cell();
    // The first cell whose clock range holds the clock, or null.
    CMeasureCell* find_cell(std::uint32_t clock);
    const CMeasureCell* find_cell(std::uint32_t clock) const;
};

class CMeasureLineArray : public CTypedGrowArray<CMeasureLine> {
public:
    explicit CMeasureLineArray(int grow = 64) { grow_by = grow > 0 ? grow : 1; }
    CMeasureLine* add_line(int initial_cells = 32);
};
