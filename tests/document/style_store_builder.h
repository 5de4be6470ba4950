#pragma once
// Fills a song's style store with band styles of musicians, grooves, transitions and
// riffs, named by their place ("Band 1", "Musician 1.2", "Groove 1.2.1" ...), for the
// style editor's tests and benchmarks.
#include "song/CSong.h"
#include "styles/style_item_defaults.h"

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
