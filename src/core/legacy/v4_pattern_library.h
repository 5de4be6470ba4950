#pragma once
// The built-in version-4 pattern library: per composer kind, families of grids indexed by
// pattern number. A family gives, for each feel, its lists of grids with the ending that
// names their riffs ("%s #%i" of base name plus ending).
#include <cstdint>
#include <vector>

struct V4_PATTERN_LIST {
    const char* ending;  // " 4/4", " Swg", " 4/4 Short", "" ...
    std::vector<const char*> grids;
};

struct V4_PATTERN_FAMILY {
    const char* base = nullptr;  // null: an empty entry, no riff
    std::vector<V4_PATTERN_LIST> straight;
    std::vector<V4_PATTERN_LIST> swing;
    bool snare_rewrite = false;  // drum fill snare families play their grids on the snare
    bool keyword = false;        // the grid is a whole-grid keyword, never stretched
};

// Library sizes of the groove libraries by composer kind (0 for a kind without one).
int v4_groove_library_size(uint8_t composer_kind);
// The family of a groove pattern (4 and up); null beyond the library.
const V4_PATTERN_FAMILY* v4_groove_family(uint8_t composer_kind, uint8_t index);
// The family of a transition pattern; an index outside the kind's range gives its first.
const V4_PATTERN_FAMILY* v4_transition_family(uint8_t composer_kind, uint8_t index);
// Rhythm picking entries 14-18: the six families (plain, Hold, 3 Note, 4 Note, Hold 3
// Note, Hold 4 Note) of the feel; empty for other indexes.
std::vector<V4_PATTERN_LIST> v4_picking_families(uint8_t index, bool swing);
// Rhythm arpeggio entries 19-23: the base name and grid of the feel; false otherwise.
bool v4_arpeggio_pattern(uint8_t index, bool swing, const char*& name, const char*& grid);
