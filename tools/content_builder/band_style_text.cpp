/*
 * Turns a text description of a band style into musicians, grooves, transitions and compiled riffs
 * inside a CSong, or reworks an existing band style in place into its ending. Directive lines move
 * a current position (band, musician, groove or transition, riff), and the lines between them are
 * collected as the grid of the open riff. That riff is read, swung if asked, and compiled when the
 * next directive or the end of the text arrives. Links between musicians are set last, when all of
 * them exist. The closing functions supply the swing timing and the GUIDs derived from names.
 */
#include "band_style_text.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/midi/style_patch_lookups.h"
#include "musician_fields.h"
#include "core/song/CSong.h"
#include "core/styles/CRiffCompiler.h"
#include "core/styles/style_item_defaults.h"

#include <algorithm>
#include <cstring>

namespace content {

namespace {

struct NAME_VALUE {
    const char* name;
    int value;
};

const NAME_VALUE musician_types[] = {
    {"drummer", MUSICIAN_DRUMMER}, {"percussionist", MUSICIAN_PERCUSSIONIST}, {"bass", MUSICIAN_BASS},
    {"rhythm1", MUSICIAN_RHYTHM_1}, {"rhythm2", MUSICIAN_RHYTHM_2},           {"rhythm3", MUSICIAN_RHYTHM_3},
    {"rhythm4", MUSICIAN_RHYTHM_4}, {"melody", MUSICIAN_MELODY},
};

const NAME_VALUE composer_types[] = {
    {"drums", COMPOSER_DRUMS},   {"bass", COMPOSER_BASS},       {"rhythm", COMPOSER_RHYTHM},
    {"melody", COMPOSER_MELODY}, {"harmony", COMPOSER_HARMONY}, {"drum-fill", COMPOSER_DRUM_FILL},
};

// General MIDI drum notes by the names the grids use.
const NAME_VALUE drum_pieces[] = {
    {"kick", 36},   {"kick2", 35},  {"stick", 37},   {"snare", 38},  {"clap", 39},    {"snare2", 40},
    {"floor", 41},  {"hat", 42},    {"floor2", 43},  {"pedal", 44},  {"lowtom", 45},  {"open", 46},
    {"midtom", 47}, {"himid", 48},  {"crash", 49},   {"hitom", 50},  {"ride", 51},    {"china", 52},
    {"bell", 53},   {"tamb", 54},   {"splash", 55},  {"cowbell", 56}, {"crash2", 57}, {"cabasa", 69},
    {"shaker", 70}, {"claves", 75}, {"block", 76},
};

// Exact, case-sensitive lookup. An unknown name ends in line.fail, which does not return, so there
// is no result value for "not found"; `what` only words the message.
template <std::size_t N>
int value_of(const NAME_VALUE (&table)[N], const std::string& name, const TEXT_LINE& line, const char* what) {
    for (const NAME_VALUE& e : table)
        if (name == e.name) return e.value;
    line.fail("unknown " + std::string(what) + " '" + name + "'");
}

// Velocities of the drum grid characters.
int drum_velocity(char c) {
    // 0 covers both the rest '.' and characters the grid does not know; read_drum_line tells them
    // apart.
    switch (c) {
        case 'X': return 118;
        case 'x': return 96;
        case 'o': return 72;
        case 'g': return 46;
        default: return 0;
    }
}

// Clocks of one step: "16" a sixteenth, "8t" a triplet eighth, "4." a dotted quarter.
uint32_t step_clocks(const std::string& text, const TEXT_LINE& line) {
    // A quarter is 120 clocks. Triplets put three steps in the time of two, so "8t" is 2 * 60 / 3
    // = 40, and a dot adds half, so "4." is 120 + 60 = 180.
    static const NAME_VALUE steps[] = {{"1", 480}, {"2", 240}, {"4", 120}, {"8", 60},  {"16", 30},
                                       {"32", 15}, {"4t", 80}, {"8t", 40}, {"16t", 20}, {"4.", 180}};
    return static_cast<uint32_t>(value_of(steps, text, line, "step"));
}

// Velocity is kept at 1 or more because MIDI reads a note-on with velocity 0 as a note-off, and at
// 127 or less because accents can push it higher. The length is capped to its 16-bit field. The
// note is only narrowed, so callers pass 0 to 127.
EVENT32 note_event(uint32_t clock, int note, int velocity, uint32_t dur) {
    EVENT32 e{};
    e.clocks = clock;
    e.status = EV_NOTE_ON;
    e.data1 = static_cast<uint8_t>(note);
    e.data2 = static_cast<uint8_t>(std::clamp(velocity, 1, 127));
    e.dur = static_cast<uint16_t>(std::min<uint32_t>(dur, 65535));
    return e;
}

// One riff being read: its options and grid lines until the next directive.
struct RIFF_TEXT {
    // The riff's own directive line, kept so that errors about the riff as a whole can point at
    // it.
    TEXT_LINE head;
    // Null means that no riff is open. Otherwise it points into the song's riff array and must be
    // used up before another riff is added there.
    RIFF* riff = nullptr;
    uint32_t step = 0;
    int velocity = 96;
    // Percent of the written length that a note sounds.
    int gate = 100;
    std::vector<TEXT_LINE> lines;
};

// Holds the reading position for one text; a new reader is made for each. m_base selects the mode:
// null for a new band style, set for an ending. The song, presets and options are held by
// reference and must outlive the reader.
class BandStyleReader {
public:
    BandStyleReader(CSong& song, const PRESETS& presets, const BUILD_OPTIONS& options)
        : m_song(song), m_presets(presets), m_options(options) {}

    // The last riff has no directive after it, so it is finished explicitly. Followers are
    // resolved last because a "follows" line may name a musician that comes further down.
    BAND_STYLE& read(const std::string& path) {
        for (const TEXT_LINE& line : read_text_lines(path)) take(line);
        finish_riff();
        if (!m_band) throw TextError(path + ": no band style");
        resolve_followers();
        return *m_band;
    }

    // The ending of `base`, made of it in place: `setups` are its musicians' compiler
    // setups by index (as BUILD_OPTIONS gives them).
    BAND_STYLE& read_ending(const std::string& path, BAND_STYLE& base, const std::vector<std::string>& setups) {
        // Set before the first line is taken, as take and start_band choose their rules by it.
        m_base = &base;
        // The setups are tied to names here because start_ending deletes drum fill musicians,
        // after which the indexes no longer fit: with musician 1 deleted, the former 2 becomes 1.
        for (std::size_t i = 0; i < setups.size() && i < base.musician_count(); ++i)
            if (!setups[i].empty())
                m_base_setups.emplace_back(base.musicians[i].name, &find_compiler_preset(m_presets.setups, setups[i], {}));
        for (const TEXT_LINE& line : read_text_lines(path)) take(line);
        finish_riff();
        if (!m_band) throw TextError(path + ": no ending");
        // start_ending has removed every groove, so a musician the text passes over would be left
        // with nothing to play. Harmony musicians are exempt; a transition alone does not count.
        for (const MUSICIAN_STYLE& m : m_band->musicians)
            if (m.composer_type != COMPOSER_HARMONY && m.groove_count() == 0)
                throw TextError(path + ": the musician '" + m.name + "' plays nothing in the ending");
        return *m_band;
    }

private:
    // These words end an open riff. A new directive needs an entry here as well as a branch in
    // take; without the entry it would be collected as a grid line of the riff before it.
    static bool is_directive(const std::string& key) {
        static const char* const keys[] = {"band",  "ending", "description", "tempo",  "meter",      "progression",
                                           "scales", "musician", "set",      "follows", "setup", "groove",
                                           "transition", "riff"};
        return std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; }) !=
               std::end(keys);
    }

    void take(const TEXT_LINE& line) {
        const std::string& key = line.words[0];
        if (!is_directive(key)) {
            if (!m_riff.riff) line.fail("unknown line '" + key + "' outside a riff");
            // Grid lines are only stored here. They are read in finish_riff, when the riff's
            // options are known and all its lines are present.
            m_riff.lines.push_back(line);
            return;
        }
        // Must run before the directive takes effect: finish_riff looks at the current musician
        // and groove, and the directive may change both or add a riff that moves the array.
        finish_riff();
        // The order of the branches matters: the band comes first, then the test that one exists,
        // then what needs only a band.
        if (key == (m_base ? "ending" : "band")) start_band(line);
        else if (!m_band) line.fail(m_base ? "'ending' must come first" : "'band' must come first");
        else if (m_base && (key == "tempo" || key == "meter" || key == "scales"))
            line.fail("an ending keeps the tempo, meter and scales of its band style");
        else if (key == "description") set_style_text(m_band->description, line.word(1).c_str());
        else if (key == "tempo") m_band->tempo = static_cast<uint16_t>(line.number_at(1, 20, 300));
        else if (key == "meter") set_meter(line);
        else if (key == "progression") m_band->progression = find_progression_preset(m_presets.progressions, line.word(1), line);
        else if (key == "scales") set_scale_options(line);
        else if (key == "musician") m_base ? take_musician(line) : start_musician(line);
        else if (!m_musician) line.fail("'" + key + "' outside a musician");
        else if (key == "set") set_musician_field(*m_musician, line);
        else if (key == "follows") m_followers.push_back({m_musician_index, line});
        else if (key == "setup") take_setup(line);
        else if (key == "groove" || key == "transition") start_vorbin(line, key == "transition");
        else if (key == "riff") start_riff(line);
        else line.fail("unknown line '" + key + "'");
    }

    void start_band(const TEXT_LINE& line) {
        if (m_band) line.fail("one band style per file");
        if (m_base) {
            start_ending(line);
        } else {
            check(m_song.add_band_styles(1), line);
            m_band = &m_song.m_isr_song->band_styles.back();
        }
        // Comes after start_ending, which still compares the old name: in an ending m_band and
        // m_base are the same object.
        set_style_text(m_band->name, line.word(1).c_str());
        // The GUID depends on the name alone, so building the same style again gives the same
        // GUID, and an ending gets one of its own through its new name.
        m_band->guid = guid_of_name(line.word(1));
    }

    // ending "<name>" of "<band style>": the band style without its fill musician, every
    // musician keeping its settings and losing its grooves and transitions.
    void start_ending(const TEXT_LINE& line) {
        if (line.word(2) != "of" || line.word(3) != m_base->name)
            line.fail("an ending names its band style: ending \"<name>\" of \"" + std::string(m_base->name) + "\"");
        m_band = m_base;
        m_band->flags |= BAND_IS_ENDING;
        // Runs from the last musician down, so deleting one does not shift those still to be
        // visited. With three musicians i takes 2, 1, 0; with none the loop is not entered.
        for (uint32_t i = m_band->musician_count(); i-- > 0;) {
            MUSICIAN_STYLE& m = m_band->musicians[i];
            if (m.composer_type == COMPOSER_DRUM_FILL) {
                check(m_song.delete_musician(m_band, i), line);
                continue;
            }
            while (m.groove_count()) check(m_song.delete_groove(&m, m.groove_count() - 1), line);
            while (m.transition_count()) check(m_song.delete_transition(&m, m.transition_count() - 1), line);
        }
    }

    // musician "<name>" of an ending: the band style's musician of that name.
    void take_musician(const TEXT_LINE& line) {
        // Cleared first because the loop also uses it as its stop condition: the first musician of
        // that name is taken.
        m_musician = nullptr;
        for (std::size_t i = 0; i < m_band->musician_count() && !m_musician; ++i)
            if (line.word(1) == m_band->musicians[i].name) {
                m_musician_index = i;
                m_musician = &m_band->musicians[i];
            }
        if (!m_musician) line.fail("the band style has no musician '" + line.word(1) + "' for its ending");
        // Without this, a riff written before any groove line would land in the previous
        // musician's groove.
        m_vorbin = nullptr;
        m_setup = nullptr;
        // Falls back to the setup the musician had in the band style. If there was none, m_setup
        // stays null and start_riff asks for one.
        for (const auto& [name, setup] : m_base_setups)
            if (name == line.word(1)) m_setup = setup;
    }

    // How the chord scales bend: "minor6-to-major6" (dorian over minor chords),
    // "major-to-dominant", "fit-to-key".
    void set_scale_options(const TEXT_LINE& line) {
        static const std::pair<const char*, uint8_t> options[] = {{"major-to-dominant", BAND_MAJOR_TO_DOMINANT},
                                                                  {"minor6-to-major6", BAND_MINOR6_TO_MAJOR6},
                                                                  {"fit-to-key", BAND_FIT_TO_KEY_SIG}};
        for (std::size_t i = 1; i < line.words.size(); ++i) {
            const auto o = std::find_if(std::begin(options), std::end(options),
                                        [&](const auto& option) { return line.words[i] == option.first; });
            if (o == std::end(options)) line.fail("unknown scale option '" + line.words[i] + "'");
            // Options add up, over several words or several lines; nothing here clears a flag
            // again.
            m_band->flags |= o->second;
        }
    }

    // "6/8" is split at the slash into 6, allowed from 1 to 19, and 8, allowed from 2 to 32.
    void set_meter(const TEXT_LINE& line) {
        const std::string& meter = line.word(1);
        const std::size_t slash = meter.find('/');
        if (slash == std::string::npos) line.fail("'" + meter + "' is no time signature");
        set_band_style_time_sig(*m_band, static_cast<int>(parse_number(line, meter.substr(0, slash), 1, 19)),
                                static_cast<int>(parse_number(line, meter.substr(slash + 1), 2, 32)));
    }

    // musician "<name>" <role> <composer> "<style patch>"
    void start_musician(const TEXT_LINE& line) {
        const int type = value_of(musician_types, line.word(2), line, "musician role");
        const int composer = value_of(composer_types, line.word(3), line, "composer");
        const std::string& patch = line.word(4);
        const int patch_index = find_style_patch_index(patch, g_style_patch_table, 0);
        if (patch_index < 0) line.fail("style patch '" + patch + "' is not in the style patch table");
        check(m_song.add_musicians(m_band, 1, type, patch_index), line);
        // The new musician is the last in the array. Pointer and index are both taken after the
        // add, which may have moved the earlier ones.
        m_musician_index = m_band->musician_count() - 1;
        m_musician = &m_band->musicians[m_musician_index];
        set_style_text(m_musician->name, line.word(1).c_str());
        m_musician->composer_type = static_cast<uint8_t>(composer);
        // Set for the "drums" composer only; a "drum-fill" musician gets 0.
        m_musician->remove_from_drum_fills = composer == COMPOSER_DRUMS ? 1 : 0;
        m_vorbin = nullptr;
        m_setup = nullptr;
        // Keeps one entry per musician at the musician's own index, empty if no "setup" line
        // follows. read_ending relies on that order.
        if (m_options.musician_setups) m_options.musician_setups->resize(m_musician_index + 1);
    }

    // Applies to the riffs that follow, up to the next musician. Riffs already started hold their
    // own copy. With several "setup" lines, the last name is the one reported.
    void take_setup(const TEXT_LINE& line) {
        m_setup = &find_compiler_preset(m_presets.setups, line.word(1), line);
        if (m_options.musician_setups) (*m_options.musician_setups)[m_musician_index] = m_setup->name;
    }

    void start_vorbin(const TEXT_LINE& line, bool transition) {
        auto& array = transition ? m_musician->transitions : m_musician->grooves;
        check(transition ? m_song.add_transitions(m_musician, 1) : m_song.add_grooves(m_musician, 1), line);
        // Grooves and transitions share one type, so from here on riffs are added the same way to
        // either.
        m_vorbin = &array.back();
        set_style_text(m_vorbin->name, line.word(1).c_str());
        for (const OPTION& o : parse_options(line, 2)) {
            if (o.key != "weight") line.fail("unknown option '" + o.key + "'");
            m_vorbin->weight = static_cast<uint8_t>(parse_number(line, o.value, 0, 100));
        }
    }

    // riff "<name>" step=<s> [chord=<C>] [kind=<k>] [setup=<preset>] [velocity=<v>] [gate=<%>] [riff options]
    void start_riff(const TEXT_LINE& line) {
        if (!m_vorbin) line.fail("a riff outside a groove or transition");
        check(m_song.add_riffs(m_vorbin, 1), line);
        RIFF& r = m_vorbin->riffs.back();
        set_style_text(r.name, line.word(1).c_str());
        // Brings back the defaults, velocity 96 and gate 100, so that no option carries over from
        // the riff before.
        m_riff = RIFF_TEXT{};
        m_riff.head = line;
        m_riff.riff = &r;
        // The musician's setup is the starting point; a setup= option replaces it for this riff
        // only.
        const COMPILER_PRESET* setup = m_setup;
        std::string chord = "C", kind;
        // -1 marks a value that is neither "absolute" nor "relative"; it is reported after the
        // loop.
        int absolute_bends = 0;
        for (const OPTION& o : parse_options(line, 2)) {
            if (o.key == "step") m_riff.step = step_clocks(o.value, line);
            else if (o.key == "chord") chord = o.value;
            else if (o.key == "kind") kind = o.value;
            else if (o.key == "setup") setup = &find_compiler_preset(m_presets.setups, o.value, line);
            else if (o.key == "velocity") m_riff.velocity = static_cast<int>(parse_number(line, o.value, 1, 127));
            else if (o.key == "gate") m_riff.gate = static_cast<int>(parse_number(line, o.value, 5, 100));
            else if (o.key == "bends") absolute_bends = o.value == "absolute" ? 1 : o.value == "relative" ? 0 : -1;
            else set_riff_field(r, o.key, o.value, line);
        }
        // Checked after the loop because options may come in any order. Step 0 can only mean that
        // step= was not given.
        if (!m_riff.step) line.fail("a riff needs step=");
        if (!setup) line.fail("a riff needs a compiler setup (setup= or the musician's 'setup')");
        if (absolute_bends < 0) line.fail("bends= is absolute or relative");
        // A copy, so the bend flag and compile kind set below change this riff and leave the
        // preset as it is for others.
        r.compiler_setup = setup->setup;
        if (absolute_bends) r.compiler_setup.compile_flags |= CSF_ABSOLUTE_PITCH_BENDS;
        if (!kind.empty()) {
            const int code = compile_kind_of(kind);
            if (code < 0) line.fail("unknown compile kind '" + kind + "'");
            r.compiler_setup.compile_kind = static_cast<uint8_t>(code);
        }
        // The chord comes back packed in an event: the root in data1, reduced to 0 to 11 whatever
        // its octave, and the chord type in data2. Without chord= the reference is C.
        EVENT32 ref{};
        if (!parse_chord_name(chord.c_str(), &ref)) line.fail("'" + chord + "' is no chord");
        r.ref_root = ref.data1 % 12;
        r.ref_chord_type = valid_chord_type(ref.data2);
    }

    bool is_drum_musician() const {
        return m_musician && (m_musician->composer_type == COMPOSER_DRUMS ||
                              m_musician->composer_type == COMPOSER_DRUM_FILL);
    }

    void finish_riff() {
        // take calls this on every directive, so having no open riff is the normal case.
        if (!m_riff.riff) return;
        RIFF_TEXT text = std::move(m_riff);
        // Moving the struct merely copies its plain riff pointer. Without this reset the riff
        // would still count as open and be finished a second time.
        m_riff = RIFF_TEXT{};
        if (text.lines.empty()) text.head.fail("a riff without notes");
        std::vector<EVENT32> events;
        uint32_t steps = 0;
        for (const TEXT_LINE& line : text.lines) {
            // Drum musicians read every line as a drum grid. For others the prefix test sends
            // "bend@2" to the bend reader, and the rest is taken as notes.
            const uint32_t n = is_drum_musician()                    ? read_drum_line(line, text, events)
                               : line.words[0].rfind("bend", 0) == 0 ? read_bend_line(line, text, events)
                                                                     : read_note_line(line, text, events);
            if (steps && n != steps) line.fail("every line of a riff needs the same number of steps");
            steps = n;
        }
        // Lines were appended one after another, so events must be put in time order. The stable
        // sort keeps the order of the lines at equal clocks: a bend written above the notes stays
        // ahead of the note it belongs to.
        std::stable_sort(events.begin(), events.end(),
                         [](const EVENT32& a, const EVENT32& b) { return a.clocks < b.clocks; });
        RIFF& r = *text.riff;
        // 16 steps of 30 clocks make 480, four beats.
        const uint32_t length = steps * text.step;
        if (is_fundamental(m_vorbin->name)) {
            // Only a straight grid of whole beats has a swung twin.
            if (text.step != 30 && text.step != 60 && text.step != 120)
                text.head.fail("a fundamental riff steps in quarters, eighths or sixteenths");
            // Swing leaves whole beats in place, so a length in whole beats needs no change when
            // the events move.
            if (length % 120) text.head.fail("a fundamental riff lasts whole beats");
            // The number is the length of the first half of a beat out of 120: 72 gives 3 to 2, 80
            // gives 2 to 1 as in triplets. Swinging keeps the time order, so no second sort is
            // needed.
            if (m_options.feel != FEEL::straight) swing(events, m_options.feel == FEEL::swing ? 72 : 80);
        }
        r.events.clear();
        // One slot more than there are events, for the end-of-track event that carries the riff's
        // length.
        check(r.events.append(events.size() + 1, 1), text.head);
        std::copy(events.begin(), events.end(), r.events.data());
        make_end_of_track(r.events[events.size()], length);
        r.start = 0;
        r.end = length;
        r.leadin_start = 0;
        r.leadin_length = 0;
        // The events are new, so the riff must not count as compiled when compile_riff gets it.
        r.flags1 &= static_cast<uint8_t>(~RIFF_F1_COMPILED);
        if (CRiffCompiler::compile_riff(r) != 0) text.head.fail(std::string("riff does not compile: ") + g_error_text);
    }

    // "<drum piece> x..o|X..." : one character per step.
    uint32_t read_drum_line(const TEXT_LINE& line, const RIFF_TEXT& text, std::vector<EVENT32>& out) {
        // "n42" gives a note by number. No name in drum_pieces starts with 'n', and a new one must
        // not either, or it would be read as a number.
        int note = -1;
        if (line.words[0].size() > 1 && line.words[0][0] == 'n')
            note = static_cast<int>(parse_number(line, line.words[0].substr(1), 0, 127));
        else
            note = value_of(drum_pieces, line.words[0], line, "drum piece");
        uint32_t step = 0;
        std::size_t held = out.size();   // the hit that '-' holds on, none at out.size()
        for (std::size_t w = 1; w < line.words.size(); ++w)
            for (char c : line.words[w]) {
                // Bars and the spaces between words only help the eye; they take no step.
                if (c == '|') continue;
                if (c == '-') {
                    // A held hit (a cymbal left to ring) lasts to the end of its last step.
                    if (held == out.size()) line.fail("'-' holds nothing");
                    // The end is taken from the current step, so repeated '-' lengthen the same
                    // hit: for "X--" in steps of 30 from clock 0 the length becomes 60, then 90.
                    out[held].dur = static_cast<uint16_t>(std::min<uint32_t>((step + 1) * text.step - out[held].clocks, 65535));
                    ++step;
                    continue;
                }
                const int velocity = drum_velocity(c);
                if (!velocity && c != '.') line.fail(std::string("unknown grid character '") + c + "'");
                // Taken before the push: after a hit it is the index of that hit, after '.' it
                // equals out.size(), so a '-' behind a rest is refused.
                held = out.size();
                // A hit lasts one step but no more than 60 clocks: a quarter step gives 60, a
                // sixteenth 30.
                if (velocity) out.push_back(note_event(step * text.step, note, velocity, std::min<uint32_t>(text.step, 60)));
                ++step;
            }
        return step;
    }

    // MIDI channel of "notes@2" or "bend@2" (0-based; 0 without '@').
    static int line_channel(const TEXT_LINE& line, const char* keyword) {
        const std::string& w = line.words[0];
        const std::size_t n = std::strlen(keyword);
        if (w == keyword) return 0;
        if (w.compare(0, n, keyword) != 0 || w.size() < n + 2 || w[n] != '@')
            line.fail("a riff line of this musician starts with 'notes' or 'bend'");
        // Written 1 to 16, stored 0 to 15, so it fits the low four bits of the status byte:
        // "notes@2" gives 1.
        return static_cast<int>(parse_number(line, w.substr(n + 1), 1, 16)) - 1;
    }

    // "bend@2 . -1 -0.5 0 |": a pitch bend per step in semitones of the riff's bender
    // range, '.' none.
    uint32_t read_bend_line(const TEXT_LINE& line, const RIFF_TEXT& text, std::vector<EVENT32>& out) {
        const int channel = line_channel(line, "bend");
        const int range = text.riff->bender_range;
        uint32_t step = 0;
        for (std::size_t w = 1; w < line.words.size(); ++w) {
            const std::string& token = line.words[w];
            if (token == "|") continue;
            if (token != ".") {
                double semitones = 0;
                try {
                    std::size_t used = 0;
                    semitones = std::stod(token, &used);
                    // stod stops at the first character it cannot use, so "1x" would pass as 1.
                    // The exception is caught just below and becomes a line error.
                    if (used != token.size()) throw std::invalid_argument(token);
                } catch (const std::exception&) {
                    line.fail("'" + token + "' is no bend in semitones");
                }
                if (semitones < -range || semitones > range) line.fail("'" + token + "' is beyond the bender range");
                // 8192 is the centre of the 14-bit bend. With a range of 2, -1 gives 8192 - 4096 =
                // 4096, while +2 gives 16384 and is clamped to 16383.
                const int value = std::clamp(8192 + static_cast<int>(semitones * 8192 / range), 0, 16383);
                EVENT32 e{};
                e.clocks = step * text.step;
                e.status = static_cast<uint8_t>(EV_PITCH_BEND | channel);
                // The low seven bits go first, as in a MIDI pitch bend message: 4096 becomes 0 and
                // 32.
                e.data1 = static_cast<uint8_t>(value & 0x7F);
                e.data2 = static_cast<uint8_t>(value >> 7);
                out.push_back(e);
            }
            ++step;
        }
        return step;
    }

    // "notes C2 - . G1+D2^ E2_ |": a note or chord per step, '-' holds, '.' rests,
    // '^' accents and '_' softens.
    uint32_t read_note_line(const TEXT_LINE& line, const RIFF_TEXT& text, std::vector<EVENT32>& out) {
        // "notes@2" plays on MIDI channel 2.
        const int channel = line_channel(line, "notes");
        // The note or chord now sounding. It is kept as an index and a count because out can move
        // while it grows.
        struct SOUNDING {
            std::size_t first;  // into out
            std::size_t count;
            uint32_t steps;
        } open{0, 0, 0};
        // Lengths are written when the sound ends, since only then the number of held steps is
        // known: 3 steps of 30 at gate 80 give 72 clocks, and 10 is the least. With nothing open
        // it does nothing.
        auto close = [&] {
            for (std::size_t i = open.first; i < open.first + open.count; ++i)
                out[i].dur = static_cast<uint16_t>(std::max<uint32_t>(open.steps * text.step * text.gate / 100, 10));
            open = {0, 0, 0};
        };
        uint32_t step = 0;
        for (std::size_t w = 1; w < line.words.size(); ++w) {
            const std::string& token = line.words[w];
            if (token == "|") continue;
            if (token == "-") {
                if (!open.count) line.fail("'-' holds nothing");
                ++open.steps;
            } else if (token == ".") {
                close();
            } else {
                close();
                std::string names = token;
                int velocity = text.velocity;
                // Marks are taken off the end and add up: "C2^^" at velocity 96 gives 132, which
                // note_event limits to 127.
                while (!names.empty() && (names.back() == '^' || names.back() == '_')) {
                    velocity += names.back() == '^' ? 18 : -24;
                    names.pop_back();
                }
                open = {out.size(), 0, 1};
                std::size_t start = 0;
                // Splits at '+'. For "G1+D2" the first pass takes "G1" and moves start to 3; the
                // second finds no '+', takes the rest and moves start to 6, past the end.
                while (start <= names.size()) {
                    const std::size_t plus = std::min(names.find('+', start), names.size());
                    const int note = parse_note_name(names.substr(start, plus - start));
                    if (note < 0) line.fail("'" + names.substr(start, plus - start) + "' is no note");
                    // The length of 0 is provisional; close fills it in.
                    out.push_back(note_event(step * text.step, note, velocity, 0));
                    out.back().status = static_cast<uint8_t>(EV_NOTE_ON | channel);
                    ++open.count;
                    start = plus + 1;
                }
            }
            ++step;
        }
        // The last sound has no token after it to end it, and without this call it would keep
        // length 0.
        close();
        return step;
    }

    // Turns the stored names into musician ids, which is possible only after the last musician was
    // added. If a name occurs twice, the later musician is taken.
    void resolve_followers() {
        for (const auto& [index, line] : m_followers) {
            MUSICIAN_STYLE* source = nullptr;
            for (MUSICIAN_STYLE& m : m_band->musicians)
                if (line.word(1) == m.name) source = &m;
            if (!source) line.fail("no musician named '" + line.word(1) + "' to follow");
            m_band->musicians[index].harmony.source_musician_id = source->id;
        }
    }

    // Start and end are both moved, so a note keeps filling its grid place: with 80, an eighth at
    // 60 starts at 80, ends at 120 and lasts 40. The start is stored last because the end is
    // worked out from the straight one.
    static void swing(std::vector<EVENT32>& events, uint32_t long_part) {
        for (EVENT32& e : events) {
            const uint32_t start = swung_clock(e.clocks, long_part);
            if (is_note_on(&e)) e.dur = static_cast<uint16_t>(std::max<uint32_t>(swung_clock(e.clocks + e.dur, long_part) - start, 1));
            e.clocks = start;
        }
    }

    // Turns a nonzero code from the song's functions into an error that names the text line.
    static void check(int code, const TEXT_LINE& line) {
        if (code) line.fail("the style store refused: error " + std::to_string(code));
    }

    CSong& m_song;
    const PRESETS& m_presets;
    const BUILD_OPTIONS& m_options;
    BAND_STYLE* m_band = nullptr;
    MUSICIAN_STYLE* m_musician = nullptr;
    std::size_t m_musician_index = 0;
    VORBIN_STYLE* m_vorbin = nullptr;
    const COMPILER_PRESET* m_setup = nullptr;
    BAND_STYLE* m_base = nullptr;  // reading the ending of this band style
    // The names are copies, but the presets are pointers into m_presets.setups.
    std::vector<std::pair<std::string, const COMPILER_PRESET*>> m_base_setups;
    RIFF_TEXT m_riff;
    std::vector<std::pair<std::size_t, TEXT_LINE>> m_followers;
};

}  // namespace

BAND_STYLE& build_band_style(CSong& song, const std::string& path, const PRESETS& presets,
                             const BUILD_OPTIONS& options) {
    BandStyleReader reader(song, presets, options);
    return reader.read(path);
}

// Works on `band` itself and returns that same object, so a caller who still needs the plain band
// style must save it beforehand.
BAND_STYLE& build_ending_band_style(CSong& song, BAND_STYLE& band, const std::vector<std::string>& setups,
                                   const std::string& path, const PRESETS& presets) {
    const BUILD_OPTIONS options;
    BandStyleReader reader(song, presets, options);
    return reader.read_ending(path, band, setups);
}

bool is_fundamental(const char* vorbin_name) {
    return std::strncmp(vorbin_name, FUNDAMENTAL_PREFIX, std::strlen(FUNDAMENTAL_PREFIX)) == 0;
}

// Stretches the first half of each beat to long_part and squeezes the second into the rest. With
// 80: 30 gives 40, 60 gives 80, 90 gives 100, and whole beats stay. long_part must not exceed 120,
// as the subtraction is unsigned.
uint32_t swung_clock(uint32_t clock, uint32_t long_part) {
    const uint32_t beat = 120, half = beat / 2;
    const uint32_t base = clock - clock % beat, p = clock % beat;
    return base + (p <= half ? p * long_part / half : long_part + (p - half) * (beat - long_part) / half);
}

GUID guid_of_name(const std::string& text) {
    // Two FNV-1a hashes over the text, laid out as a version-4 GUID.
    uint64_t a = 1469598103934665603ull, b = 1099511628211ull * 31;
    // Unsigned, so that bytes above 127 enter the hash as they are and are not sign-extended.
    for (unsigned char c : text) {
        a = (a ^ c) * 1099511628211ull;
        b = (b ^ c) * 1469598103934665603ull + 0x9E3779B97F4A7C15ull;
    }
    uint8_t bytes[16];
    std::memcpy(bytes, &a, 8);
    std::memcpy(bytes + 8, &b, 8);
    // Sets the version to 4 here and the variant bits to binary 10 in the next byte; the other
    // bits come from the hashes. Any change to this function gives every named style a different
    // GUID.
    bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    GUID g;
    std::memcpy(&g, bytes, sizeof g);
    return g;
}

}  // namespace content
