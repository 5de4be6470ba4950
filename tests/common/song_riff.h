#pragma once
// A riff to edit: a new band style in the song's store with one rhythm musician, one
// groove and one riff; the band style takes the time signature when one is given.
// `riff` is null when the store refused one of them.
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <cstdint>

struct SONG_RIFF {
    BAND_STYLE* band = nullptr;
    MUSICIAN_STYLE* musician = nullptr;
    VORBIN_STYLE* groove = nullptr;
    RIFF* riff = nullptr;
};

inline SONG_RIFF add_song_riff(CSong& song, int numerator = 0, int denominator = 0) {
    SONG_RIFF out;
    ISR_SONG& store = *song.m_isr_song;
    if (song.add_band_styles(1) != 0) return out;
    out.band = &store.band_styles[store.band_styles.count() - 1];
    if (numerator > 0) {
        out.band->time_sig_numerator = std::uint8_t(numerator);
        out.band->time_sig_denominator = std::uint8_t(denominator);
    }
    if (song.add_musicians(out.band, 1, MUSICIAN_RHYTHM_1, -1) != 0) return out;
    out.musician = &out.band->musicians[0];
    if (song.add_grooves(out.musician, 1) != 0) return out;
    out.groove = &out.musician->grooves[0];
    if (song.add_riffs(out.groove, 1) != 0) return out;
    out.riff = &out.groove->riffs[0];
    return out;
}
