/*
 * Loads and saves the application settings, converting the two values that the program uses in
 * another form than the file: the note translation table and the mixer font. load rebinds the
 * keys, lets the base class read the file, and then fills the table and the LOGFONT from the bound
 * values. save goes the other way, copying both back into the bound values before the base class
 * writes them. The bound values and the font live in g_settings_values, the table in
 * g_input_note_map.
 */
#include "core/base/CAppSettings.h"

#include "core/base/data_folders.h"
#include "core/base/ini_text.h"
#include "core/base/program_folder.h"
#include "core/base/settings_values.h"

#include <algorithm>
#include <cstring>

std::string identity_note_translation_text() {
    // Built with the same formatter that save uses, so an untouched table is saved as exactly this
    // text.
    std::uint8_t identity[128];
    for (int i = 0; i < 128; ++i) identity[i] = static_cast<std::uint8_t>(i);
    return CAppSettings::note_translation_to_text(identity);
}

std::string CAppSettings::note_translation_to_text(const std::uint8_t* map) {
    std::string text;
    // An entry takes at most three digits and a blank, so the text never outgrows this reserve.
    text.reserve(128 * 4);
    for (int i = 0; i < 128; ++i) {
        if (i) text += ' ';
        text += ini_text::format_int(map[i]);
    }
    return text;
}

// Entries that are not read keep what map held before the call, so the caller must fill it first.
// "5 200 7" sets entry 0 to 5, leaves entry 1 alone and sets entry 2 to 7.
void CAppSettings::note_translation_from_text(const std::string& text, std::uint8_t* map) {
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t pos = 0;
    for (int index = 0; index < 128 && pos < text.size(); ++index) {
        std::size_t used = 0;
        const std::int32_t value = ini_text::parse_int_prefix(std::string_view(text).substr(pos), &used);
        // Only a note number can be a translation: anything else (no digits, or a
        // value whose low 8 bits would name some unrelated note) leaves the entry alone.
        if (used > 0 && value >= 0 && value <= 127) map[index] = static_cast<std::uint8_t>(value);
        // Step over the whole number just read, sign and leading blanks included, so
        // that "-4" or " 5" is not read a second time as the next entry.
        pos += used;
        while (pos < text.size() && is_digit(text[pos])) ++pos;
        while (pos < text.size() && !is_digit(text[pos])) ++pos;
    }
}

void CAppSettings::bind_keys() {
    // The identity is what note_translation_from_text leaves in place for entries it cannot read,
    // so the table must be reset before the text is applied.
    for (int i = 0; i < 128; ++i) g_input_note_map[i] = static_cast<std::uint8_t>(i);
    const std::string program_folder = get_program_folder();
    bind_keys_general(program_folder);
    bind_keys_lists(current_data_root());
    bind_keys_midi(program_folder);
    bind_keys_tracks(program_folder);
}

void CAppSettings::load(const std::string& path) {
    rebind();
    CSettingsFile::load(path);

    // Must follow the base class load, since the bound text holds the file's value only from then
    // on. The same goes for the font fields below.
    note_translation_from_text(g_settings_values.midi_input_note_translation_filter, g_input_note_map);

    SETTINGS_VALUES& v = g_settings_values;
    LOGFONT& f = v.mixer_text_font;
    f.lfHeight = v.mixer_text_font_lfHeight;
    f.lfWidth = v.mixer_text_font_lfWidth;
    f.lfEscapement = v.mixer_text_font_lfEscapement;
    f.lfOrientation = v.mixer_text_font_lfOrientation;
    f.lfWeight = v.mixer_text_font_lfWeight;
    // The byte fields keep only the low 8 bits of the setting: 256 would become 0.
    f.lfItalic = static_cast<std::uint8_t>(v.mixer_text_font_lfItalic);
    f.lfUnderline = static_cast<std::uint8_t>(v.mixer_text_font_lfUnderline);
    f.lfStrikeOut = static_cast<std::uint8_t>(v.mixer_text_font_lfStrikeOut);
    f.lfCharSet = static_cast<std::uint8_t>(v.mixer_text_font_lfCharSet);
    f.lfOutPrecision = static_cast<std::uint8_t>(v.mixer_text_font_lfOutPrecision);
    f.lfClipPrecision = static_cast<std::uint8_t>(v.mixer_text_font_lfClipPrecision);
    f.lfQuality = static_cast<std::uint8_t>(v.mixer_text_font_lfQuality);
    f.lfPitchAndFamily = static_cast<std::uint8_t>(v.mixer_text_font_lfPitchAndFamily);
    // The face name field holds 31 bytes; a longer name is cut at a character boundary.
    const std::string& face = v.mixer_text_font_lfFaceName;
    std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    // face[n] is the first byte left out. If it is a UTF-8 continuation byte, the cut lies inside
    // a character, and n moves back to that character's lead byte so that the whole character is
    // dropped.
    if (n < face.size())
        while (n > 0 && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) --n;
    // Clearing the whole field also supplies the terminator, as n is at most LF_FACESIZE - 1.
    std::memset(f.lfFaceName, 0, sizeof f.lfFaceName);
    std::memcpy(f.lfFaceName, face.data(), n);
}

bool CAppSettings::save(const std::string& path) {
    SETTINGS_VALUES& v = g_settings_values;
    // The live table and font may have changed since loading; without copying them back, the old
    // bound values would be written.
    v.midi_input_note_translation_filter = note_translation_to_text(g_input_note_map);

    const LOGFONT& f = v.mixer_text_font;
    v.mixer_text_font_lfHeight = f.lfHeight;
    v.mixer_text_font_lfWidth = f.lfWidth;
    v.mixer_text_font_lfEscapement = f.lfEscapement;
    v.mixer_text_font_lfOrientation = f.lfOrientation;
    v.mixer_text_font_lfWeight = f.lfWeight;
    v.mixer_text_font_lfItalic = f.lfItalic;
    v.mixer_text_font_lfUnderline = f.lfUnderline;
    v.mixer_text_font_lfStrikeOut = f.lfStrikeOut;
    v.mixer_text_font_lfCharSet = f.lfCharSet;
    v.mixer_text_font_lfOutPrecision = f.lfOutPrecision;
    v.mixer_text_font_lfClipPrecision = f.lfClipPrecision;
    v.mixer_text_font_lfQuality = f.lfQuality;
    v.mixer_text_font_lfPitchAndFamily = f.lfPitchAndFamily;
    // strnlen keeps the read inside the field even when no terminator is found.
    v.mixer_text_font_lfFaceName.assign(f.lfFaceName, strnlen(f.lfFaceName, sizeof f.lfFaceName));

    return CSettingsFile::save(path);
}
