// Songs of file versions 0-2: one 23986-byte image with a single band described by its
// style section, translated into the version 3/4 layout before the common conversion.
#include "core/legacy/COldFormatConverter.h"

#include "core/base/message_boxes.h"
#include "core/fileio/CFile.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// Shared by the mark checks, the measure limit and short track data. Only a song without measures
// gets a text of its own.
constexpr const char* INVALID_OLD_FILE = "Invalid version 4 or earlier .cmp file.";

// Offsets in the version 0-2 image.
enum : uint32_t {
    // The 512 bytes between 1108 and the measure count at 1620 hold one two-byte size per track,
    // which is room for 256 tracks.
    V2_VERSION = 19,
    V2_TRACK_SIZE = 1108,
    V2_MEASURE_COUNT = 1620,
    V2_STYLE = 13436,
    V2_END_MARK = 23980,
};

// Offsets in the style section.
enum : uint32_t {
    S_BAND_FLAG = 8,
    S_MAIN_MELODY_TRACK = 9,
    S_MAIN_MELODY_ON = 10,
    S_TRACK_MODES = 12,
    S_PART_TYPES = 268,
    // Both part tables hold 40-byte entries. (2724 - 324) / 40 gives 60 slots, so part numbers 56
    // and 57 still fall inside them, while the type bytes from 268 to 323 cover only parts 0-55.
    S_PART_B = 324,
    S_PART_A = 2724,
    S_ZEROED = 5124,
    // This is the first offset after the cleared range, so bytes 7180 and 7181 keep their values.
    S_ZEROED_END = 7180,
    // 32 grids of 97 bytes reach exactly to the swing bytes: 7182 + 32 * 97 = 10286.
    S_GRIDS = 7182,
    S_GRID_SIZE = 97,
    S_SWING = 10286,
};

// These two parts belong to no track. Their numbers index the part tables and also appear as the
// type byte of the last two composers that compact_used_tracks builds.
constexpr uint32_t PROGRESSION_PART = 56;
constexpr uint32_t DRUM_FILL_PART = 57;
constexpr uint32_t STYLE_TRACKS = 55;  // tracks 0-54 carry a part

// The bytes are joined low byte first, so the result depends neither on the host's byte order nor
// on the alignment of p.
uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
// Only the low 16 bits of v are stored; higher bits are dropped silently.
void put_u16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put_u32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Clears the field, then copies at most width - 1 bytes, so the text always ends in a zero and
// longer names are cut. The width must be at least 1, because width - 1 is unsigned and would
// wrap.
void put_string(uint8_t* field, uint32_t width, const char* text) {
    std::memset(field, 0, width);
    std::memcpy(field, text, std::min<std::size_t>(std::strlen(text), width - 1));
}

// Neither accessor checks the part number, so callers must keep it below 60. The pointer aims into
// the caller's buffer, and writes through it change that buffer.
uint8_t* part_b(uint8_t* style, uint32_t part) { return style + S_PART_B + 40 * part; }
uint8_t* part_a(uint8_t* style, uint32_t part) { return style + S_PART_A + 40 * part; }

// Indexed by track number. The names from entry 27, Loose Kick, to the end are drum voices, which
// is the boundary convert_v2_track_patch tests with track >= 27, so the order here and that test
// must stay in step.
constexpr const char* V2_STYLE_PATCHES[STYLE_TRACKS] = {
    "Fingered Bass", "Acoustic Grand", "Acoustic Grand", "Rock Organ", "Rock Organ", "Steel String",
    "Steel String", "Jazz Electric", "Jazz Electric", "Alto Sax", "Alto Sax", "Violin", "Violin",
    "Electric Piano", "Electric Piano", "Banjo", "Banjo", "Synth Square", "Synth Square", "Trumpet", "Trumpet",
    "Synth Brass", "Synth Brass", "Pad Halo", "Pad Halo", "String Ensemble", "Clavinet", "Loose Kick",
    "Tight Snare", "Side Stick", "Closed Hi Hat", "Open Hi Hat", "Hi Tom", "Hi Mid Tom", "Lo Mid Tom",
    "Hi Floor Tom", "Hi Crash Cymbal", "Lo Crash Cymbal", "Hi Ride Cymbal", "Lo Ride Cymbal", "Ride Bell",
    "Splash Cymbal", "Chinese Cymbal", "Open Hi Conga", "Lo Conga", "Hi Timbale", "Lo Timbale", "Short Guiro",
    "Long Guiro", "Shaker", "Cowbell", "Tambourine", "Hand Clap", "Claves", "Sticks"};

struct DRUM_VOICE {
    const char* name;
    uint8_t note;
};
// Used when the drum device gives no match. It supplies only a note number, so a name found here
// leaves the patch at its default.
constexpr DRUM_VOICE V2_DRUM_VOICES[] = {
    {"Loose Kick", 35}, {"Tight Kick", 36}, {"Loose Snare", 38}, {"Tight Snare", 40}, {"Side Stick", 37},
    {"Closed Hi Hat", 42}, {"Pedal Hi Hat", 44}, {"Open Hi Hat", 46}, {"Hi Tom", 48}, {"Hi Mid Tom", 50},
    {"Lo Mid Tom", 47}, {"Lo Tom", 45}, {"Hi Floor Tom", 41}, {"Lo Floor Tom", 43}, {"Hi Ride Cymbal", 59},
    {"Lo Ride Cymbal", 51}, {"Ride Bell", 53}, {"Hi Crash Cymbal", 57}, {"Lo Crash Cymbal", 49},
    {"Splash Cymbal", 55}, {"Chinese Cymbal", 52}, {"Cowbell", 56}, {"Tambourine", 54}, {"Hand Clap", 39},
    {"Vibraslap", 58}, {"Hi Bongo", 60}, {"Lo Bongo", 61}, {"Open Hi Conga", 63}, {"Mute Hi Conga", 62},
    {"Lo Conga", 64}, {"Hi Timbale", 65}, {"Lo Timbale", 66}, {"Hi Agogo", 67}, {"Lo Agogo", 68},
    {"Cabasa", 69}, {"Maracas", 70}, {"Short Whistle", 71}, {"Long Whistle", 72}, {"Short Guiro", 73},
    {"Long Guiro", 74}, {"Claves", 75}, {"Hi Wood Block", 76}, {"Lo Wood Block", 77}, {"Mute Cuica", 78},
    {"Open Cuica", 79}, {"Mute Triangle", 80}, {"Open Triangle", 81}, {"Shaker", 82}, {"Jingle Bell", 83},
    {"Bell Tree", 84}, {"Castanets", 85}, {"Muted Surdo", 86}, {"Open Surdo", 87}, {"Hi Q", 27}, {"Slap", 28},
    {"Scratch Push", 29}, {"Scratch Pull", 30}, {"Sticks", 31}, {"Square Click", 32}, {"Metronome Click", 33},
    {"Metronome Bell", 34}};

// The position in the table is the zero-based program number, so entries cannot be reordered:
// "Steel String" is 25. Whole names are compared, so "Electric Piano" does not match "Electric
// Piano1".
constexpr const char* GM_PROGRAM_NAMES[128] = {
    "Acoustic Grand", "Bright Acoustic", "Electric Grand", "Honky Tonk Keys", "Electric Piano1",
    "Electric Piano2", "Harpsichord", "Clavinet", "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer", "Drawbar Organ", "Percussiv Organ", "Rock Organ",
    "Church Organ", "Reed Organ", "Accordian", "Harmonica", "Tango Accord", "Nylon String", "Steel String",
    "Jazz Electric", "Clean Electric", "Muted Electric", "Overdrive", "Distortion", "Harmonics",
    "Acoustic Bass", "Fingered Bass", "Picked Bass", "Fretless Bass", "Slap Bass 1", "Slap Bass 2",
    "Synth Bass 1", "Synth Bass 2", "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings",
    "Pizzicato Strng", "Orchestral Harp", "Timpani", "String Ensemb1", "String Ensemb2", "SynthStrings 1",
    "SynthStrings 2", "Choir Aahs", "Choir Oohs", "Synth Voice", "Orchestra Hit", "Trumpet", "Trombone", "Tuba",
    "Muted Trumpet", "French Horn", "Brass Section", "SynthBrass 1", "SynthBrass 2", "Soprano Sax", "Alto Sax",
    "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet", "Piccolo", "Flute", "Recorder",
    "Pan Flute", "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina", "Synth Square", "Synth Sawtooth",
    "Synth Calliope", "Synth Chiff", "Synth Charang", "Synth Vox Lead", "Synth Fifths", "Synth Bass+Lead",
    "Pad New Age", "Pad Warm", "Pad Polysynth", "Pad Choir", "Pad Bowed", "Pad Metallic", "Pad Halo",
    "Pad Sweep", "Rain", "Soundtrack", "Crystal", "Atmosphere", "Brightness", "Goblins", "Echoes", "Sci-Fi",
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bag Pipe", "Fiddle", "Shanai", "Tinkle Bell", "Agogo",
    "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal", "Guitar Frets",
    "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause", "Gunshot"};

bool same_name(const char* a, const std::string& b) { return strcasecmp(a, b.c_str()) == 0; }

// The first patch of an instrument device whose name matches.
bool find_named_patch(const MIDI_DEVICE* device, const std::string& name, uint8_t& patch, uint16_t& bank) {
    // On failure patch and bank stay untouched. The caller depends on this when it tries one
    // source after another with its defaults already set.
    if (!device || device->kind != DEVICE_INSTRUMENT) return false;
    for (const DEVICE_PATCH& p : device->patches) {
        if (!same_name(p.name, name)) continue;
        patch = p.program;
        bank = static_cast<uint16_t>(p.bank);
        return true;
    }
    return false;
}

// The result points into g_devices and is not owned by the caller. An unknown name or an index
// outside the list gives null, which find_named_patch accepts.
const MIDI_DEVICE* find_named_device(const char* name) {
    uint16_t index = 0;
    if (!find_device_index(name, &index) || index >= g_devices.size()) return nullptr;
    return &g_devices[index];
}

// Scans up to the first zero byte or the full 97 cells, so a grid without a terminator is not
// overrun and cells after a terminator do not count.
bool grid_has_a(const uint8_t* grid) {
    for (uint32_t i = 0; i < S_GRID_SIZE && grid[i]; ++i)
        if (grid[i] == 'a' || grid[i] == 'A') return true;
    return false;
}

// First custom grid string of a part type (four in a row), or -1.
int first_grid_of_type(uint8_t type) {
    // The result is 8 + 4 * type, so type 5 ends at grid 31, the last of the 32. Grids 4-7 lie
    // below this range and go to the drum fill composer.
    switch (type) {
    case 0: return 8;
    case 1: return 12;
    case 2: return 16;
    case 3: return 20;
    case 4: return 24;
    case 5: return 28;
    default: return -1;
    }
}

// Sets the defaults of a block before a record is laid over it: the same 16-bit mark at both ends
// and 24 words of 0x3F00 at bytes 112-159.
void init_measure_block(uint8_t* block) {
    std::memset(block, 0, OLD_MEASURE_BLOCK_SIZE);
    put_u16(block, 0x5795);
    put_u16(block + 254, 0x5795);
    block[4] = 3;
    for (uint32_t k = 0; k < 24; ++k) put_u16(block + 112 + 2 * k, 0x3F00);
}

// Both ends are inclusive: clear_range(b, 20, 27) clears eight bytes. The range must not be
// reversed.
void clear_range(uint8_t* p, uint32_t from, uint32_t thru) { std::memset(p + from, 0, thru - from + 1); }

// Version 0 and 1 files keep their parts in an older arrangement.
void upgrade_v2_image(uint8_t* image, std::vector<uint8_t>& measures) {
    // Works in place on the image and the measure records, so it has to run before the header,
    // style area and measure blocks are copied from them.
    uint8_t* style = image + V2_STYLE;
    image[1645] = 1;
    image[1635] = 0;
    style[S_BAND_FLAG] = 1;
    style[S_MAIN_MELODY_TRACK] = 0;
    style[S_MAIN_MELODY_ON] = 0;
    uint8_t* prog = part_b(style, PROGRESSION_PART);
    prog[13] = 0;
    // The progression part's bytes 5 and 6 are spread to every measure, from where they reach
    // bytes 5 and 6 of each measure block. The loop condition leaves out an incomplete record at
    // the end.
    for (std::size_t r = 0; r + V2_MEASURE_RECORD_SIZE <= measures.size(); r += V2_MEASURE_RECORD_SIZE) {
        measures[r + 5] = prog[5];
        measures[r + 6] = prog[6];
    }
    uint8_t* fill_b = part_b(style, DRUM_FILL_PART);
    clear_range(fill_b, 12, 13);
    clear_range(fill_b, 22, 33);
    part_a(style, DRUM_FILL_PART)[12] = 0;

    // Types 0-2 are finished inside their case and leave by continue. Types 3-5 break out to the
    // shared reordering of the first five bytes, and other types stay as they are.
    for (uint32_t p = 0; p < 56; ++p) {
        uint8_t* b = part_b(style, p);
        uint8_t* a = part_a(style, p);
        switch (style[S_PART_TYPES + p]) {
        case 0: case 1: case 2: {
            const uint8_t type = style[S_PART_TYPES + p];
            if (type == 0) clear_range(b, 20, 27);
            if (type == 2) {
                b[13] = b[19] = b[21] = 0;
                clear_range(b, 26, 33);
            }
            if (type == 1) {
                for (uint32_t i : {5u, 7u, 9u, 11u, 13u}) b[i] = 0;
                clear_range(b, 15, 33);
            }
            // Bytes 3-5 must be saved to 11-13 before the fixed values replace them. With 1, 2, 3
            // at 3-5, the part ends up with 1, 2, 3 at 11-13 and 40, 26, 0 at 3-5.
            a[11] = a[3];
            a[12] = a[4];
            a[13] = a[5];
            a[3] = 40;
            a[4] = 26;
            a[5] = 0;
            continue;
        }
        case 3:
            clear_range(b, 22, 39);
            a[5] = 40; a[6] = 0; a[8] = 15; a[9] = 2; a[10] = a[13]; a[17] = a[18] = 0;
            clear_range(a, 22, 36);
            a[37] = 100; a[38] = 100; a[39] = 0;
            break;
        case 4:
            b[10] = b[11] = 0;
            clear_range(b, 24, 39);
            a[5] = 0; a[6] = 0; a[8] = 0; a[9] = 2; a[10] = a[13]; a[17] = a[18] = 0;
            a[24] = 0; a[30] = 0; a[31] = 50;
            clear_range(a, 32, 36);
            a[37] = a[38] = a[39] = 100;
            break;
        case 5: {
            // b[24] is overwritten and b[25] to b[31] are cleared below, so the six bytes from 24
            // are kept aside first and then land at 32-37.
            uint8_t former[6];
            std::memcpy(former, b + 24, 6);
            clear_range(b, 14, 21);
            b[22] = a[14]; b[23] = a[15]; b[24] = a[16];
            clear_range(b, 25, 31);
            std::memcpy(b + 32, former, 6);
            b[38] = b[39] = 0;
            a[5] = 0; a[6] = 0; a[8] = 0; a[9] = 2; a[10] = a[13]; a[17] = a[18] = 0;
            clear_range(a, 25, 36);
            a[37] = a[38] = 100; a[39] = 0;
            break;
        }
        default:
            continue;
        }
        // Moves the first two bytes behind the next three: 10, 11, 12, 13, 14 becomes 12, 13, 14,
        // 10, 11. The temporary array is needed because source and target are the same bytes.
        const uint8_t r[5] = {a[2], a[3], a[4], a[0], a[1]};
        std::memcpy(a, r, 5);
    }
}

}  // namespace

std::string get_style_patch_name_from_v2_track(uint32_t track) {
    return track < STYLE_TRACKS ? V2_STYLE_PATCHES[track] : "";
}

// The outputs start as "not found": 128 lies outside the programs 0-127, and 255 outside the notes
// 0-127. Each lookup then overwrites only what it can supply, so with no devices, or no match, the
// caller gets exactly these defaults.
void convert_v2_track_patch(const std::string& name, uint8_t old_patch, uint8_t channel, uint32_t track,
                            uint8_t& patch, uint16_t& bank, uint8_t& fixed_note) {
    patch = 128;
    bank = 0x4000;
    fixed_note = 255;
    if (g_device_count == 0) return;
    if (channel > 15) channel = 0;
    // The track number, not the name, decides that this is a drum. Every path in this branch
    // returns, so a drum track never falls through to the instrument lookups.
    if (track >= 27 && track < STYLE_TRACKS) {
        const MIDI_DEVICE* drums = find_named_device("VORBEL 2.0 Drum Table");
        if (drums && drums->kind == DEVICE_DRUM && !drums->kits.empty()) {
            for (uint32_t note = 0; note < 128; ++note) {
                // Unnamed notes are passed over first; otherwise an empty track name would match
                // the first one.
                if (!drums->kits[0].note_names[note][0] || !same_name(drums->kits[0].note_names[note], name))
                    continue;
                fixed_note = static_cast<uint8_t>(note);
                // Only a match in the drum device keeps the file's old patch number. A match in
                // the built-in voice list leaves patch at 128.
                patch = old_patch;
                return;
            }
        }
        for (const DRUM_VOICE& voice : V2_DRUM_VOICES)
            if (same_name(voice.name, name)) {
                fixed_note = voice.note;
                return;
            }
        return;
    }
    // The order sets the priority: the named patch table, then the device on port 0 for this
    // channel, then the general program names. The last source knows no bank, so bank keeps
    // 0x4000.
    if (find_named_patch(find_named_device("VORBEL 2.0 Patch Table"), name, patch, bank)) return;
    if (find_named_patch(get_port_channel_device(0, channel), name, patch, bank)) return;
    for (uint32_t i = 0; i < 128; ++i)
        if (same_name(GM_PROGRAM_NAMES[i], name)) {
            patch = static_cast<uint8_t>(i);
            return;
        }
}

// Reads the image, the measure records and the track data in file order, then fills m_header,
// m_v2_style_area, m_measure_blocks and m_track_data. Every error return comes before
// clear_header, so a rejected file leaves those members as they were. Returns 0 on success.
int COldFormatConverter::convert_v2_v3_song() {
    std::vector<uint8_t> image(V2_IMAGE_SIZE, 0);
    uint32_t done = 0;
    // A read may deliver less than requested, so it is repeated until the image is full or nothing
    // more comes. A file that ends early leaves zeros at the tail, and the end mark check below
    // then rejects it.
    while (done < V2_IMAGE_SIZE) {
        const uint32_t got = m_file->read(image.data() + done, V2_IMAGE_SIZE - done);
        if (got == 0) break;
        done += got;
    }
    // Four bytes are compared, so the zero after each three-letter mark must be present too.
    if (std::memcmp(image.data(), "CMP", 4) != 0 || std::memcmp(&image[V2_STYLE], "STY", 4) != 0 ||
        std::memcmp(&image[V2_END_MARK], "CMP", 4) != 0)
        return set_error_text_f("%s", INVALID_OLD_FILE);
    const uint32_t measures = get_u16(&image[V2_MEASURE_COUNT]);
    if (measures == 0) return set_error_text_f("The song you are trying to load is empty.");
    // The limit is tested before the count is used to size the records and blocks.
    if (measures > V2_MAX_MEASURES) return set_error_text_f("%s", INVALID_OLD_FILE);

    std::vector<uint8_t> records(measures * V2_MEASURE_RECORD_SIZE, 0);
    done = 0;
    while (done < records.size()) {
        const uint32_t got = m_file->read(records.data() + done, static_cast<uint32_t>(records.size() - done));
        if (got == 0) break;
        done += got;
    }
    std::array<std::vector<uint8_t>, OLD_TRACK_COUNT> tracks;
    // Track data follows the records in track order, and a track of size 0 takes no bytes in the
    // file. One wrong size would therefore shift the data of all later tracks. Unlike the record
    // loop above, a short read here is an error.
    for (uint32_t t = 0; t < OLD_TRACK_COUNT; ++t) {
        const uint32_t size = get_u16(&image[V2_TRACK_SIZE + 2 * t]);
        if (size == 0) continue;
        tracks[t].assign(size, 0);
        if (!read_exact(tracks[t].data(), size)) return set_error_text_f("%s", INVALID_OLD_FILE);
    }

    if (image[V2_VERSION] <= 1) upgrade_v2_image(image.data(), records);

    // The header in the version 3/4 layout.
    clear_header();
    uint8_t* h = m_header.data();
    const uint8_t* style = &image[V2_STYLE];
    std::memcpy(h, image.data(), 4);
    std::memcpy(h + 15, &image[15], 5);
    std::memcpy(h + 20, &image[20], 64);
    std::memcpy(h + 84, &image[23726], 64);
    std::memcpy(h + 148, &image[23790], 64);
    std::memcpy(h + 212, &image[23854], 64);
    // Only 62 bytes are taken, not 64 as in the fields before: the source ends at the end mark,
    // 23918 + 62 = 23980, and the target ends where the next field starts, 276 + 62 = 338.
    std::memcpy(h + 276, &image[23918], 62);
    std::memcpy(h + 338, &image[12412], 1024);
    // Forces a terminator, since the source may fill all 1024 bytes.
    h[338 + 1023] = 0;
    std::memcpy(h + 1382, &image[1620], 2);
    std::memcpy(h + 1384, &image[1626], 2);
    h[1434] = image[1628];
    h[1435] = image[1629];
    std::memcpy(h + 1386, &image[1630], 4);
    h[1436] = image[1634];
    h[1362] = image[1635];
    std::memcpy(h + 1398, &image[1636], 4);
    h[1410] = image[1640];
    h[1437] = image[1641];
    h[1411] = image[1642];
    h[1438] = image[1645];
    h[1364] = 3;
    h[1372] = 1;
    h[1373] = 1;
    h[1374] = 0;
    h[1381] = 3;
    h[40371] = 0;
    h[1412] = 4;
    h[1433] = 1;
    for (uint32_t t = 0; t < OLD_TRACK_COUNT; ++t) {
        const uint32_t size = get_u16(&image[V2_TRACK_SIZE + 2 * t]);
        // Sizes grow from two bytes to four here; compact_used_tracks reads them back in the wide
        // form.
        put_u32(h + 1459 + 4 * t, size);
        std::memcpy(h + 2995 + 65 * t, &image[5756 + 16 * t], 16);
        h[37299 + t] = image[10108 + t];
        h[37811 + t] = image[10620 + t];
        h[38067 + t] = image[10876 + t];
        h[38323 + t] = image[11132 + t];
        h[38579 + t] = image[11388 + t];
        h[38835 + t] = image[11644 + t];
        h[39091 + t] = image[11900 + t];
        h[39347 + t] = image[12156 + t];
        bool style_track = false;
        // Tracks 0-26 count as style tracks if they have data or mode 1, tracks 27-54 always do,
        // and higher ones never do. The 3 stored below is what compact_used_tracks looks for when
        // it picks band members, so track 10 with size 0 and mode 1 gets 3, and track 60 with data
        // gets 1.
        if (t < 27) style_track = size != 0 || style[S_TRACK_MODES + t] == 1;
        else if (t < STYLE_TRACKS) style_track = true;
        put_u16(h + 2483 + 2 * t, style_track ? 3 : 1);
        if (style_track) put_string(h + 19635 + 65 * t, 65, V2_STYLE_PATCHES[t]);
        h[37555 + t] = 0;
        // The name is read back from the header, so the 16-byte copy above must come first. The
        // patch lookup uses this track name, not the style patch name.
        const std::string name = header_string(2995 + 65 * t, 65);
        uint8_t patch = 128, fixed_note = 255;
        uint16_t bank = 0x4000;
        convert_v2_track_patch(name, image[9852 + t], image[10108 + t], t, patch, bank, fixed_note);
        h[36275 + t] = patch;
        put_u16(h + 36787 + 2 * t, bank);
        h[36531 + t] = fixed_note;
    }
    // The copy is taken after any upgrade and belongs to the object, so later changes to it do not
    // touch the image.
    m_v2_style_area.assign(style, style + V2_STYLE_AREA_SIZE);
    std::fill(m_v2_style_area.begin() + S_ZEROED, m_v2_style_area.begin() + S_ZEROED_END, uint8_t{0});
    m_v2_style_area[11] = 0;

    // Measure records into measure blocks.
    std::vector<uint8_t> blocks(measures * OLD_MEASURE_BLOCK_SIZE);
    for (uint32_t m = 0; m < measures; ++m) {
        uint8_t* block = &blocks[m * OLD_MEASURE_BLOCK_SIZE];
        const uint8_t* rec = &records[m * V2_MEASURE_RECORD_SIZE];
        init_measure_block(block);
        // The record is laid over the defaults. Block bytes with no source, such as 7, 9, 14-46
        // and 184-253, stay zero from init_measure_block. The copies read up to record byte 123.
        std::memcpy(block, rec, 7);
        std::memcpy(block + 254, rec + 122, 2);
        block[8] = rec[8];
        std::memcpy(block + 10, rec + 10, 4);
        std::memcpy(block + 47, rec + 14, 36);
        std::memcpy(block + 112, rec + 50, 48);
        std::memcpy(block + 160, rec + 98, 24);
    }
    m_measure_blocks.swap(blocks);
    for (uint32_t t = 0; t < OLD_TRACK_COUNT; ++t) m_track_data[t].swap(tracks[t]);
    return 0;
}

// Needs the members filled by convert_v2_v3_song. It finds the tracks in use, packs them to the
// front, rewrites the track numbers stored in parts, and builds the single band. Header and style
// are edited in copies and swapped in at the end.
int COldFormatConverter::compact_used_tracks() {
    std::vector<uint8_t> header = m_header;
    std::vector<uint8_t> style = m_v2_style_area;
    uint8_t* h = header.data();
    uint8_t* s = style.data();

    std::array<bool, OLD_TRACK_COUNT> used{};
    // A track is in use if it has data or mode 1. The loop below adds tracks that parts of used
    // tracks refer to.
    for (uint32_t t = 0; t < OLD_TRACK_COUNT; ++t) used[t] = get_u32(h + 1459 + 4 * t) != 0 || s[S_TRACK_MODES + t] == 1;
    for (uint32_t t = 0; t < STYLE_TRACKS; ++t) {
        if (!used[t]) continue;
        const uint8_t type = s[S_PART_TYPES + t];
        const uint8_t* a = part_a(s, t);
        const uint8_t* b = part_b(s, t);
        if (type == 7) {
            // For types 6 and 7 the part stores the other track's number counted from 0.
            used[a[31]] = true;
            put_u16(h + 2483 + 2 * a[31], 3);
        } else if (type == 6) {
            used[a[39]] = true;
            put_u16(h + 2483 + 2 * a[39], 3);
            if (a[33] != 0) used[a[34]] = true;
        } else if (type <= 2 && a[7] != 0) {
            // Here a[7] counts from 1 and 0 means no second track. The second track is kept only
            // if a[6], b[22] for type 2, or an "a" in one of the type's four grids calls for it.
            // With type 2, a[7] = 31 and an "a" in grid 17, track 30 is kept.
            bool keep = a[6] != 0 || (type == 2 && b[22] != 0);
            const int first = first_grid_of_type(type);
            for (int g = first; !keep && g < first + 4; ++g) keep = grid_has_a(s + S_GRIDS + S_GRID_SIZE * g);
            if (keep) used[a[7] - 1u] = true;
        }
    }

    // Pack the used tracks to the front, in order.
    std::vector<uint8_t> packed = header;
    std::vector<uint8_t> packed_style = style;
    uint8_t* ph = packed.data();
    uint8_t* ps = packed_style.data();
    // The two maps are inverse: slot_of goes from old track to new slot, track_of from new slot to
    // old track, and -1 marks no partner. If tracks 0, 5 and 27 are used, slot_of[5] is 1 and
    // track_of[2] is 27.
    std::array<int, OLD_TRACK_COUNT> slot_of;
    slot_of.fill(-1);
    std::array<int, OLD_TRACK_COUNT> track_of;
    track_of.fill(-1);
    std::array<std::vector<uint8_t>, OLD_TRACK_COUNT> data;
    uint32_t j = 0;
    for (uint32_t t = 0; t < OLD_TRACK_COUNT; ++t) {
        if (!used[t]) continue;
        slot_of[t] = static_cast<int>(j);
        track_of[j] = static_cast<int>(t);
        data[j].swap(m_track_data[t]);
        std::memcpy(ph + 1459 + 4 * j, h + 1459 + 4 * t, 4);
        std::memcpy(ph + 2483 + 2 * j, h + 2483 + 2 * t, 2);
        std::memcpy(ph + 19635 + 65 * j, h + 19635 + 65 * t, 65);
        std::memcpy(ph + 2995 + 65 * j, h + 2995 + 65 * t, 65);
        for (uint32_t base : {36275u, 36531u, 37299u, 37555u, 37811u, 38067u, 38323u, 38579u, 38835u, 39091u, 39347u})
            ph[base + j] = h[base + t];
        std::memcpy(ph + 36787 + 2 * j, h + 36787 + 2 * t, 2);
        ps[S_TRACK_MODES + j] = s[S_TRACK_MODES + t];
        // Only the first 55 slots have part entries. A track numbered 55 or higher can move down
        // into one of them, and without the clearing below it would show the part that slot held
        // before packing.
        if (j < STYLE_TRACKS) {
            if (t < STYLE_TRACKS) {
                ps[S_PART_TYPES + j] = s[S_PART_TYPES + t];
                std::memcpy(part_b(ps, j), part_b(s, t), 40);
                std::memcpy(part_a(ps, j), part_a(s, t), 40);
            } else {
                ps[S_PART_TYPES + j] = 0xFF;  // a plain MIDI track has no part
                std::memset(part_b(ps, j), 0, 40);
                std::memset(part_a(ps, j), 0, 40);
            }
        }
        ++j;
    }
    const uint32_t used_count = j;

    // This is a separate pass because a part may refer to a later track, whose slot is known only
    // after packing is complete.
    for (uint32_t k = 0; k < used_count && k < STYLE_TRACKS; ++k) {
        if (track_of[k] >= static_cast<int>(STYLE_TRACKS)) continue;
        uint8_t* a = part_a(ps, k);
        const uint8_t type = ps[S_PART_TYPES + k];
        if (type == 7) {
            a[31] = static_cast<uint8_t>(slot_of[a[31]]);
        } else if (type == 6) {
            a[39] = static_cast<uint8_t>(slot_of[a[39]]);
            a[34] = a[33] ? static_cast<uint8_t>(slot_of[a[34]]) : 0;
        } else if (type <= 2 && a[7] != 0) {
            // A second track that was not kept turns into 0, meaning none. Otherwise the number
            // counts from 1 again: if a[7] was 31 and track 30 moved to slot 4, a[7] becomes 5.
            const int second = slot_of[a[7] - 1u];
            a[7] = second >= 0 ? static_cast<uint8_t>(second + 1) : 0;
        }
    }

    // The packed header began as a full copy, so slots after the last used one still show old
    // tracks and must be reset. The 0 at 2483 keeps them out of the band, and 128, 255 and 0x4000
    // match the "not found" values of convert_v2_track_patch.
    for (uint32_t k = used_count; k < OLD_TRACK_COUNT; ++k) {
        put_u32(ph + 1459 + 4 * k, 0);
        put_u16(ph + 2483 + 2 * k, 0);
        std::memset(ph + 19635 + 65 * k, 0, 65);
        std::memset(ph + 2995 + 65 * k, 0, 65);
        ph[36275 + k] = 128;
        ph[36531 + k] = 255;
        put_u16(ph + 36787 + 2 * k, 0x4000);
        ph[37299 + k] = 16;
        ph[37555 + k] = 0;
        ph[37811 + k] = 0;
        ph[38067 + k] = 128;
        ph[38323 + k] = 0;
        ph[38579 + k] = 128;
        ph[38835 + k] = 128;
        ph[39091 + k] = 128;
        ph[39347 + k] = 0;
        put_u16(ph + 39859 + 2 * k, 0);
        ph[39603 + k] = 8;
        ps[S_TRACK_MODES + k] = 0;
    }

    // The one band of the file.
    uint32_t musicians = 2;
    for (uint32_t k = 0; k < STYLE_TRACKS; ++k)
        if (ph[2483 + 2 * k] == 3) ++musicians;
    OLD_BAND_ENTRY band;
    uint8_t* r = band.record.data();
    put_u32(r, V4_BAND_RECORD_SIZE);
    put_string(r + 4, 12, "VW Beg Band");
    r[18] = 4; r[19] = 0; r[20] = 4; r[21] = 0;
    put_u32(r + 27, 1);
    put_string(r + 390, 65, "VORBEL 2.0 Band Style");
    r[585] = ps[S_BAND_FLAG];
    // Every track mode starts as 2; the composer loop then replaces the entries of slots that have
    // a composer.
    std::memset(r + 36, 2, 256);
    r[586] = ps[S_SWING];
    r[587] = ps[S_SWING + 1];
    r[588] = ps[S_SWING + 2];
    put_u16(r + 589, musicians);
    put_string(r + 659, 12, "VW End Band");
    band.composers.assign(musicians * V4_COMPOSER_SIZE, 0);

    const uint8_t* fill_a = part_a(ps, DRUM_FILL_PART);
    uint32_t index = 0;
    // Each call claims the next composer through the shared index and writes its size, marks,
    // track, name and type. Calls must not exceed musicians, the number of records allocated.
    auto start_record = [&](uint8_t track, const char* name, uint8_t type) {
        uint8_t* c = band.composer(index++);
        put_u32(c, V4_COMPOSER_SIZE);
        put_string(c + 4, 14, "VW Beg MusSty");
        put_string(c + 886, 14, "VW End MusSty");
        c[18] = track;
        put_string(c + 21, 65, name);
        c[153] = type;
        return c;
    };
    // Grids are 97 bytes in the style area but start 145 bytes apart in a composer. A negative
    // first, as returned for types without grids, copies nothing.
    auto copy_grids = [&](uint8_t* c, int first) {
        for (int g = 0; g < 4 && first >= 0; ++g)
            std::memcpy(c + 274 + 145 * g, ps + S_GRIDS + S_GRID_SIZE * (first + g), S_GRID_SIZE);
    };
    for (uint32_t k = 0; k < STYLE_TRACKS; ++k) {
        if (ph[2483 + 2 * k] != 3) continue;
        const int old_track = track_of[k];
        const uint8_t type = ps[S_PART_TYPES + k];
        const std::string patch_name(reinterpret_cast<const char*>(ph + 19635 + 65 * k), strnlen(reinterpret_cast<const char*>(ph + 19635 + 65 * k), 64));
        uint8_t* c = start_record(static_cast<uint8_t>(k), patch_name.c_str(), type);
        bool remove = false;
        // These six bytes hold old track numbers counted from 1, and packing does not rewrite the
        // fill part, so the old number is compared. The test for old_track >= 0 stops -1 + 1 from
        // matching a zero byte.
        for (int i = 21; i <= 26; ++i) remove = remove || (old_track >= 0 && fill_a[i] == old_track + 1);
        // These are old track numbers too; 28, for instance, is Tight Snare in V2_STYLE_PATCHES.
        for (int fixed : {28, 29, 30, 31, 38, 39, 50}) remove = remove || old_track == fixed;
        c[151] = remove ? 1 : 0;
        c[152] = (old_track == s[S_MAIN_MELODY_TRACK] && s[S_MAIN_MELODY_ON] != 0) ? 1 : 0;
        std::memcpy(c + 154, part_b(ps, k), 40);
        std::memcpy(c + 214, part_a(ps, k), 40);
        copy_grids(c, first_grid_of_type(type));
        r[36 + k] = ps[S_TRACK_MODES + k];
    }
    // The progression and fill composers must come last, because the type loop below leaves out
    // the final two records. Their track value of 255 names no style slot.
    uint8_t* prog = start_record(255, "Prog Composer", 56);
    std::memcpy(prog + 154, part_b(ps, PROGRESSION_PART), 40);
    std::memcpy(prog + 214, part_a(ps, PROGRESSION_PART), 40);
    prog[214 + 3] = 100;
    prog[214 + 4] = 20;
    prog[214 + 5] = 20;
    prog[214 + 6] = 0;
    prog[154 + 8] = 0;
    prog[154 + 10] = 0;
    uint8_t* fill = start_record(255, "Drum Fill Composer", 57);
    std::memcpy(fill + 154, part_b(ps, DRUM_FILL_PART), 40);
    std::memcpy(fill + 214, part_a(ps, DRUM_FILL_PART), 40);
    copy_grids(fill, 4);

    if (!m_measure_blocks.empty()) put_u32(&m_measure_blocks[184], 1);
    put_u32(ph + 1429, 1);
    for (uint32_t k = 0; k < OLD_TRACK_COUNT; ++k) ph[39603 + k] = 8;
    // Puts each composer's type at its slot and leaves 8 elsewhere: a type 3 composer on slot 2
    // sets byte 39605 to 3.
    for (uint32_t i = 0; i + 2 < musicians; ++i) {
        const uint8_t* c = band.composer(i);
        ph[39603 + c[18]] = c[153];
    }

    m_header.swap(packed);
    m_v2_style_area.swap(packed_style);
    for (uint32_t t = 0; t < OLD_TRACK_COUNT; ++t) m_track_data[t].swap(data[t]);
    m_band_records.clear();
    m_band_records.push_back(std::move(band));
    return 0;
}
