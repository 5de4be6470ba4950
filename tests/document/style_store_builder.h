#pragma once
// Fills a song's style store with band styles of musicians, grooves, transitions and
// riffs, named by their place ("Band 1", "Musician 1.2", "Groove 1.2.1" ...), for the
// style editor's tests and benchmarks.
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"

#include <sstream>
#include <string>

struct STYLE_STORE_SHAPE {
    int band_styles = 2;
    int musicians = 2;
    int grooves = 1;
    int transitions = 1;
    int riffs = 1;
};

inline bool fill_style_store(CSong& song, const STYLE_STORE_SHAPE& shape) {
    for (int b = 0; b < shape.band_styles; ++b) {
        if (song.add_band_styles(1)) return false;
        BAND_STYLE& band = song.m_isr_song->band_styles.back();
        const std::string bname = "Band " + std::to_string(b + 1);
        set_style_text(band.name, bname.c_str());
        for (int m = 0; m < shape.musicians; ++m) {
            if (song.add_musicians(&band, 1, MUSICIAN_BASS, -1)) return false;
            MUSICIAN_STYLE& musician = band.musicians.back();
            const std::string mname = "Musician " + std::to_string(b + 1) + "." + std::to_string(m + 1);
            set_style_text(musician.name, mname.c_str());
            for (int kind = 0; kind < 2; ++kind) {
                const int count = kind ? shape.transitions : shape.grooves;
                for (int g = 0; g < count; ++g) {
                    if (kind ? song.add_transitions(&musician, 1) : song.add_grooves(&musician, 1)) return false;
                    VORBIN_STYLE& vorbin = kind ? musician.transitions.back() : musician.grooves.back();
                    const std::string gname = std::string(kind ? "Transition " : "Groove ") + std::to_string(b + 1) +
                                              "." + std::to_string(m + 1) + "." + std::to_string(g + 1);
                    set_style_text(vorbin.name, gname.c_str());
                    if (shape.riffs > 0 && song.add_riffs(&vorbin, static_cast<std::uint32_t>(shape.riffs))) return false;
                }
            }
        }
    }
    return true;
}

// The names of a list of style records, comma separated: orders read as names.
template <class Array>
std::string style_item_names(const Array& array) {
    std::string s;
    for (const auto& item : array) s += std::string(s.empty() ? "" : ",") + item.name;
    return s;
}

// Names the riffs of every groove and transition by their place: "A", "B", ...
inline void name_riffs_by_place(CSong& song) {
    for (BAND_STYLE& b : song.m_isr_song->band_styles)
        for (MUSICIAN_STYLE& m : b.musicians)
            for (auto* list : {&m.grooves, &m.transitions})
                for (VORBIN_STYLE& v : *list)
                    for (std::size_t r = 0; r < v.riffs.count(); ++r)
                        set_style_text(v.riffs[r].name, std::string(1, char('A' + r)).c_str());
}

// What the style tree's edits touch in the store, ids, GUIDs, tracks and mute and solo
// flags included, as text to compare. Without vorbin_ids the groove, transition and riff
// ids are left out.
inline std::string style_store_snapshot(CSong& song, bool vorbin_ids = true) {
    std::ostringstream s;
    for (const BAND_STYLE& b : song.m_isr_song->band_styles) {
        s << "B" << b.id << b.name << b.guid.Data1 << "\n";
        for (const MUSICIAN_STYLE& m : b.musicians) {
            s << " M" << m.id << m.name << "t" << m.track_id << "\n";
            for (auto* list : {&m.grooves, &m.transitions})
                for (const VORBIN_STYLE& v : *list) {
                    s << "  V" << (vorbin_ids ? v.id : 0) << v.name << int(v.flags) << "\n";
                    for (const RIFF& r : v.riffs)
                        s << "   R" << (vorbin_ids ? r.id : 0) << r.name << int(r.flags2) << "\n";
                }
        }
    }
    return s.str();
}
