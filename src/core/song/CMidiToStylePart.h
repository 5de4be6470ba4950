#pragma once
// One source track of MIDI To Style with the choices made for it: the style patch
// and musician template of the new musician, the compiler setup, the reference
// chord the material is played in, and the measure ranges that become riffs.
#include "core/song/CMidiToStyleRanges.h"
#include "core/styles/midi_to_style_maps.h"

#include <cstdint>
#include <string>

class CSong;

class CMidiToStylePart {
public:
    CMidiToStylePart() = default;
    virtual ~CMidiToStylePart() = default;
    CMidiToStylePart(const CMidiToStylePart& other);
    CMidiToStylePart& operator=(const CMidiToStylePart& other);

    void copy_from(const CMidiToStylePart& other);
    void clear();

    std::string get_style_patch_name() const { return m_style_patch_name; }
    std::string get_musician_template_path() const { return m_musician_template; }
    std::string get_compiler_setup_name() const { return m_compiler_setup_name; }
    std::string get_track_name(bool with_number) const;
    std::string get_reference_root_name() const;
    std::string get_chord_type_name() const;
    std::string get_ranges_text() const;

    void choose_default_style_patch(const MIDI_TO_STYLE_MAP& style_patch_map,
                                    const MIDI_TO_STYLE_MAP& musician_compiler_map);

    CSong* m_song = nullptr;   // not owned
    uint32_t m_track_id = 0;
    std::string m_style_patch_name;
    std::string m_musician_template;
    std::string m_compiler_setup_name;
    uint8_t m_reference_root = 0;
    uint8_t m_chord_type = 0;
    CMidiToStyleRanges m_ranges;
};

// The twelve names of the reference root list.
extern const char* const midi_to_style_root_names[12];
// Style patch name for a General MIDI program (128 or more: no program); "" when none fits.
const char* midi_to_style_patch_for_program(int program);
// Musician composer type (0 drum, 1 bass, 2 rhythm, 3 melody) a style patch name suggests.
int midi_to_style_category(const std::string& style_patch_name);
// Compiler setup name for a musician composer type; "" for harmony and unknown types.
const char* midi_to_style_compiler_setup(int category);
