/*
 * Declares the record of print settings: one public field for each value, the limits they are held
 * to, and the table of default fonts. The fields start at zero and get useful values through load,
 * which binds them to their keys, reads the file and clamps the result. Code that wants to print
 * or show the settings therefore loads first. The default fonts stand apart from the fonts in use,
 * so editing or loading a font leaves its default as it was.
 */
#pragma once
// Everything that shapes a printed chord sheet, kept in "Print Settings.ini" in the
// configuration folder. Lengths are inches, font sizes points, switches non-zero for on.
#include "core/base/CSettingsFile.h"
#include "core/measures/PRINT_FONT.h"

#include <cstdint>
#include <string>

class CPrintSettings : public CSettingsFile {
public:
    static constexpr const char* FILE_NAME = "Print Settings.ini";
    // Has to equal the number of names in the enum below, the last being 11. It sizes
    // default_fonts and the font list in clamp_values.
    static constexpr int FONT_COUNT = 12;
    static constexpr int MAX_MEASURES_PER_LINE = 16;
    static constexpr double MAX_LENGTH = 4.0;      // inches: no margin or mark beyond a page's part
    static constexpr double MAX_PEN_WIDTH = 0.25;  // inches
    // Order of default_fonts.
    enum : int {
        // These numbers index default_fonts only. The file knows fonts by section name, so the
        // order can change without upsetting saved settings.
        FONT_TITLE,
        FONT_SUBTITLE,
        FONT_INSTRUCTIONS,
        FONT_AUTHOR,
        FONT_COPYRIGHT,
        FONT_CHORD,
        FONT_MEASURE_NUMBER,
        FONT_COMMENTS,
        FONT_PART_NAME,
        FONT_BAND_STYLE,
        FONT_TIME_SIG,
        FONT_PAGE_NUMBER,
    };

    // Adds no bindings and reads no file; until load has run, measures_per_line and staff_height
    // are 0, which is no use as a divisor.
    CPrintSettings();
    ~CPrintSettings() override;

    // g_config_folder (which ends with a separator) followed by the file name.
    static std::string default_path();

    void bind_keys() override;
    bool save(const std::string& path) override;
    // Binds afresh each time, so loading again gives the same values as loading once.
    void load(const std::string& path) override;
    // Virtual, so a derived class can bring its own default fonts. An override has to fill each
    // slot, since bind_keys reads them all straight afterwards.
    virtual void set_default_fonts();
    // Brings values read from the file into the ranges the printer and the dialogs can use.
    void clamp_values();

    void bind_font(const std::string& section, PRINT_FONT* font, const PRINT_FONT& def);

    // The zeros from here on are only a defined starting state; the real defaults stand in
    // bind_keys. A field added here without a binding there stays at zero and is not saved.
    double extra_top_margin = 0.0;
    double extra_bottom_margin = 0.0;
    double extra_left_margin = 0.0;
    double extra_right_margin = 0.0;
    // Negative measure numbers from the file are brought up to 0 on loading.
    std::int32_t first_measure = 0;
    std::int32_t last_measure = 0;
    COLORREF page_bk_color = 0;
    // Switches are 32-bit integers rather than bool because they are bound by address through
    // bind_int, like the counts.
    std::int32_t print_title = 0;
    PRINT_FONT title_font;
    std::int32_t print_subtitle = 0;
    PRINT_FONT subtitle_font;
    std::int32_t print_instructions = 0;
    PRINT_FONT instructions_font;
    std::int32_t print_author = 0;
    PRINT_FONT author_font;
    std::int32_t print_copyright = 0;
    PRINT_FONT copyright_font;
    std::int32_t display_header_on_page_1_only = 0;
    double right_margin_body_adjustment = 0.0;
    double measures_top_margin = 0.0;
    double measures_bottom_margin = 0.0;
    // Between 1 and MAX_MEASURES_PER_LINE once loaded.
    std::int32_t measures_per_line = 0;
    double min_chord_hash_fill_left_margin = 0.0;
    std::int32_t print_hash_marks = 0;
    std::int32_t hash_mark_type = 0;
    COLORREF hash_mark_color = 0;
    // A bare ratio, unlike the widths below, which are inches; clamp_values keeps it from 1 to
    // 1000.
    double hash_mark_height_modifier_quarter = 0.0;
    double hash_mark_height_modifier_8th = 0.0;
    double hash_mark_height_modifier_16th = 0.0;
    double hash_mark_width_quarter = 0.0;
    double hash_mark_width_8th = 0.0;
    double hash_mark_width_16th = 0.0;
    double hash_mark_height_modifier_slash = 0.0;
    double hash_mark_width_slash = 0.0;
    double hash_mark_width_slash_pen = 0.0;
    double staff_height = 0.0;
    double staff_pen_width = 0.0;
    COLORREF staff_color = 0;
    double chords_staff_padding = 0.0;
    std::int32_t print_chords = 0;
    PRINT_FONT chord_font;
    std::int32_t print_measure_number = 0;
    std::int32_t measure_number_display_type = 0;
    PRINT_FONT measure_number_font;
    std::int32_t print_comments = 0;
    PRINT_FONT comments_font;
    std::int32_t print_part_names = 0;
    std::int32_t line_break_before_part_names = 0;
    double line_break_extra_clear_padding_top = 0.0;
    double line_break_extra_clear_padding_bottom = 0.0;
    PRINT_FONT part_name_font;
    COLORREF part_name_bk_color = 0;
    COLORREF part_name_border_color = 0;
    double part_name_border_width = 0.0;
    double part_name_outer_top_margin = 0.0;
    double part_name_outer_bottom_margin = 0.0;
    double part_name_min_outer_left_margin = 0.0;
    double part_name_min_outer_right_margin = 0.0;
    double part_name_inner_left_margin = 0.0;
    double part_name_inner_right_margin = 0.0;
    std::int32_t print_band_style_changes = 0;
    PRINT_FONT band_style_font;
    COLORREF band_style_name_bk_color = 0;
    COLORREF band_style_name_border_color = 0;
    double band_style_name_border_width = 0.0;
    std::int32_t print_time_sigs = 0;
    std::int32_t m_show_time_sigs_on_every_line = 0;
    PRINT_FONT time_sig_font;
    COLORREF time_sig_bk_color = 0;
    double time_sig_outer_left_margin = 0.0;
    double time_sig_outer_right_margin = 0.0;
    double time_sig_inner_left_margin = 0.0;
    double time_sig_inner_right_margin = 0.0;
    std::int32_t print_drum_fill_marks = 0;
    COLORREF drum_fill_mark_color = 0;
    double drum_fill_height_modifier = 0.0;
    double drum_fill_top_margin = 0.0;
    std::int32_t print_page_numbers = 0;
    PRINT_FONT page_number_font;
    std::int32_t skip_page_number_on_page_1 = 0;
    // Indexed by the FONT_ names and refilled on each bind_keys, so a change made to an entry by
    // hand lasts only until the next binding.
    PRINT_FONT default_fonts[FONT_COUNT];
};
