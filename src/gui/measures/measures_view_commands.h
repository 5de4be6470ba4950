#pragma once
// The measures view's menu and key commands: punch and loop at the chord cursor or the
// time selection, measures per line, hash marks, copy, cut, paste and delete of measures,
// deleting chords, the drum fill and context menus, chord enharmonics and the left-click
// chord preview switch.
class CMeasuresView;
class wxMenu;

void bind_measures_view_commands(CMeasuresView& view);

// The view's menu ("&Measures"): the main menu bar's copy and the context menu's tail.
wxMenu* make_measures_menu();
