/*
 * Ties the fields of a printed chord sheet to named keys, with a default for each key, and holds
 * loaded numbers to ranges the page can take. Loading goes in a fixed order: bind the keys, let
 * the base class read the file into the bound fields, then clamp what arrived. The font defaults
 * are built first while binding, because each font's keys take their defaults from that table.
 * Saving uses the same bindings and writes the fields as they stand, so the ranges are applied on
 * loading, not on saving.
 */
#include "core/measures/CPrintSettings.h"

#include "core/base/data_folders.h"

namespace {

// Neighbouring arguments share a type, so a swap compiles unnoticed: bold comes before italic and
// the top margin before the bottom one. With (36, 1, 1, black, 0, 0.05) the result is 36 point
// bold italic with 0.05 inch below it. Face and underline are the same for each default font.
PRINT_FONT make_font(double size, int bold, int italic, COLORREF color, double top, double bottom) {
    PRINT_FONT f;
    f.face_name = "Verdana";
    f.font_point_size = size;
    f.bold = bold;
    f.italic = italic;
    f.underline = 0;
    f.color = color;
    f.top_margin = top;
    f.bottom_margin = bottom;
    return f;
}

}  // namespace

CPrintSettings::CPrintSettings() = default;
CPrintSettings::~CPrintSettings() = default;

// The folder is read at each call, so g_config_folder has to be set before the path is asked for.
std::string CPrintSettings::default_path() { return g_config_folder + FILE_NAME; }

// Fills each of the FONT_COUNT slots. A new font needs a line here too, or its keys would take
// whatever a bare PRINT_FONT holds as their defaults.
void CPrintSettings::set_default_fonts() {
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(0xFF, 0xFF, 0xFF);
    default_fonts[FONT_TITLE] = make_font(36, 1, 1, black, 0, 0.05);
    default_fonts[FONT_SUBTITLE] = make_font(18, 1, 0, black, 0, 0.05);
    default_fonts[FONT_INSTRUCTIONS] = make_font(14, 0, 1, black, 0, 0.05);
    default_fonts[FONT_AUTHOR] = make_font(10, 0, 0, black, 0, 0.05);
    default_fonts[FONT_COPYRIGHT] = make_font(10, 0, 0, black, 0, 0.05);
    default_fonts[FONT_CHORD] = make_font(11, 0, 0, black, 0.01, 0.03);
    default_fonts[FONT_MEASURE_NUMBER] = make_font(8, 0, 0, RGB(0x51, 0x51, 0x51), 0.01, 0.03);
    default_fonts[FONT_COMMENTS] = make_font(10, 0, 0, black, 0.01, 0.05);
    // White text relies on the dark box colours that bind_keys gives part names and band styles;
    // change the two together, or the names vanish into a light box.
    default_fonts[FONT_PART_NAME] = make_font(10, 0, 0, white, 0.01, 0.05);
    default_fonts[FONT_BAND_STYLE] = make_font(10, 0, 0, white, 0.01, 0.025);
    default_fonts[FONT_TIME_SIG] = make_font(11.5, 0, 0, black, 0, 0);
    default_fonts[FONT_PAGE_NUMBER] = make_font(10, 0, 0, black, 0, 0);
}

// The eight key names are the same for each font, so each font needs a section to itself; two
// fonts in one section would share their values. The addresses passed on are used later by load
// and save, so `font` has to outlive the bindings. `def` is a separate record, which leaves the
// defaults untouched when the file is read.
void CPrintSettings::bind_font(const std::string& section, PRINT_FONT* font, const PRINT_FONT& def) {
    bind_string(section, "face_name", &font->face_name, def.face_name);
    bind_double(section, "font_point_size", &font->font_point_size, def.font_point_size);
    bind_int(section, "bold", &font->bold, def.bold);
    bind_int(section, "italic", &font->italic, def.italic);
    bind_int(section, "underline", &font->underline, def.underline);
    bind_color(section, "color", &font->color, def.color);
    bind_double(section, "top_margin", &font->top_margin, def.top_margin);
    bind_double(section, "bottom_margin", &font->bottom_margin, def.bottom_margin);
}

// Section and key strings are the file's format: rename one and the value in an existing file is
// no longer found. The last argument of each call is the default; the zeros in the class
// declaration are not. A new setting needs a line here to be loaded and saved, and one in
// clamp_values if it has a range.
void CPrintSettings::bind_keys() {
    // Has to come before the first bind_font below, which reads its defaults from this table.
    set_default_fonts();
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(0xFF, 0xFF, 0xFF);
    const std::string overall = "Overall", header = "Header", body = "Body", footer = "Footer";

    bind_double(overall, "extra_top_margin", &extra_top_margin, 0.05);
    bind_double(overall, "extra_bottom_margin", &extra_bottom_margin, 0.05);
    bind_double(overall, "extra_left_margin", &extra_left_margin, 0.05);
    bind_double(overall, "extra_right_margin", &extra_right_margin, 0.05);
    bind_int(overall, "first_measure", &first_measure, 0);
    bind_int(overall, "last_measure", &last_measure, 0);
    bind_color(overall, "page_bk_color", &page_bk_color, white);
    bind_int(header, "print_title", &print_title, 1);
    bind_font("Title Font", &title_font, default_fonts[FONT_TITLE]);
    bind_int(header, "print_subtitle", &print_subtitle, 1);
    bind_font("Subtitle Font", &subtitle_font, default_fonts[FONT_SUBTITLE]);
    bind_int(header, "print_instructions", &print_instructions, 1);
    bind_font("Instructions Font", &instructions_font, default_fonts[FONT_INSTRUCTIONS]);
    bind_int(header, "print_author", &print_author, 1);
    bind_font("Author Font", &author_font, default_fonts[FONT_AUTHOR]);
    bind_int(header, "print_copyright", &print_copyright, 1);
    bind_font("Copyright Font", &copyright_font, default_fonts[FONT_COPYRIGHT]);
    bind_int(header, "display_header_on_page_1_only", &display_header_on_page_1_only, 1);
    // Filed under Overall although it adjusts the body; moving it to Body would lose the value in
    // existing files.
    bind_double(overall, "right_margin_body_adjustment", &right_margin_body_adjustment, 0.01);
    bind_double(body, "measures_top_margin", &measures_top_margin, 0.125);
    bind_double(body, "measures_bottom_margin", &measures_bottom_margin, 0.125);
    bind_int(body, "measures_per_line", &measures_per_line, 4);
    bind_double(body, "min_chord_hash_fill_left_margin", &min_chord_hash_fill_left_margin, 0.125);
    bind_int(body, "print_hash_marks", &print_hash_marks, 0);
    bind_int(body, "hash_mark_type", &hash_mark_type, 4);
    bind_color(body, "hash_mark_color", &hash_mark_color, black);
    // The height modifiers are plain numbers, not inches, and clamp_values holds them to at least
    // 1.
    bind_double(body, "hash_mark_height_modifier_quarter", &hash_mark_height_modifier_quarter, 3.4);
    bind_double(body, "hash_mark_height_modifier_8th", &hash_mark_height_modifier_8th, 2.0);
    bind_double(body, "hash_mark_height_modifier_16th", &hash_mark_height_modifier_16th, 2.0);
    bind_double(body, "hash_mark_width_quarter", &hash_mark_width_quarter, 0.02);
    bind_double(body, "hash_mark_width_8th", &hash_mark_width_8th, 0.02);
    bind_double(body, "hash_mark_width_16th", &hash_mark_width_16th, 0.013);
    bind_double(body, "hash_mark_height_modifier_slash", &hash_mark_height_modifier_slash, 3.0);
    bind_double(body, "hash_mark_width_slash", &hash_mark_width_slash, 0.08);
    bind_double(body, "hash_mark_width_slash_pen", &hash_mark_width_slash_pen, 0.001);
    bind_double(body, "staff_height", &staff_height, 0.35);
    bind_double(body, "staff_pen_width", &staff_pen_width, 0.001);
    bind_color(body, "staff_color", &staff_color, black);
    bind_double(body, "chords_staff_padding", &chords_staff_padding, 0.01);
    bind_int(body, "print_chords", &print_chords, 1);
    bind_font("Chord Font", &chord_font, default_fonts[FONT_CHORD]);
    bind_int(body, "print_measure_number", &print_measure_number, 1);
    bind_int(body, "measure_number_display_type", &measure_number_display_type, 1);
    bind_font("Measure Number Font", &measure_number_font, default_fonts[FONT_MEASURE_NUMBER]);
    bind_int(body, "print_comments", &print_comments, 1);
    bind_font("Comments Font", &comments_font, default_fonts[FONT_COMMENTS]);
    bind_int(body, "print_part_names", &print_part_names, 1);
    bind_int(body, "line_break_before_part_names", &line_break_before_part_names, 0);
    bind_double(body, "line_break_extra_clear_padding_top", &line_break_extra_clear_padding_top, 0.05);
    bind_double(body, "line_break_extra_clear_padding_bottom", &line_break_extra_clear_padding_bottom, 0.05);
    bind_font("Part Name Font", &part_name_font, default_fonts[FONT_PART_NAME]);
    // A COLORREF keeps red in its lowest byte, so this blue is the number 0x00B36900, not
    // 0x000069B3.
    bind_color(body, "part_name_bk_color", &part_name_bk_color, RGB(0x00, 0x69, 0xB3));
    bind_color(body, "part_name_border_color", &part_name_border_color, black);
    bind_double(body, "part_name_border_width", &part_name_border_width, 0.01);
    bind_double(body, "part_name_outer_top_margin", &part_name_outer_top_margin, 0.062);
    bind_double(body, "part_name_outer_bottom_margin", &part_name_outer_bottom_margin, 0.062);
    bind_double(body, "part_name_min_outer_left_margin", &part_name_min_outer_left_margin, 0.062);
    bind_double(body, "part_name_min_outer_right_margin", &part_name_min_outer_right_margin, 0.062);
    bind_double(body, "part_name_inner_left_margin", &part_name_inner_left_margin, 0.062);
    bind_double(body, "part_name_inner_right_margin", &part_name_inner_right_margin, 0.062);
    bind_int(body, "print_band_style_changes", &print_band_style_changes, 1);
    bind_font("Band Style Font", &band_style_font, default_fonts[FONT_BAND_STYLE]);
    bind_color(body, "band_style_name_bk_color", &band_style_name_bk_color, RGB(0x65, 0x71, 0x99));
    bind_color(body, "band_style_name_border_color", &band_style_name_border_color, black);
    bind_double(body, "band_style_name_border_width", &band_style_name_border_width, 0.01);
    bind_int(body, "print_time_sigs", &print_time_sigs, 1);
    // The key carries the field's m_ prefix in the file as well, so tidying the name here would
    // orphan the stored value.
    bind_int(body, "m_show_time_sigs_on_every_line", &m_show_time_sigs_on_every_line, 0);
    bind_font("Time Sig Font", &time_sig_font, default_fonts[FONT_TIME_SIG]);
    bind_color(body, "time_sig_bk_color", &time_sig_bk_color, white);
    bind_double(body, "time_sig_outer_left_margin", &time_sig_outer_left_margin, 0.06);
    bind_double(body, "time_sig_outer_right_margin", &time_sig_outer_right_margin, 0.05);
    bind_double(body, "time_sig_inner_left_margin", &time_sig_inner_left_margin, 0.01);
    bind_double(body, "time_sig_inner_right_margin", &time_sig_inner_right_margin, 0.01);
    bind_int(body, "print_drum_fill_marks", &print_drum_fill_marks, 1);
    bind_color(body, "drum_fill_mark_color", &drum_fill_mark_color, RGB(0x67, 0x67, 0xD4));
    bind_double(body, "drum_fill_height_modifier", &drum_fill_height_modifier, 8.0);
    bind_double(body, "drum_fill_top_margin", &drum_fill_top_margin, 0.001);
    bind_int(footer, "print_page_numbers", &print_page_numbers, 1);
    bind_font("Page Number Font", &page_number_font, default_fonts[FONT_PAGE_NUMBER]);
    bind_int(footer, "skip_page_number_on_page_1", &skip_page_number_on_page_1, 0);
}

namespace {

// Changes `v` in place and expects lo <= hi. All three arguments must have the very same type, so
// limits for a double are written 0.0 or 1.0; a plain 0 would not compile.
template <class T>
void clamp_to(T& v, T lo, T hi) {
    // Each ordered comparison with a NaN is false, so the negated test is true and the NaN becomes
    // `lo`. The simpler `v < lo` would let it through.
    if (!(v >= lo)) v = lo;  // also a NaN from a hand-edited file
    if (v > hi) v = hi;
}

}  // namespace

// A hand-edited file must never make the printer divide by zero or draw off the page.
void CPrintSettings::clamp_values() {
    // A 0 in the file becomes 1 and a 40 becomes 16, so a line has at least one measure to share
    // its width.
    clamp_to(measures_per_line, 1, MAX_MEASURES_PER_LINE);
    // The array is sized by FONT_COUNT, so raising the count without adding the font here leaves a
    // null pointer at the end, which the loop below would dereference.
    PRINT_FONT* fonts[FONT_COUNT] = {&title_font,    &subtitle_font,       &instructions_font, &author_font,
                                     &copyright_font, &chord_font,         &measure_number_font, &comments_font,
                                     &part_name_font, &band_style_font,    &time_sig_font,       &page_number_font};
    for (PRINT_FONT* f : fonts) {
        clamp_to(f->font_point_size, 1.0, 500.0);
        clamp_to(f->top_margin, 0.0, MAX_LENGTH);
        clamp_to(f->bottom_margin, 0.0, MAX_LENGTH);
    }
    // The lower limit is above zero, unlike that of the margins, so the staff keeps some height
    // whatever the file says.
    clamp_to(staff_height, 0.01, MAX_LENGTH);
    // These start at 1 and not at 0, so that none reaches the printer as a zero divisor.
    for (double* m : {&hash_mark_height_modifier_quarter, &hash_mark_height_modifier_8th,
                      &hash_mark_height_modifier_16th, &hash_mark_height_modifier_slash, &drum_fill_height_modifier})
        clamp_to(*m, 1.0, 1000.0);
    // Zero is a fair margin or width, so only negative and oversized lengths change: -0.5 becomes
    // 0 and 9 becomes 4. The list is kept by hand; a length left out of it is not limited.
    for (double* m : {&extra_top_margin, &extra_bottom_margin, &extra_left_margin, &extra_right_margin,
                      &right_margin_body_adjustment, &measures_top_margin, &measures_bottom_margin,
                      &min_chord_hash_fill_left_margin, &chords_staff_padding, &drum_fill_top_margin,
                      &line_break_extra_clear_padding_top, &line_break_extra_clear_padding_bottom,
                      &part_name_outer_top_margin, &part_name_outer_bottom_margin, &part_name_min_outer_left_margin,
                      &part_name_min_outer_right_margin, &part_name_inner_left_margin, &part_name_inner_right_margin,
                      &time_sig_outer_left_margin, &time_sig_outer_right_margin, &time_sig_inner_left_margin,
                      &time_sig_inner_right_margin, &hash_mark_width_quarter, &hash_mark_width_8th,
                      &hash_mark_width_16th, &hash_mark_width_slash})
        clamp_to(*m, 0.0, MAX_LENGTH);
    // Pens have their own, much lower limit: a width of 1 inch, fine for a margin, is cut to 0.25
    // here.
    for (double* w : {&staff_pen_width, &hash_mark_width_slash_pen, &part_name_border_width,
                      &band_style_name_border_width})
        clamp_to(*w, 0.0, MAX_PEN_WIDTH);
    // Only the lower end is held, as no song is at hand here to tell how many measures there are.
    // The default of 0 passes unchanged.
    if (first_measure < 0) first_measure = 0;
    if (last_measure < 0) last_measure = 0;
}

// Clamping comes last because the values to be checked arrive with the base class's load; any
// earlier and the file's numbers would overwrite the clamped ones.
void CPrintSettings::load(const std::string& path) {
    rebind();
    // The class name in front is needed: a bare load(path) would call this override again without
    // end.
    CSettingsFile::load(path);
    clamp_values();
}

// After a load the bindings are still in place and point at the fields, so changes made since then
// are what gets written. The result is the base class's own.
bool CPrintSettings::save(const std::string& path) {
    // A record that was never loaded has no bindings yet; bind so every key is written.
    if (m_bindings.empty()) rebind();
    return CSettingsFile::save(path);
}
