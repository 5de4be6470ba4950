#pragma once
// Chords played on a MIDI keyboard while the chord sheet's chord edit is open. The keys
// go to a chord recognizer, whose candidates become the edit's suggestions. One key on
// its own is a gesture until the tap threshold passes: released sooner, a black key
// moves the suggestion highlight down and a white key up (with Shift one snap step, with
// Control one measure, forward and back); held longer, or joined by a second key, it is a
// chord note. The pitch wheel steps the chord cursor. No window here: the sheet supplies
// the edit, the one-shot timer and the cursor steps.
#include "core/compose/CChordRecognizer.h"
#include "core/compose/CHeldNoteList.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t WM_CHORD_RECOGNIZED = 1871;   // from the recognizer to the sheet
inline constexpr std::uint32_t WM_CHORD_ENTRY_STEP = 1872;   // the sheet's cursor step after the edit closed
inline constexpr int PITCH_WHEEL_CENTRE = 8192;

class CMidiChordEntry {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // The chord edit is open with its window.
        virtual bool edit_open() const = 0;
        // The one-shot tap timer; `timer_fired` is called when it runs out.
        virtual void start_timer(int ms) = 0;
        virtual void stop_timer() = 0;
        virtual void select_next_suggestion() = 0;
        virtual void select_previous_suggestion() = 0;
        // Closes the edit, moves the chord cursor one snap step or measure and opens it again.
        virtual void step(bool backward, bool by_measure) = 0;
    };

    explicit CMidiChordEntry(Host& host) : m_host(host) {}
    CMidiChordEntry(const CMidiChordEntry&) = delete;
    CMidiChordEntry& operator=(const CMidiChordEntry&) = delete;

    void note_on(int note);
    // `shift` and `ctrl`: the computer keyboard's modifiers at the release.
    void note_off(int note, bool shift, bool ctrl);
    void pitch_wheel(int value);
    void timer_fired();
    // The view lost the input: no key counts as held (the recognizer's too), the wheel as
    // centred, and a pending tap is dropped.
    void deactivate();

    CChordRecognizer& recognizer() { return m_recognizer; }
    const CHeldNoteList& held() const { return m_held; }
    bool timer_pending() const { return m_timer_pending; }
    int last_wheel() const { return m_last_wheel; }

    // The recognizer's candidates named in the key signature (null: C major), best first.
    static std::vector<std::string> suggestion_names(const CChordRecognizer& recognizer, const EVENT32* key_sig);

private:
    void feed(int note, bool on);
    void kill_timer();

    Host& m_host;
    CChordRecognizer m_recognizer;
    CHeldNoteList m_held;
    std::uint8_t m_black_mark = 0;   // the single black key down (0: none)
    std::uint8_t m_white_mark = 0;   // the single white key down (0: none)
    bool m_timer_pending = false;
    int m_last_wheel = PITCH_WHEEL_CENTRE;
};
