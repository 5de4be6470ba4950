/*
 * Serves built-in patterns by instrument kind and library index. Grooves and transitions sit in
 * two tables built on first use, and the lookups return pointers into them, so a family stays
 * valid and unchanged for the rest of the run. Picking variants and arpeggios are not in the
 * tables; they are worked out from ranges of the index. Names and grids are handed out as plain C
 * strings, so the storage behind them has to outlive the callers.
 */
#include "legacy/v4_pattern_library.h"

#include "legacy/v4_pattern_grids.h"

#include <map>
#include <string>
#include <utility>

namespace {

// One hit at the start of a two-measure riff; silence of one or two measures.
const std::string STOP_GRID = "#" + std::string(95, '-');
// The tables keep c_str() pointers into this string and its neighbours, so they must be neither
// changed nor made local to a function.
const std::string SILENCE_48 = std::string(48, '-');
const std::string SILENCE_96 = std::string(96, '-');
// Melody blues shuffle: blue third, accented major third, accented root, twice.
const std::string BLUES_SHUFFLE = [] {
    // The hex escape swallows every hex digit that follows it, so the next character must not be
    // one; the dash ends it here. One turn is 18 characters, the result 36.
    std::string one = "\xBF-----[-----!-----";
    return one + one;
}();

using Key = std::pair<uint8_t, uint8_t>;

// An empty list still makes an ending: {} for swing gives " Swg" with no grids, not a family
// without swing.
V4_PATTERN_FAMILY two_feels(const char* base, std::vector<const char*> straight, std::vector<const char*> swing) {
    V4_PATTERN_FAMILY f;
    f.base = base;
    f.straight.push_back({" 4/4", std::move(straight)});
    f.swing.push_back({" Swg", std::move(swing)});
    return f;
}

// One list serving both feels under one ending.
V4_PATTERN_FAMILY one_list(const char* base, const char* ending, std::vector<const char*> grids) {
    V4_PATTERN_FAMILY f;
    f.base = base;
    f.straight.push_back({ending, grids});
    f.swing.push_back({ending, std::move(grids)});
    return f;
}

// The grid is a name such as BassStop instead of steps, and the flag is what tells the two apart.
// Both feels get it under an empty ending.
V4_PATTERN_FAMILY keyword(const char* base, const char* grid) {
    V4_PATTERN_FAMILY f = one_list(base, "", {grid});
    f.keyword = true;
    return f;
}

// Keys are kind and library index. Indexes without an entry are legal and come out of
// v4_groove_family as null.
std::map<Key, V4_PATTERN_FAMILY> build_grooves() {
    std::map<Key, V4_PATTERN_FAMILY> m;
    const char* stop = STOP_GRID.c_str();
    const char* s48 = SILENCE_48.c_str();
    const char* s96 = SILENCE_96.c_str();
    // Kick.
    m[{V4_KICK, 5}] = two_feels("Straight Heavy", {"#-----*-----------------#-----------------------"}, {});
    m[{V4_KICK, 26}] = two_feels("Stop", {stop}, {stop});
    m[{V4_KICK, 27}] = two_feels("Silence", {s48}, {s48});
    // Snare.
    m[{V4_SNARE, 5}] = two_feels(
        "Straight Plus",
        {"---------g--#-----------------------#-----------------------#-----------------------#-----------"}, {});
    m[{V4_SNARE, 32}] = two_feels("Stop", {stop}, {stop});
    m[{V4_SNARE, 33}] = two_feels("Silence", {s48}, {s48});
    // Percussion.
    m[{V4_PERCUSSION, 21}] = two_feels("Stop", {stop}, {stop});
    m[{V4_PERCUSSION, 22}] = two_feels("Samba", {"#-----*-----a--------*-----*-----*--a-----------"}, {});
    m[{V4_PERCUSSION, 33}] = two_feels("Silence", {s48}, {s48});
    // Bass.
    m[{V4_BASS, 4}] = two_feels("Straight Pop", {"1-------------------*---1-----------------------"}, {});
    m[{V4_BASS, 14}] = two_feels(
        "Walkin Jazz",
        {"1-----[-----&-----------l-----------%-----------]-----------[-----------$-----------%-----------"}, {});
    m[{V4_BASS, 27}] = keyword("Stop", "BassStop");
    // The bass silence is 96 characters long, where the other kinds use 48.
    m[{V4_BASS, 31}] = one_list("Silence", " 4/4", {s96});
    m[{V4_BASS, 39}] = keyword("Super Simple Man", "BassSuperSimpleMan");
    // Rhythm.
    m[{V4_RHYTHM, 5}] = one_list("Straight Cut", " 4/4", {"*-----                  +-----------------------"});
    m[{V4_RHYTHM, 10}] = two_feels("Funk", {"*------- *  +     +-          +     +     +  +  "}, {});
    m[{V4_RHYTHM, 29}] = keyword("Stop", "RhythmStop");
    m[{V4_RHYTHM, 33}] = one_list("Silence", " 4/4", {s48});
    m[{V4_RHYTHM, 39}] = keyword("Super Simple Man", "RhythmSuperSimpleMan");
    // Melody.
    m[{V4_MELODY, 14}] = two_feels("Blues Shuffle", {BLUES_SHUFFLE.c_str()}, {});
    m[{V4_MELODY, 17}] = two_feels("Bend & Hold", {"{-----{-----------{-----------------------------"}, {});
    // Drum fill.
    V4_PATTERN_FAMILY slow_snare = two_feels("Slow Snare Roll", {"K-----g--g--#-----k-----g--g--#-----k-----+-----"}, {});
    // Must be set before the next line, which stores a copy.
    slow_snare.snare_rewrite = true;
    m[{V4_DRUM_FILL, 4}] = slow_snare;
    m[{V4_DRUM_FILL, 19}] = two_feels("Medium Kit Rock", {"Ss----k-----k-----#*----k-----k-----#--*--k-----"}, {});
    return m;
}

// Rhythm needs no entries, because v4_transition_family looks it up as bass. "Slow Trans" has a
// name but empty grid lists.
std::map<Key, V4_PATTERN_FAMILY> build_transitions() {
    std::map<Key, V4_PATTERN_FAMILY> m;
    m[{V4_BASS, 14}] = two_feels("Slow Trans", {}, {});
    m[{V4_BASS, 16}] = two_feels("Fast Trans", {"*-+-+-+-+-+-*-+-+-+-+-+-"}, {});
    m[{V4_MELODY, 22}] = two_feels("Slow Trans", {}, {});
    return m;
}

const std::map<Key, V4_PATTERN_FAMILY>& grooves() {
    static const auto m = build_grooves();
    return m;
}

const std::map<Key, V4_PATTERN_FAMILY>& transitions() {
    static const auto m = build_transitions();
    return m;
}

}  // namespace

// Counts the whole library, including indexes without a table entry. The 0 for an unknown kind
// puts every index out of range.
int v4_groove_library_size(uint8_t kind) {
    switch (kind) {
    case V4_KICK: return 28;
    case V4_SNARE: return 34;
    case V4_PERCUSSION: return 34;
    case V4_BASS: return 40;
    case V4_RHYTHM: return 40;
    case V4_MELODY: return 22;
    case V4_DRUM_FILL: return 30;
    default: return 0;
    }
}

// Kick 27 is found, kick 28 fails the size check, and kick 6 passes it but has no entry; the last
// two both give null.
const V4_PATTERN_FAMILY* v4_groove_family(uint8_t kind, uint8_t index) {
    if (index >= v4_groove_library_size(kind)) return nullptr;
    const auto it = grooves().find({kind, index});
    return it == grooves().end() ? nullptr : &it->second;
}

const V4_PATTERN_FAMILY* v4_transition_family(uint8_t kind, uint8_t index) {
    // Bass and rhythm share one library.
    const uint8_t lib = kind == V4_RHYTHM ? uint8_t(V4_BASS) : kind;
    const bool melody = lib == V4_MELODY;
    const uint8_t first = melody ? 22 : 14, last = melody ? 31 : 18;
    // An index out of range falls back to the first one: bass 200 gives the family at 14. Bass 15
    // is in range, so it is kept and gives null.
    if (index < first || index > last) index = first;
    const auto it = transitions().find({lib, index});
    return it == transitions().end() ? nullptr : &it->second;
}

std::vector<V4_PATTERN_LIST> v4_picking_families(uint8_t index, bool swing) {
    if (index == 14 && !swing)
        return {{" 4/4", {}}, {" 4/4 Hold", {}}, {" 4/4 3 Note", {"1-----------------3-----------------2-----------"}},
                {" 4/4 4 Note", {}}, {" 4/4 Hold 3 Note", {}}, {" 4/4 Hold 4 Note", {}}};
    if (index >= 14 && index <= 18) {
        // Indexes 14 to 16 follow the feel asked for; 17 and 18 are swing either way.
        const char* e = (swing || index >= 17) ? " Swg" : " 4/4";
        const std::string base = e;
        static const char* const variants[6] = {"", " Hold", " 3 Note", " 4 Note", " Hold 3 Note", " Hold 4 Note"};
        static std::map<std::string, std::string> names;  // keeps the endings alive
        std::vector<V4_PATTERN_LIST> out;
        for (const char* v : variants) {
            // Map nodes do not move when others are added, so the pointers handed out earlier
            // hold. Repeated calls reuse the same strings, twelve at most.
            const std::string& n = names.try_emplace(base + v, base + v).first->second;
            out.push_back({n.c_str(), {}});
        }
        return out;
    }
    return {};
}

// The name and grid are written only when the result is true.
bool v4_arpeggio_pattern(uint8_t index, bool swing, const char*& name, const char*& grid) {
    struct Arp { const char* straight_name; const char* straight_grid; const char* swing_name; const char* swing_grid; };
    static constexpr Arp arps[5] = {
        {"Arp Quarters 4/4", "#-----------", "Arp Quarters 4/4", "#-----------"},
        {"Arp 8ths 4/4", "#-----*-----*-----*-----", "Arp 8ths Swing", "#---*---*---"},
        {"Arp 16ths 4/4", "#--*--*--*--", "Arp 16ths Swing", "#-*-*-#-*-*-"},
        {"Arp Triplet 8ths 4/4", "#---*---*---", "Arp Triplet 8ths 6/8", "#---*---*---"},
        {"Arp Triplet 16ths 4/4", "#-*-*-#-*-*-", "Arp Triplet 16ths 6/8", "#-*-*-#-*-*-"},
    };
    if (index < 19 || index > 23) return false;
    // Row 0 belongs to index 19, so the range check has to come first. Index 20 with swing reads
    // row 1 and gives "Arp 8ths Swing".
    const Arp& a = arps[index - 19];
    name = swing ? a.swing_name : a.straight_name;
    grid = swing ? a.swing_grid : a.straight_grid;
    return true;
}
