/*
 * Moves port names between the settings lists, the engine's port block and plain vectors, and
 * drives the engine's opening and closing around them. Names normally go from the settings into
 * the block, and the opening comes after that. The block is reached through one accessor that
 * gives null while the sequencer library is not loaded, so its users test for null before touching
 * a slot. The one piece of state kept here is the line that explains a silent output, set by an
 * opening and handed out once.
 */
#include "core/midi/midi_port_setup.h"

#include "core/base/app_services.h"
#include "core/base/settings_values.h"
#include "core/base/text_encoding.h"
#include "core/midi/midi_port_choice.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_synth.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using NameSlots = char[VLSEQ_PORT_SLOTS][VLSEQ_PORT_NAME_SIZE];
using SettingFn = std::string* (*)(int);

MIDI_PORT_BLOCK* port_block() { return sequencer_dll_loaded() ? seq32_get_midi_port_ptr() : nullptr; }

// Returns the array itself by reference, so sizeof on the result still covers all slots.
NameSlots& slots_of(MIDI_PORT_BLOCK& block, bool output) { return output ? block.output_names : block.input_names; }
SettingFn setting_of(bool output) { return output ? &midi_output_port_setting : &midi_input_port_setting; }

// The whole slot is zeroed first, so no tail of a longer old name remains, and the limit of one
// byte less than the slot leaves room for the terminating zero.
void store_name(char* slot, const std::string& name) {
    const std::string cut = cut_utf8(name, VLSEQ_PORT_NAME_SIZE - 1);
    std::memset(slot, 0, VLSEQ_PORT_NAME_SIZE);
    std::memcpy(slot, cut.data(), cut.size());
}

// The length is bounded by the slot size, so a slot without a terminator is not read past its end.
std::string slot_text(const char* slot) { return std::string(slot, strnlen(slot, VLSEQ_PORT_NAME_SIZE)); }

// Slots after the first empty setting are left as they are, so the caller must zero the array
// beforehand.
void copy_setting_list(NameSlots& slots, SettingFn setting) {
    for (int i = 0; i < MIDI_PORT_LIST_SIZE; ++i) {
        const std::string& name = *setting(i);
        if (name.empty()) break;
        store_name(slots[i], name);
    }
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A device whose name cannot be read is left out.
std::vector<std::string> device_names(int (*count)(), bool (*name_of)(int, std::string*)) {
    // Skipped devices close up the list, so a position here need not be the device id: if id 1 of
    // three cannot be read, id 2 lands at position 1.
    std::vector<std::string> names;
    const int n = count();
    for (int id = 0; id < n; ++id)
        if (std::string name; name_of(id, &name)) names.push_back(name);
    return names;
}

// Cleared by a reset and at the start of each opening, so a note never outlives the ports it
// describes.
std::string g_first_play_note;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The platform's notes of an opening in the user's words.
void tell_open_notes(const plat::MidiOpenNotes& notes, PORT_OPEN_RESULT& result) {
    if (!notes.missing_soundfont.empty()) {
        result.notes += "The SoundFont " + quoted(notes.missing_soundfont) + " chosen in Preferences does not exist; ";
        result.notes += notes.used_soundfont.empty()
                            ? "no other SoundFont was found either.\n\n"
                            : std::string(plat::SYNTH_PORT_NAME) + " uses " + quoted(notes.used_soundfont) + " instead.\n\n";
    }
    if (!notes.mapper_device.empty() && is_stand_in_port(notes.mapper_device)) {
        const std::string mapper = std::string("No sound: ") + quoted(MIDI_MAPPER) + " plays to " + quoted(notes.mapper_device);
        const std::string cause = std::string(plat::SYNTH_PORT_NAME) + " cannot open" +
                                  (notes.mapper_synth_reason.empty() ? "" : " (" + notes.mapper_synth_reason + ")");
        result.notes += mapper + ", which makes no sound, because " + cause +
                        ". Choose another output port in Settings > MIDI Devices.\n\n";
        // One line for the status bar.
        result.silence = mapper + ": " + cause + "; see Settings > MIDI Devices";
    }
}

}  // namespace

void copy_port_names_to_port_block() {
    MIDI_PORT_BLOCK* block = port_block();
    if (!block) return;
    std::memset(block->input_names, 0, sizeof block->input_names);
    std::memset(block->output_names, 0, sizeof block->output_names);
    copy_setting_list(block->input_names, setting_of(false));
    copy_setting_list(block->output_names, setting_of(true));
}

void copy_port_names_from_port_block() {
    MIDI_PORT_BLOCK* block = port_block();
    if (!block) return;
    // All list positions are written, without stopping at an empty slot: after a list shrinks from
    // three names to one, the two old settings must become empty too.
    for (const bool output : {false, true})
        for (int i = 0; i < MIDI_PORT_LIST_SIZE; ++i) *setting_of(output)(i) = slot_text(slots_of(*block, output)[i]);
    app_save_settings();
}

void reset_port_block() {
    // Comes before the test for the block, so the note goes even when no engine is loaded.
    g_first_play_note.clear();
    if (!port_block()) return;
    // The engine's own close empties the opened flags, handles and the open-output count,
    // and stops its timer using them first.
    seq32_close_midi_input_ports();
    seq32_close_midi_output_ports();
    // The block is asked for and tested again after the closing calls, and only then are the names
    // wiped. They must stay until the ports are closed.
    MIDI_PORT_BLOCK* block = port_block();
    if (!block) return;
    std::memset(block->input_names, 0, sizeof block->input_names);
    std::memset(block->output_names, 0, sizeof block->output_names);
    block->reserved = 0;
}

std::vector<std::string> port_block_names(bool output) {
    std::vector<std::string> names;
    MIDI_PORT_BLOCK* block = port_block();
    if (!block) return names;
    for (const auto& slot : slots_of(*block, output)) {
        // A gap ends the list: names in slots 0 and 2 with slot 1 empty give one name.
        if (slot[0] == '\0') break;
        names.push_back(slot_text(slot));
    }
    return names;
}

bool set_port_block_names(bool output, const std::vector<std::string>& names) {
    MIDI_PORT_BLOCK* block = port_block();
    if (!block) return false;
    NameSlots& slots = slots_of(*block, output);
    std::memset(slots, 0, sizeof slots);
    const std::size_t n = std::min<std::size_t>(names.size(), MIDI_PORT_LIST_SIZE);
    for (std::size_t i = 0; i < n; ++i) store_name(slots[i], names[i]);
    // With 33 names the result is false, yet the first 32 are already stored.
    return names.size() <= MIDI_PORT_LIST_SIZE;
}

void configure_builtin_synth() {
    plat::SynthOptions options;
    options.soundfont = g_settings_values.synth_soundfont;
    options.audio_driver = g_settings_values.synth_audio_driver;
    options.file_name = g_settings_values.synth_audio_file;
    plat::synth_configure(options);
}

bool choose_builtin_synth_output() {
    MIDI_PORT_BLOCK* block = port_block();
    // Only the first output slot is looked at, since an empty first slot means an empty list.
    if (!block || block->output_names[0][0] != '\0' || !plat::synth_port_offered()) return false;
    store_name(block->output_names[0], MIDI_MAPPER);
    // The input list must not stay empty, or the lists would still count as not chosen; an input
    // picked earlier is kept.
    if (block->input_names[0][0] == '\0') store_name(block->input_names[0], ALLOW_NO_INPUT);
    return true;
}

bool port_lists_chosen() {
    const MIDI_PORT_BLOCK* block = port_block();
    return block && block->input_names[0][0] != '\0' && block->output_names[0][0] != '\0';
}

PORT_OPEN_RESULT open_port_block() {
    PORT_OPEN_RESULT result;
    g_first_play_note.clear();
    MIDI_PORT_BLOCK* block = port_block();
    if (!block) {
        result.failed = true;
        return result;
    }
    // This field serves as the open-failed flag: cleared here, set to 1 by either direction
    // failing, and left in the block after the return.
    block->reserved = 0;
    // Must precede the output opening, which may start the synthesizer with these settings.
    configure_builtin_synth();
    // The result is dropped on purpose: notes left from earlier must not be reported as belonging
    // to this opening.
    plat::midi_take_open_notes();
    char* buffer = seq32_alloc_error_buffer(MIDI_ERROR_BUFFER_SIZE);
    // An empty string to start with, so that an opening without errors reads back as no text.
    if (buffer) buffer[0] = '\0';
    if (!seq32_open_midi_input_ports()) block->reserved = 1;
    // Runs even when the inputs failed, so a missing keyboard does not keep the song from
    // sounding.
    if (!seq32_open_midi_output_ports()) block->reserved = 1;
    result.failed = block->reserved != 0;
    result.have_error_buffer = buffer != nullptr;
    // Copied out before the buffer is freed below; the length is bounded by the buffer size.
    if (buffer) result.errors.assign(buffer, strnlen(buffer, MIDI_ERROR_BUFFER_SIZE));
    seq32_free_error_buffer();
    tell_open_notes(plat::midi_take_open_notes(), result);
    g_first_play_note = result.silence;
    return result;
}

// Returns the note and empties it in one step, so a second call gives an empty string.
std::string take_first_play_note() { return std::exchange(g_first_play_note, {}); }

std::uint8_t wrap_output_port(std::uint8_t port) {
    const MIDI_PORT_BLOCK* block = port_block();
    const unsigned outputs = block ? block->open_output_count : 0u;
    // With 3 open outputs, stored port 5 becomes 2. The test for zero also prevents a division by
    // zero.
    return outputs ? static_cast<std::uint8_t>(port % outputs) : 0;
}

std::vector<std::string> open_output_names() {
    std::vector<std::string> names;
    const MIDI_PORT_BLOCK* block = port_block();
    if (!block) return names;
    // Bounded by the slot count as well as by the engine's own count.
    for (uint16_t port = 0; port < block->open_output_count && port < VLSEQ_PORT_SLOTS; ++port) {
        const char* name = seq32_get_open_output_name(port);
        names.emplace_back(name, strnlen(name, VLSEQ_PORT_NAME_SIZE));
    }
    return names;
}

std::vector<std::string> midi_input_device_names() { return device_names(&plat::midi_in_count, &plat::midi_in_name); }

std::vector<std::string> midi_output_device_names() {
    return device_names(&plat::midi_out_count, &plat::midi_out_name);
}

bool midi_mapper_present() { return plat::midi_out_count() > 0; }

// Saved B, X and devices A, B with a mapper give B, "MIDI Mapper", A: X is absent now and drops
// out. Duplicates are listed once, at their first place.
std::vector<std::string> build_output_port_list(const std::vector<std::string>& saved,
                                                const std::vector<std::string>& devices, bool mapper) {
    std::vector<std::string> list;
    for (const std::string& name : saved) {
        const bool present = name == MIDI_MAPPER ? mapper : contains(devices, name);
        if (present && !contains(list, name)) list.push_back(name);
    }
    if (mapper && !contains(saved, MIDI_MAPPER)) list.push_back(MIDI_MAPPER);
    for (const std::string& device : devices)
        if (!contains(saved, device) && !contains(list, device)) list.push_back(device);
    return list;
}
