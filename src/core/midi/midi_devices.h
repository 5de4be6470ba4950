#pragma once
// The MIDI device database: what the instruments behind the output ports can play.
// One global table for the whole run; a device is known by its position (device
// index) and by its name. Users outside this folder only read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum : std::uint8_t { DEVICE_INSTRUMENT = 0, DEVICE_DRUM = 1, DEVICE_INACTIVE = 2 };

enum : std::uint8_t {
    BANK_SELECT_NORMAL = 0,        // controller 0 with bank >> 7, then controller 32 with bank & 0x7F
    BANK_SELECT_CC0_ONLY = 1,
    BANK_SELECT_CC32_ONLY = 2,
    BANK_SELECT_PATCH_CHANGE = 3,  // a program change with bank & 0x7F
    BANK_SELECT_NONE = 4,          // nothing sent; lookups ignore the bank
};
inline constexpr int BANK_SELECT_METHOD_COUNT = 5;
extern const char* const bank_select_method_names[BANK_SELECT_METHOD_COUNT];

inline constexpr std::size_t DEVICE_NAME_SIZE = 65;  // at most 63 characters are used
inline constexpr std::size_t DEVICE_NAME_MAX = 63;
inline constexpr std::size_t PATCH_NAME_SIZE = 33;   // at most 31 characters
inline constexpr std::size_t PATCH_NAME_MAX = 31;
inline constexpr std::uint32_t DEVICE_NO_BANK = 16384;
inline constexpr std::uint32_t MAX_DEVICES = 10000;
inline constexpr std::uint32_t MAX_DEVICE_PATCHES = 20000;
inline constexpr std::uint32_t MAX_DEVICE_KITS = 10000;

struct DEVICE_PATCH {
    char name[PATCH_NAME_SIZE];
    std::uint32_t bank;  // 0-16384; 16384 = no bank
    std::uint8_t program;  // 0-128
    std::int8_t velocity_offset;
    std::int8_t transpose;
};

struct DRUM_KIT {
    char name[PATCH_NAME_SIZE];
    std::uint32_t bank;
    std::uint8_t program;
    char note_names[128][PATCH_NAME_SIZE];  // per note number; empty = unnamed
    std::int8_t velocity_offsets[128];
};

struct MIDI_DEVICE {
    std::uint8_t kind = DEVICE_INACTIVE;
    std::uint8_t bank_select_method = BANK_SELECT_NORMAL;
    char name[DEVICE_NAME_SIZE] = {};
    std::vector<DEVICE_PATCH> patches;  // instrument device
    std::vector<DRUM_KIT> kits;         // drum device

    std::uint32_t item_count() const {
        return static_cast<std::uint32_t>(kind == DEVICE_DRUM ? kits.size() : patches.size());
    }
    std::string_view name_view() const;
};

// The table. Change it only through the functions below, so that every index that
// the port/channel map holds stays within it.
extern std::vector<MIDI_DEVICE> g_devices;

// Reads like the count variable it stands for: g_device_count == 0, i < g_device_count.
struct DeviceCount {
    operator std::uint32_t() const { return static_cast<std::uint32_t>(g_devices.size()); }
};
inline constexpr DeviceCount g_device_count{};

void free_device_tables();
bool grow_device_table();  // appends a zeroed DEVICE_INACTIVE record; false at the limit
// Appends a whole device; false at the limit.
bool append_device(MIDI_DEVICE device);
// Removes a device and closes up the table; the caller validates the port/channel map.
void remove_device(std::uint32_t index);

bool parse_device_header(MIDI_DEVICE& out, std::string_view line, bool refuse_duplicates);
bool find_device_index(std::string_view name, std::uint16_t* out_index = nullptr);
bool device_has_data(std::string_view name);

bool parse_patch_line(DEVICE_PATCH& out, std::string_view line);
bool grow_device_patches(MIDI_DEVICE& device);
bool parse_kit_line(DRUM_KIT& out, std::string_view line);
bool grow_device_kits(MIDI_DEVICE& device);
bool parse_note_line(std::string_view line, std::string& out_name, std::uint8_t& out_note,
                     std::int8_t& out_velocity_offset);

bool find_device_patch_by_name(const MIDI_DEVICE& device, std::string_view name, std::uint32_t& out_index);
bool find_device_patch_index(const MIDI_DEVICE& device, std::uint32_t bank, std::uint32_t program,
                             std::uint32_t& out_index);
bool device_bank_matches(const MIDI_DEVICE& device, std::uint32_t bank, std::uint32_t item_bank);
void free_device_patches(MIDI_DEVICE& device);

// The data lines of a device as its section holds them (patch, or kit and note lines).
std::string format_device_data_lines(const MIDI_DEVICE& device);
std::string format_device_header_line(const MIDI_DEVICE& device);
