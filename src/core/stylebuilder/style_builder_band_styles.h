#pragma once
// What the Style Builder's band style pages do to the song, apart from their windows:
// the time signature lists, the band style's properties, its placements as text, the
// sample range composed and looped, and the band styles it creates and copies (each
// change recorded for undo first). Errors are returned as error codes.
#include <cstdint>
#include <string>

class CSong;
class CWizardStyleData;
struct BAND_STYLE;

inline constexpr const char* NEW_BAND_STYLE_NAME = "New Band Style";

// The item of the numerator list ("1" to "19") and of the denominator list ("2", "4",
// "8", "16", "32") that shows a value; a value the list lacks shows "4".
int numerator_item(int numerator);
int denominator_item(int denominator);
// A time signature number typed in a list's text: its leading number, 4 when there is none.
int time_sig_number(const std::string& text);
// The name typed for a new band style, trimmed; "New Band Style" when that leaves nothing.
std::string band_style_name_or_default(const std::string& typed);

// The first number of a band style's measures text (band_style_placements.h), 0 when
// it does not begin with a digit.
int first_measure_of(const std::string& measures_text);

// The largest one-based measure the pages accept: its start clock fits in 32 bits.
int last_style_builder_measure(CSong& song);

// The sample of a placed band style whose first change is at the one-based measure:
// place and loop from that measure, eight measures long, ended before the next band
// style change when that comes sooner (zero-based into the data).
void sample_from_placement(CSong& song, int first_measure, CWizardStyleData& data);
// Punch and loop over the zero-based measures from..to (to raised to from), looping on.
void set_sample_range(CSong& song, int loop_from_measure, int loop_to_measure);

// The data's name (cut to 256 characters), time signature and feels into the band style, and back.
void store_band_style_properties(const CWizardStyleData& data, BAND_STYLE& band_style);
void take_band_style_properties(const BAND_STYLE& band_style, CWizardStyleData& data);

// Each records an undo item first and leaves the song as it was on failure: an error
// code, or STYLE_BUILDER_NOT_RECORDED when the undo item could not be made (the undo
// manager has told the user).
inline constexpr int STYLE_BUILDER_NOT_RECORDED = -1;
// Appends a new band style with the data's properties; its id into the data.
int create_band_style(CSong& song, CWizardStyleData& data);
// Appends a copy of a band style of this song or of another open song; the copy's id out.
int copy_band_style(CSong& song, CSong& source_song, uint32_t source_id, uint32_t* copy_id);
// Gives the band style of the data's id the data's properties (none when it has gone).
int rename_band_style(CSong& song, const CWizardStyleData& data);
// Loads a band (or drum) style file into the song's style store; a file that cannot be
// read records nothing and its failure names it (ERR_USE_ERROR_STRING).
int load_band_style_file_into_store(CSong& song, const std::string& path);
