#pragma once
// The built-in General MIDI synthesizer: a SoundFont synthesizer (libfluidsynth) that
// stands in for the system's own MIDI synthesizer. It is one more MIDI output port,
// SYNTH_PORT_NAME, listed after the back end's outputs; "MIDI Mapper" opens it when it
// can be opened. $VORBEL_SYNTH=off leaves it out of the port list.
#include "core/platform/platform_api.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

inline constexpr const char* SYNTH_PORT_NAME = "Built-in Synthesizer";

// Audio drivers tried in this order when none is forced. "file" (never tried on its
// own) writes the audio to SynthOptions::file_name instead of a device.
inline constexpr const char* SYNTH_AUDIO_DRIVERS[] = {"pipewire", "pulseaudio", "alsa", "jack"};

// The distribution's General MIDI SoundFonts, in the order they are looked for.
VPLAT_API std::vector<std::string> synth_default_soundfonts();

struct SynthOptions {
    std::string soundfont;      // the user's SoundFont; empty for none
    std::vector<std::string> fallbacks = synth_default_soundfonts();
    std::string audio_driver;   // empty: the first of SYNTH_AUDIO_DRIVERS that opens
    std::string file_name;      // the "file" driver's output (WAV)
};

// Whether the port is in the output list ($VORBEL_SYNTH=off leaves it out).
VPLAT_API bool synth_port_offered();

// Taken by the next opening of the port; an open port keeps what it opened with.
VPLAT_API void synth_configure(const SynthOptions& options);
VPLAT_API SynthOptions synth_options();

// The SoundFont the port would load: the user's file when it exists, else the first
// fallback that exists; empty when none does.
VPLAT_API std::string synth_find_soundfont(const SynthOptions& options);

// Why the last midi_out_open on this thread failed, in a few words ("no SoundFont
// found", "no audio device: ..."); empty when the back end gave no reason.
VPLAT_API std::string midi_out_failure_reason();

// What port openings did in place of what was asked, for the host to tell the user:
// "MIDI Mapper" opened another output because the synthesizer did not open, or the
// synthesizer loads another SoundFont than the chosen one.
struct MidiOpenNotes {
    std::string mapper_device;        // the output "MIDI Mapper" opened instead of the synthesizer
    std::string mapper_synth_reason;  // why the synthesizer did not open then
    std::string missing_soundfont;    // the chosen SoundFont, which does not exist
    std::string used_soundfont;       // what the synthesizer loads instead; empty when none was found
};
// The notes of the openings on this thread since the last call; they are forgotten then.
VPLAT_API MidiOpenNotes midi_take_open_notes();
// Why the last opening of the synthesizer failed; empty when it opened (or was never tried).
VPLAT_API std::string synth_last_failure();

// An opening returns before its SoundFont is loaded (a large one takes seconds, which a
// window cannot wait for): the load, and the file driver's start, run on a thread of
// their own. Whether one is under way; what needs the sound waits for it.
VPLAT_API bool synth_loading();
VPLAT_API void synth_wait_loaded();
// Why the last load behind an opening failed, once; empty when none failed since.
VPLAT_API std::string synth_take_load_failure();
// For tests: while held, a load waits before it starts.
VPLAT_API void synth_hold_loads(bool hold);
// The time the first frame of the "file" driver's latest file stands for (CLOCK_MONOTONIC
// ns; the end of its SoundFont's load): a message due at t lies (t - this) * rate frames in.
// 0 before a file has started.
VPLAT_API int64_t synth_file_start_ns();

// The synthesizer without an audio device: messages go in stamped with a monotonic
// time, audio comes out of render() (for a device: the audio thread of the port calls it
// once per period; tests and benchmarks call it themselves) or render_until() (for a file).
class VPLAT_API SoftSynth {
public:
    // make() and load() at once; nullptr with *error set when the load fails.
    static std::unique_ptr<SoftSynth> create(const std::string& soundfont, double sample_rate, std::string* error);
    // Takes messages at once and renders silence until load() has succeeded, which may
    // run on another thread meanwhile (a large SoundFont takes seconds).
    static std::unique_ptr<SoftSynth> make(double sample_rate);
    bool load(const std::string& soundfont, std::string* error);
    bool loaded() const;
    // Why the file cannot be a SoundFont to load ("damaged SoundFont <path>: file is
    // cut off"), from its structure (the sample data is not read); empty when it is sound.
    static std::string soundfont_fault(const std::string& soundfont);
    ~SoftSynth();
    SoftSynth(const SoftSynth&) = delete;
    SoftSynth& operator=(const SoftSynth&) = delete;

    // Queues one message (short, or system exclusive up to MAX_MESSAGE bytes) sent at
    // stamp_ns. One sender at a time; never blocks. False when the queue is full or
    // the message is not one the synthesizer takes.
    static constexpr size_t MAX_MESSAGE = 128;
    bool post(const uint8_t* data, size_t len, int64_t stamp_ns);

    // Renders one period of frames, overwriting left and right. now_ns is when the
    // period is asked for; the period plays what was sent during the period before
    // it, each message at the sample of its stamp, so that the latency is one period
    // and steady whatever the jitter of the caller.
    void render(float* left, float* right, int frames, int64_t now_ns);

    // As render(), with the rendering itself left to chunk(count): called for runs
    // of frames between the synthesizer's 64-frame blocks, in order.
    template <class Chunk>
    void render_period(int frames, int64_t now_ns, Chunk&& chunk) {
        begin_period(frames, now_ns);
        for (int done = 0; done < frames;) {
            const int count = next_chunk(frames - done);
            chunk(done, count);
            done += count;
            m_rendered += count;
        }
    }

    // A file's rendering, which follows the messages' stamps rather than the clock: its
    // frame 0 lies at start_ns, and each message goes in at the block nearest the frame of
    // its stamp, in the order of the stamps, whatever order they were posted in.
    static constexpr int BLOCK_FRAMES = 64;   // libfluidsynth renders in blocks of this many
    void start_timeline(int64_t start_ns);
    // Renders, one BLOCK_FRAMES block per call of block(), every block that no message
    // stamped at or after until_ns can fall into: the caller knows that every message
    // stamped before it has been posted.
    template <class Block>
    void render_until(int64_t until_ns, Block&& block) {
        while (take_block(until_ns)) {
            block();
            m_rendered += BLOCK_FRAMES;
        }
    }

    double sample_rate() const;
    int64_t frames_rendered() const { return m_rendered; }
    // The libfluidsynth objects, for the port's audio driver.
    void* synth_handle() const;
    void* settings_handle() const;
    // Drops what is queued and returns every channel to its power-on state.
    void reset();

private:
    SoftSynth();
    void begin_period(int frames, int64_t now_ns);
    int next_chunk(int left);
    void apply_due(int64_t before_frame);
    bool take_block(int64_t until_ns);
    void apply(const uint8_t* data, size_t len);

    struct Impl;
    std::unique_ptr<Impl> m;
    int64_t m_rendered = 0;   // frames rendered since creation
};

}  // namespace plat
