#pragma once
// The measures window's band style commands: Load Band Style (with the Load Style
// dialog), Load Drum Style, Load Musician Style, New Band Style, Assign Existing Band
// Style and Delete Current Band Style, and their menu items (the chord sheet sends its
// Shift+letter keys to them).
class CMeasuresView;
class wxMenu;
struct STYLE_LOADER;

namespace cmd {
inline constexpr int ASSIGN_BAND_STYLE = 32957;
inline constexpr int DELETE_CURRENT_BAND_STYLE = 32962;
inline constexpr int LOAD_BAND_STYLE = 32968;
inline constexpr int LOAD_DRUM_STYLE = 32969;
inline constexpr int LOAD_MUSICIAN_STYLE = 32970;
inline constexpr int NEW_BAND_STYLE = 32972;
}  // namespace cmd

// Binds the commands to the view by their menu ids.
void bind_band_style_commands(CMeasuresView& view);
// The commands' items at the end of a menu.
void append_band_style_items(wxMenu* menu);

// The commands themselves, for the tool bar and the keys.
void on_load_band_style(CMeasuresView& view);
void on_load_drum_style(CMeasuresView& view);
void on_load_musician_style(CMeasuresView& view);
void on_new_band_style(CMeasuresView& view);
void on_assign_band_style(CMeasuresView& view);
void on_delete_current_band_style(CMeasuresView& view);

// What the style file dialogs audition and load with: the view's loads, which redraw it.
STYLE_LOADER loader_for(CMeasuresView& view);
