// Opening and closing the MIDI ports named in the port block; panic and controller reset.
#include "core/Sequencer32/engine_data.h"
#include "core/platform/platform_synth.h"

#include <cstdio>
#include <string>

namespace vlseq {

namespace {

// Opens the devices named in the port block into consecutive slots and closes them again, always
// closing the old set before a new one. Outputs are shared with the timer, so g.outputs_ready is
// withdrawn before their handles go and set again only when the new slots are complete. Handles
// that refuse to close move to separate lists and are tried again at the next close. Both opening
// calls also renew the masks that keep MIDI thru from echoing.
constexpr const char* MAPPER_NAME = "MIDI Mapper";
// As the first input name this asks for no input at all, which counts as success.
constexpr const char* NO_INPUT_NAME = "Allow No Input";

// The same result can mean different codes by direction: a missing map is 1003004 for an output
// but the general 1003003 for an input. Unknown results also give 1003003.
uint32_t engine_error_code(int result, bool output) {
    switch (result) {
    case plat::MIDI_BAD_DEVICE_ID: return 1003000;
    case plat::MIDI_ALLOCATED: return 1003001;
    case plat::MIDI_NO_MEMORY: return 1003002;
    case plat::MIDI_NO_MAP: return output ? 1003004 : 1003003;
    case plat::MIDI_NO_DEVICE: return output ? 1003005 : 1003003;
    default: return 1003003;
    }
}

// What an opening's code means, in words; empty where "cannot be opened" says it all.
const char* open_failure_words(uint32_t code) {
    switch (code) {
    case 1003000: return "it is no longer there";
    case 1003001: return "it is already in use";
    case 1003002: return "too many ports are open";
    case 1003004: return "there is no port for it to play to";
    case 1003005: return "no such device is installed";
    default: return "";
    }
}

// Adds to what the host's buffer already holds, so one opening can report several ports. Without a
// buffer the text is dropped.
void append_error(const std::string& text) {
    if (!g.error_buffer || g.error_buffer_size == 0) return;
    // The search stops one short of the size, so room for the terminator remains: in a full buffer
    // of 256 bytes, used is 255 and snprintf writes just the zero.
    const size_t used = strnlen(g.error_buffer, g.error_buffer_size - 1u);
    std::snprintf(g.error_buffer + used, g.error_buffer_size - used, "%s", text.c_str());
}

// A name may fill its array without a terminator, hence the bounded length.
std::string slot_name(const char (&name)[VLSEQ_PORT_NAME_SIZE]) { return std::string(name, strnlen(name, sizeof name)); }

// Clearing first removes the rest of a longer old name, and the copy stops one byte short, so the
// result is terminated.
void store_name(char (&target)[VLSEQ_PORT_NAME_SIZE], const std::string& name) {
    std::memset(target, 0, sizeof target);
    std::memcpy(target, name.data(), std::min(name.size(), sizeof target - 1));
}

// The slot is a plain field of the port block; the atomic_ref gives this store release order for a
// reader on another thread.
void set_handle(plat::MidiHandle* slot, plat::MidiHandle h) {
    std::atomic_ref<plat::MidiHandle>(*slot).store(h, std::memory_order_release);
}

void keep_unclosed(plat::MidiHandle (&list)[VLSEQ_PORT_SLOTS], plat::MidiHandle h) {
    for (plat::MidiHandle& s : list)
        if (!s) {
            s = h;
            return;
        }
}

// The name must match exactly, and among devices of the same name the lowest id wins. A device
// whose name cannot be read is passed over; -2 means none was found.
int find_device(const std::string& name, bool output) {
    const int n = output ? plat::midi_out_count() : plat::midi_in_count();
    for (int id = 0; id < n; ++id) {
        std::string product;
        if (!(output ? plat::midi_out_name(id, &product) : plat::midi_in_name(id, &product))) continue;
        if (product == name) return id;
    }
    return -2;
}

uint32_t open_midi_output_device(int id, int slot) {
    plat::MidiHandle h = 0;
    const int result = plat::midi_out_open(&h, id);
    if (result != plat::MIDI_OK) return engine_error_code(result, true);
    set_handle(&g.ports.output_handles[slot], h);
    // A failed reset only warns: the device is open and keeps its slot.
    if (plat::midi_out_reset(h) != plat::MIDI_OK)
        plat::message_box(CAPTION, "Unable to reset MIDI output device after opening.", plat::BOX_WARNING);
    g.ports.output_opened[slot] = 1;
    return 0;
}

uint32_t open_midi_input_device(int id, int slot) {
    plat::MidiHandle h = 0;
    const int result = plat::midi_in_open(&h, id, midi_in_proc, nullptr);
    if (result != plat::MIDI_OK) return engine_error_code(result, false);
    // A failed start only warns too, so the input still takes its slot and is closed with the
    // others.
    if (plat::midi_in_start(h) != plat::MIDI_OK)
        plat::message_box(CAPTION, "Unable to start MIDI input.", plat::BOX_WARNING);
    g.ports.input_handles[slot] = h;
    g.ports.input_opened[slot] = 1;
    return 0;
}

// Ready means at least one output, with every slot below the count opened; the timer does nothing
// but drop requests until then.
void update_outputs_ready() {
    const uint16_t n = g.ports.open_output_count;
    bool ready = n > 0;
    for (uint16_t i = 0; i < n && ready; ++i) ready = g.ports.output_opened[i] != 0;
    g.outputs_ready.store(ready && n ? 1 : 0);
}

// Walks a name list, opening each into the next packed slot. Returns whether all opened.
template <class OpenFn>
bool open_named(char (&names)[VLSEQ_PORT_SLOTS][VLSEQ_PORT_NAME_SIZE], bool output, OpenFn open_device,
                char (&slot_names)[VLSEQ_PORT_SLOTS][VLSEQ_PORT_NAME_SIZE], int* opened) {
    bool all = true;
    int slot = 0;
    for (int i = 0; i < VLSEQ_PORT_SLOTS; ++i) {
        const std::string name = slot_name(names[i]);
        // The first empty name ends the list, so names after a gap are not opened.
        if (name.empty()) break;
        int id;
        std::string product = name;
        if (output && name == MAPPER_NAME) {
            // The mapper has a fixed id and is not searched for among the device names.
            id = plat::MIDI_MAPPER_ID;
        } else {
            id = find_device(name, output);
            if (id == -2) {
                append_error(std::string(output ? "MIDI Output Device: " : "MIDI Input Device: ") + name +
                             "  - not found.\r\n\r\n");
                all = false;
                // The slot does not advance after a failure. With A, B and C named and B missing,
                // A takes slot 0, C takes slot 1, and the result is false with two opened.
                continue;
            }
        }
        const uint32_t err = open_device(id, slot);
        if (err) {
            // The platform may know better why (no SoundFont, no audio device).
            std::string reason = output ? plat::midi_out_failure_reason() : std::string();
            if (reason.empty()) reason = open_failure_words(err);
            append_error("\"" + product + "\" cannot be opened" + (reason.empty() ? "" : ": " + reason) + ".\r\n\r\n");
            all = false;
            continue;
        }
        // The slot's name stays with its handle, whatever failed before it.
        store_name(slot_names[slot], product);
        ++slot;
    }
    *opened = slot;
    return all;
}

}  // namespace

// Builds a bit mask for each input: hearing outputs 0 and 2 gives binary 101, or 5. Thru skips an
// output whose bit is set. The masks depend on both sides, so they are renewed after outputs as
// well as inputs are opened.
void update_thru_loops() {
    const uint16_t outputs = open_output_count();
    for (int in = 0; in < VLSEQ_PORT_SLOTS; ++in) {
        uint32_t hears = 0;
        const plat::MidiHandle h = g.ports.input_handles[in];
        if (g.ports.input_opened[in] && h)
            for (uint16_t out = 0; out < outputs; ++out)
                if (plat::midi_in_hears_out(h, output_direct(out))) hears |= 1u << out;
        g.input_hears[in].store(hears);
    }
}

}  // namespace vlseq

using namespace vlseq;

VLSEQ_API void vl16_close_midi_output_ports() {
    // The timer stops using the handles before any of them goes away.
    g.outputs_ready.store(0);
    // A tick may have passed its check before the flag fell; later ones turn back at it. Closing
    // without this wait could take a handle from under that tick.
    wait_for_timer_idle();
    drop_one_shots();   // their port numbers were reduced for these outputs
    std::atomic_ref<uint16_t>(g.ports.open_output_count).store(0, std::memory_order_release);
    // The reset below silences a sounding click; its note-off has nowhere to go any more.
    g.accent_click_pending.store(false);
    g.normal_click_pending.store(false);
    for (auto& down : g.sustain_down) down.store(0);   // the reset lets every pedal up
    for (auto& played : g.notes_sent) played.store(0);  // and ends every note
    bool failed = false;
    for (int i = 0; i < VLSEQ_PORT_SLOTS; ++i) {
        const plat::MidiHandle h = g.ports.output_handles[i];
        if (g.ports.output_opened[i] && h) {
            plat::midi_out_reset(h);   // a failed reset does not keep the device open
            if (plat::midi_out_close(h) != plat::MIDI_OK) {
                failed = true;
                // The handle is remembered here because the slot below is cleared whether or not
                // the close succeeded.
                keep_unclosed(g.unclosed_outputs, h);
            }
        }
        g.ports.output_opened[i] = 0;
        set_handle(&g.ports.output_handles[i], 0);
        std::memset(g.output_slot_names[i], 0, VLSEQ_PORT_NAME_SIZE);
    }
    // This covers handles left from earlier calls and those that failed just above, which get a
    // second try at once.
    for (plat::MidiHandle& h : g.unclosed_outputs) {
        if (!h) continue;
        const plat::MidiHandle previous = h;
        // The place is freed first and filled again only if the close fails once more.
        h = 0;
        if (plat::midi_out_close(previous) != plat::MIDI_OK && previous) {
            failed = true;
            h = previous;
        }
    }
    if (failed) plat::message_box(CAPTION, "Unable to close MIDI output devices.", plat::BOX_WARNING);
}

VLSEQ_API uint16_t vl16_open_midi_output_ports() {
    vl16_close_midi_output_ports();
    int opened = 0;
    const bool all = open_named(g.ports.output_names, true, open_midi_output_device, g.output_slot_names, &opened);
    // The count is published after the slots are filled, and before update_thru_loops, which reads
    // it. The ready flag comes last and lets the timer in.
    std::atomic_ref<uint16_t>(g.ports.open_output_count).store(uint16_t(opened), std::memory_order_release);
    update_thru_loops();
    update_outputs_ready();
    // Zero means that at least one name failed; the outputs that did open stay in use.
    return all ? 1 : 0;
}

// Open outputs are packed: output port n is the n-th opened slot, whatever the host
// asked for, so only these names tell which device a port number reaches.
VLSEQ_API const char* vl16_get_open_output_name(uint16_t index) {
    if (index >= std::atomic_ref<uint16_t>(g.ports.open_output_count).load(std::memory_order_acquire)) return "";
    // The pointer leads into the engine's own table, whose text changes when outputs are closed or
    // opened, so copy it to keep it.
    return g.output_slot_names[index];
}

VLSEQ_API void vl16_close_midi_input_ports() {
    bool failed = false;
    for (int i = 0; i < VLSEQ_PORT_SLOTS; ++i) {
        const plat::MidiHandle h = g.ports.input_handles[i];
        if (g.ports.input_opened[i] && h) {
            plat::midi_in_reset(h);
            if (plat::midi_in_close(h) != plat::MIDI_OK) {
                failed = true;
                keep_unclosed(g.unclosed_inputs, h);
            }
        }
        g.ports.input_opened[i] = 0;
        g.ports.input_handles[i] = 0;
        std::memset(g.input_slot_names[i], 0, VLSEQ_PORT_NAME_SIZE);
    }
    for (plat::MidiHandle& h : g.unclosed_inputs) {
        if (!h) continue;
        const plat::MidiHandle previous = h;
        h = 0;
        if (plat::midi_in_close(previous) != plat::MIDI_OK) {
            failed = true;
            h = previous;
        }
    }
    if (failed) plat::message_box(CAPTION, "Unable to close MIDI input device.", plat::BOX_WARNING);
}

VLSEQ_API uint16_t vl16_open_midi_input_ports() {
    vl16_close_midi_input_ports();
    // Tested after the close, so choosing no input also shuts the inputs that were open.
    if (slot_name(g.ports.input_names[0]) == NO_INPUT_NAME) return 1;
    int opened = 0;
    const bool all = open_named(g.ports.input_names, false, open_midi_input_device, g.input_slot_names, &opened);
    update_thru_loops();
    return all ? 1 : 0;
}

VLSEQ_API void vl16_reset_controllers() {
    // The settings are read once, so every channel of every port gets the same reset even if the
    // host changes them meanwhile.
    ISR_SETTINGS s{};
    s.reset_centers_bender = isr_setting(&ISR_SETTINGS::reset_centers_bender);
    s.reset_zeroes_mod_wheel = isr_setting(&ISR_SETTINGS::reset_zeroes_mod_wheel);
    s.reset_sends_reset_all_controllers = isr_setting(&ISR_SETTINGS::reset_sends_reset_all_controllers);
    s.reset_sets_bender_range = isr_setting(&ISR_SETTINGS::reset_sets_bender_range);
    s.reset_bender_range = isr_setting(&ISR_SETTINGS::reset_bender_range);
    for (int slot = 0; slot < VLSEQ_PORT_SLOTS; ++slot) {
        if (!g.ports.output_opened[slot]) continue;
        const plat::MidiHandle h = g.ports.output_handles[slot];
        for (uint8_t ch = 0; ch < 16; ++ch) {
            const uint8_t cc = uint8_t(0xB0 | ch);
            // Data bytes 0 and 64 make 64 * 128 = 8192, the centre of the 14-bit range.
            if (s.reset_centers_bender) send_short(h, pack(uint8_t(0xE0 | ch), 0, 64));
            if (s.reset_zeroes_mod_wheel) send_short(h, pack(cc, 1, 0));
            if (s.reset_sends_reset_all_controllers) send_short(h, pack(cc, 121, 0));
            // Controllers 101 and 100 at zero select the bend range, and controller 6 then sets
            // it, so the order matters. This follows controller 121, which can clear such a
            // selection.
            if (s.reset_sets_bender_range) {
                send_short(h, pack(cc, 101, 0));
                send_short(h, pack(cc, 100, 0));
                send_short(h, pack(cc, 6, s.reset_bender_range));
            }
        }
    }
}

VLSEQ_API void vl16_panic() {
    // Playback stops first, so that the song does not start new notes behind the all-notes-off
    // messages.
    vl16_stop_playback();
    for (int slot = 0; slot < VLSEQ_PORT_SLOTS; ++slot) {
        if (!g.ports.output_opened[slot]) continue;
        const plat::MidiHandle h = g.ports.output_handles[slot];
        for (uint8_t ch = 0; ch < 16; ++ch) send_short(h, pack(uint8_t(0xB0 | ch), 123, 0));
    }
    // What follows the note-offs depends on the host's reset settings; with all of them off,
    // nothing more is sent.
    vl16_reset_controllers();
}
