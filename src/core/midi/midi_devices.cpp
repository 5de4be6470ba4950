/*
 * Holds the device table and translates between its records and the text lines of the device
 * files. The parse functions check a whole line before they report success, and the caller then
 * stores the record; the format functions write the same layout back. Growing stops at fixed
 * limits and turns a failed allocation into false. Names are compared without regard to ASCII
 * letter case, and the first match in table order wins. A device's kind decides whether its
 * patches or its kits are used.
 */
#include "core/midi/midi_devices.h"

#include "core/midi/device_text.h"

#include <cstdio>
#include <cstring>
#include <new>

using devtext::copy_name;
using devtext::equals_ignore_case;
using devtext::field_text;
using devtext::low_byte;
using devtext::parse_decimal;
using devtext::split_fields;

// Shared by the code that reads, edits and saves devices. Positions serve as device indexes, so
// removing an entry shifts the later ones, and growth can invalidate references to entries.
std::vector<MIDI_DEVICE> g_devices;

// Sized by the method count: an extra name would not compile, while a missing one would leave a
// null pointer at the end.
const char* const bank_select_method_names[BANK_SELECT_METHOD_COUNT] = {
    "Normal (Hi-Res)", "Controller 0 Only", "Controller 32 Only", "Select Bank Using Patch Change",
    "Do Not Send Bank Changes"};

// The view points into this record, so it must not be kept once the record moves or is removed.
std::string_view MIDI_DEVICE::name_view() const { return field_text(name, sizeof name); }

void free_device_tables() {
    // clear alone keeps the vector's storage; shrink_to_fit asks for it to be given back.
    g_devices.clear();
    g_devices.shrink_to_fit();
}

// Appends an empty device for the caller to fill through g_devices.back(). False stands for both
// the limit and lack of memory.
bool grow_device_table() {
    if (g_devices.size() >= MAX_DEVICES) return false;
    try {
        g_devices.emplace_back();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Takes the device by value so that callers can move a large record in. After a failure, a device
// that was moved in is gone.
bool append_device(MIDI_DEVICE device) {
    if (g_devices.size() >= MAX_DEVICES) return false;
    try {
        g_devices.push_back(std::move(device));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void remove_device(std::uint32_t index) {
    // An index beyond the table is ignored.
    if (index < g_devices.size()) g_devices.erase(g_devices.begin() + index);
}

// Reads "name,method,kind" and ignores further fields. On failure the result is an unnamed,
// inactive device.
bool parse_device_header(MIDI_DEVICE& out, std::string_view line, bool refuse_duplicates) {
    out = MIDI_DEVICE{};
    const auto f = split_fields(line);
    if (f.size() >= 3) {
        std::string name = devtext::cut_utf8(f[0], DEVICE_NAME_MAX);
        devtext::trim_trailing_blanks(name);
        std::uint8_t method = low_byte(parse_decimal(f[1]));
        const std::uint8_t kind = low_byte(parse_decimal(f[2]));
        // The two numbers are treated differently: an unknown method falls back to normal, while
        // an unknown kind refuses the line. A method of -1, for example, becomes 255 as a low byte
        // and then normal.
        if (method > BANK_SELECT_NONE) method = BANK_SELECT_NORMAL;
        if (kind <= DEVICE_INACTIVE && !(refuse_duplicates && find_device_index(name))) {
            out.kind = kind;
            out.bank_select_method = method;
            copy_name(out.name, sizeof out.name, name);
            return true;
        }
    }
    out.kind = DEVICE_INACTIVE;
    return false;
}

// The index is written only on a match, and callers that need just the answer leave the pointer
// out.
bool find_device_index(std::string_view name, std::uint16_t* out_index) {
    for (std::size_t i = 0; i < g_devices.size(); ++i) {
        if (equals_ignore_case(g_devices[i].name_view(), name)) {
            if (out_index) *out_index = static_cast<std::uint16_t>(i);
            return true;
        }
    }
    return false;
}

bool device_has_data(std::string_view name) {
    std::uint16_t i = 0;
    if (!find_device_index(name, &i)) return false;
    const MIDI_DEVICE& d = g_devices[i];
    return d.kind != DEVICE_INACTIVE && d.item_count() > 0;
}

namespace {

bool in_range(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

// Expects "bank,program,velocity,transpose,name", as in "0,5,-10,0,Piano". Nothing is stored until
// all four numbers are in range, so a refused line leaves the record zeroed.
bool parse_patch_line(DEVICE_PATCH& out, std::string_view line) {
    out = DEVICE_PATCH{};
    const auto f = split_fields(line);
    if (f.size() < 5) return false;
    const std::int32_t bank = parse_decimal(f[0]);
    const std::int32_t program = parse_decimal(f[1]);
    const std::int32_t velocity = parse_decimal(f[2]);
    const std::int32_t transpose = parse_decimal(f[3]);
    if (!in_range(bank, 0, 16384) || !in_range(program, 0, 128) || !in_range(velocity, -127, 127) ||
        !in_range(transpose, -127, 127))
        return false;
    // The range checks above make these narrowing casts exact.
    out.bank = static_cast<std::uint32_t>(bank);
    out.program = static_cast<std::uint8_t>(program);
    out.velocity_offset = static_cast<std::int8_t>(velocity);
    out.transpose = static_cast<std::int8_t>(transpose);
    copy_name(out.name, sizeof out.name, devtext::cut_utf8(f[4], PATCH_NAME_MAX));
    return true;
}

bool grow_device_patches(MIDI_DEVICE& device) {
    if (device.patches.size() >= MAX_DEVICE_PATCHES) return false;
    try {
        device.patches.push_back(DEVICE_PATCH{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Reads "{name,bank,program}". Only these three fields are reset and filled; the kit's note names
// and offsets are not touched.
bool parse_kit_line(DRUM_KIT& out, std::string_view line) {
    std::memset(out.name, 0, sizeof out.name);
    out.bank = 0;
    out.program = 0;
    const auto f = split_fields(line);
    if (f.size() < 3) return false;
    std::string_view name = f[0];
    // The opening brace is still part of the first field, since fields are split at commas only.
    if (!name.empty() && name.front() == '{') name.remove_prefix(1);
    const std::int32_t bank = parse_decimal(f[1]);
    const std::int32_t program = parse_decimal(f[2]);  // the closing brace stops the number
    if (!in_range(bank, 0, 16384) || !in_range(program, 0, 128)) return false;
    copy_name(out.name, sizeof out.name, devtext::cut_utf8(name, PATCH_NAME_MAX));
    out.bank = static_cast<std::uint32_t>(bank);
    out.program = static_cast<std::uint8_t>(program);
    return true;
}

// The new kit is fully zeroed, which read_data_lines relies on for notes that have no line. Growth
// can move the kits, so pointers to earlier ones must be taken again.
bool grow_device_kits(MIDI_DEVICE& device) {
    if (device.kits.size() >= MAX_DEVICE_KITS) return false;
    try {
        device.kits.push_back(DRUM_KIT{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool parse_note_line(std::string_view line, std::string& out_name, std::uint8_t& out_note,
                     std::int8_t& out_velocity_offset) {
    const auto f = split_fields(line);
    // An unnamed note with an offset is written with an empty name field, which the
    // comma rule drops; take such a line too, or the offset would be lost.
    if (f.size() < 2) return false;
    const std::uint8_t note = low_byte(parse_decimal(f[0]));
    const std::int32_t velocity = parse_decimal(f[1]);
    if (note > 127 || !in_range(velocity, -127, 127)) return false;
    out_note = note;
    out_velocity_offset = static_cast<std::int8_t>(velocity);
    // "36,-5," splits into two fields and yields note 36 with offset -5 and an empty name.
    out_name = f.size() >= 3 ? devtext::cut_utf8(f[2], PATCH_NAME_MAX) : std::string();
    return true;
}

// The index counts in patches or in kits, depending on the device's kind; it is unchanged when
// nothing matches.
bool find_device_patch_by_name(const MIDI_DEVICE& device, std::string_view name, std::uint32_t& out_index) {
    if (device.kind == DEVICE_INSTRUMENT) {
        for (std::size_t i = 0; i < device.patches.size(); ++i)
            if (equals_ignore_case(field_text(device.patches[i].name, PATCH_NAME_SIZE), name)) {
                out_index = static_cast<std::uint32_t>(i);
                return true;
            }
    } else if (device.kind == DEVICE_DRUM) {
        for (std::size_t i = 0; i < device.kits.size(); ++i)
            if (equals_ignore_case(field_text(device.kits[i].name, PATCH_NAME_SIZE), name)) {
                out_index = static_cast<std::uint32_t>(i);
                return true;
            }
    }
    return false;
}

// A device that is sent no bank changes matches an item of any bank, so the program alone decides.
bool device_bank_matches(const MIDI_DEVICE& device, std::uint32_t bank, std::uint32_t item_bank) {
    return device.bank_select_method == BANK_SELECT_NONE || bank == item_bank;
}

// Finds the first item with this program and a matching bank. For a device without bank changes,
// bank 5 and program 10 give the first item with program 10, whatever its bank.
bool find_device_patch_index(const MIDI_DEVICE& device, std::uint32_t bank, std::uint32_t program,
                             std::uint32_t& out_index) {
    const std::uint8_t key = static_cast<std::uint8_t>(program & 0xFF);
    if (device.kind == DEVICE_INSTRUMENT) {
        for (std::size_t i = 0; i < device.patches.size(); ++i)
            if (device.patches[i].program == key && device_bank_matches(device, bank, device.patches[i].bank)) {
                out_index = static_cast<std::uint32_t>(i);
                return true;
            }
    } else if (device.kind == DEVICE_DRUM) {
        for (std::size_t i = 0; i < device.kits.size(); ++i)
            if (device.kits[i].program == key && device_bank_matches(device, bank, device.kits[i].bank)) {
                out_index = static_cast<std::uint32_t>(i);
                return true;
            }
    }
    return false;
}

void free_device_patches(MIDI_DEVICE& device) {
    device.patches.clear();
    device.patches.shrink_to_fit();
    device.kits.clear();
    device.kits.shrink_to_fit();
}

// Writes the fields in the order parse_device_header reads them, such as "Name,0,1", with the line
// end included.
std::string format_device_header_line(const MIDI_DEVICE& device) {
    char nums[32];
    std::snprintf(nums, sizeof nums, ",%u,%u\n", device.bank_select_method, device.kind);
    return std::string(device.name_view()) + nums;
}

// Writes the lines that read_data_lines takes back: one per patch, or a kit line followed by its
// notes. No empty line may appear among them, because the reader ends the section there.
std::string format_device_data_lines(const MIDI_DEVICE& device) {
    std::string out;
    char buf[64];
    if (device.kind == DEVICE_INSTRUMENT) {
        for (const DEVICE_PATCH& p : device.patches) {
            std::snprintf(buf, sizeof buf, "%u,%u,%i,%i,", p.bank, p.program, p.velocity_offset, p.transpose);
            out += buf;
            out += field_text(p.name, sizeof p.name);
            out += '\n';
        }
    } else if (device.kind == DEVICE_DRUM) {
        for (const DRUM_KIT& k : device.kits) {
            out += '{';
            out += field_text(k.name, sizeof k.name);
            std::snprintf(buf, sizeof buf, ",%u,%u}\n", k.bank, k.program);
            out += buf;
            for (int n = 0; n < 128; ++n) {
                const std::string_view note_name = field_text(k.note_names[n], PATCH_NAME_SIZE);
                // A note with neither name nor offset is left out; the reader starts from a zeroed
                // kit, so it comes back the same. An offset alone is enough to write the line.
                if (note_name.empty() && k.velocity_offsets[n] == 0) continue;
                std::snprintf(buf, sizeof buf, "%u,%i,", static_cast<unsigned>(n), k.velocity_offsets[n]);
                out += buf;
                out += note_name;
                out += '\n';
            }
        }
    }
    return out;
}
