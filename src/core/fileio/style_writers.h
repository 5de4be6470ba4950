#pragma once
// Writers of the style records onto a song's token stream: the style store record of a
// song file, band styles with their musicians, grooves, transitions, riffs and event
// streams, voicing tables, meta event streams, the musicians' settings blocks, and the
// whole style files built from them. They never fail themselves: file errors arrive as
// exceptions in the save operations (style_files.h).
#include <cstdint>
#include <vector>

class CFile;
class CSong;
class CTaggedFile;
struct BAND_STYLE;
struct ISR_SONG;
struct META_EVENT_STREAM;
struct MUSICIAN_STYLE;
struct RIFF;
struct VOICING;
struct VOICING_BANK;
struct VOICING_TABLE;
struct VORBIN_STYLE;
struct BENDER_PROFILE;
struct EXPRESSION_PROFILE;
struct HARMONY_COMPOSER_SETTINGS;
struct DRUM_FILL_COMPOSER_SETTINGS;

// One entry per record; non-zero selects it. Null selects all.
using STYLE_SELECTION = std::vector<uint8_t>;

// ---- records ----
void write_isr_song(CTaggedFile& file, CSong& song);
void write_band_styles(CTaggedFile& file, CSong& song, ISR_SONG& store, const STYLE_SELECTION* selection);
void write_band_style(CTaggedFile& file, CSong& song, BAND_STYLE& band_style, bool drum);
void write_musician_styles(CTaggedFile& file, CSong& song, BAND_STYLE& band_style, bool drum);
void write_musician_style(CTaggedFile& file, MUSICIAN_STYLE& musician);
void write_groove_styles(CTaggedFile& file, MUSICIAN_STYLE& musician);
void write_trans_styles(CTaggedFile& file, MUSICIAN_STYLE& musician);
void write_groove_style(CTaggedFile& file, VORBIN_STYLE& groove);
void write_trans_style(CTaggedFile& file, VORBIN_STYLE& transition);
void write_vorbin_style_body(CTaggedFile& file, VORBIN_STYLE& vorbin);
void write_riffs(CTaggedFile& file, VORBIN_STYLE& vorbin);
void write_riff(CTaggedFile& file, RIFF& riff);
void write_event_stream(CTaggedFile& file, RIFF& riff);
void write_voicing_tables(CTaggedFile& file, ISR_SONG& store);
void write_voicing_table(CTaggedFile& file, VOICING_TABLE& table);
void write_voicing_bank(CTaggedFile& file, VOICING_BANK& bank);
void write_voicing(CTaggedFile& file, VOICING& voicing);
void write_meta_event_streams(CTaggedFile& file, ISR_SONG& store, const STYLE_SELECTION* selection);
void write_meta_event_stream(CTaggedFile& file, META_EVENT_STREAM& stream);
void write_bender_profile(CTaggedFile& file, const BENDER_PROFILE* profile);
void write_expression_profile(CTaggedFile& file, const EXPRESSION_PROFILE* profile);
void write_harmony_composer_settings(CTaggedFile& file, const HARMONY_COMPOSER_SETTINGS* settings);
void write_drum_fill_composer_settings(CTaggedFile& file, const DRUM_FILL_COMPOSER_SETTINGS* settings);

// ---- whole files (each ends with the end-of-object token and a flush; nothing is
// written when the record or the file is null) ----
void write_band_style_file(CTaggedFile& file, CSong& song, BAND_STYLE* band_style, CFile* out);
void write_drum_style_file(CTaggedFile& file, CSong& song, BAND_STYLE* band_style, CFile* out);
void write_musician_style_file(CTaggedFile& file, MUSICIAN_STYLE* musician, CFile* out);
// Several musicians; nothing when the list is empty. Null entries are passed over.
void write_musician_styles_file(CTaggedFile& file, const std::vector<MUSICIAN_STYLE*>& musicians, CFile* out);
void write_groove_style_file(CTaggedFile& file, VORBIN_STYLE* groove, CFile* out);
void write_trans_style_file(CTaggedFile& file, VORBIN_STYLE* transition, CFile* out);
void write_riff_file(CTaggedFile& file, RIFF* riff, CFile* out);
void write_voicing_table_file(CTaggedFile& file, VOICING_TABLE* table, CFile* out);
// The selected band styles and meta event streams of the song (one entry per record).
void write_song_style(CTaggedFile& file, CSong& song, CFile* out, const STYLE_SELECTION& band_styles,
                      const STYLE_SELECTION& streams);

// Which musicians a drum style file of the band style holds (one mark per musician). May
// rewrite the harmony sources of the band style's harmony musicians (see the .cpp).
std::vector<uint8_t> choose_drum_style_musicians(CSong& song, BAND_STYLE& band_style);
