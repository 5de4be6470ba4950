/*
 * Builds one title per call and keeps no state. The document title is cut first, then the switch
 * fills the pattern of the kind in both orders and `pick` chooses one.
 */
#include "core/document/view_titles.h"

std::string format_view_title(VIEW_TITLE_KIND kind, const std::string& document_title, bool alternate,
                              int track_number, const std::string& detail) {
    const std::string t = cut_utf8(document_title, MAX_TITLE_DOCUMENT_CHARS);
    // Returns a copy on purpose: the arguments are temporaries, so a returned reference would
    // dangle.
    auto pick = [&](const std::string& normal, const std::string& other) { return alternate ? other : normal; };
    switch (kind) {
        case VIEW_TITLE_KIND::tracks:
            return pick(t + " - Tracks (Ctrl+1)", "Tracks - " + t + " (Ctrl+1)");
        case VIEW_TITLE_KIND::measures:
            return pick(t + " - Measures (Ctrl+2)", "Measures - " + t + " (Ctrl+2)");
        case VIEW_TITLE_KIND::chord_voicings:
            return pick(t + " - Chord Voicings (Ctrl+4)", "Chord Voicings - " + t + " (Ctrl+4)");
        case VIEW_TITLE_KIND::progression_style: {
            const std::string at = cut_utf8(detail, MAX_TITLE_TRACK_NAME_CHARS);
            return pick(t + " - Progression Style at " + at, "Progression Style - " + t + " at " + at);
        }
        case VIEW_TITLE_KIND::piano_roll:
        case VIEW_TITLE_KIND::event_list: {
            const std::string what = kind == VIEW_TITLE_KIND::piano_roll ? "Piano Roll" : "Event List";
            // Without a track number the title ends at the kind, and `detail` is ignored.
            if (track_number <= 0) return pick(t + " - " + what, what + " - " + t);
            const std::string n = std::to_string(track_number);
            const std::string name = cut_utf8(detail, MAX_TITLE_TRACK_NAME_CHARS);
            // The alternate event list title joins number and name with a dash.
            const std::string joint = alternate && kind == VIEW_TITLE_KIND::event_list ? " - " : ": ";
            // Track 3 named Bass in "Song" gives "Song - Event List (track 3: Bass)", or in the
            // alternate order "Event List - Song (track 3 - Bass)".
            return pick(t + " - " + what + " (track " + n + joint + name + ")",
                        what + " - " + t + " (track " + n + joint + name + ")");
        }
        case VIEW_TITLE_KIND::style_builder:
            return pick(t + " - Style Builder", "Style Builder - " + t);
        case VIEW_TITLE_KIND::style_editor:
            return pick(t + " - Style Editor (Ctrl+3)", "Style Editor - " + t + " (Ctrl+3)");
    }
    // Reached only by a value outside the enumerators; the cut document title then stands alone.
    return t;
}
