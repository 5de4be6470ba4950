#pragma once
// Export and import of the colour schemes of the chord sheet and the tracks view:
// what the colour pages' buttons do, without the file dialogs.
#include <string>

// The extension and filter of scheme files. The save dialog takes COLOR_SCHEME_EXTENSION
// as its default, so an exported file is one that the import filter lists.
inline constexpr const char* COLOR_SCHEME_EXTENSION = "exp";
inline constexpr const char* COLOR_SCHEME_FILTER = "Exported Settings (*.exp)|*.exp||";

// The chosen path with ".exp" added when its file name has no extension.
std::string color_scheme_export_path(const std::string& chosen);

// Writes the current settings' colours of the scheme; throws CIniFileException.
void export_measures_color_scheme(const std::string& path);
void export_tracks_color_scheme(const std::string& path);
// Sets the scheme's settings from the file; colours it lacks take the scheme defaults.
// False, changing nothing, when the file cannot be read or holds none of the scheme's keys.
bool import_measures_color_scheme(const std::string& path);
bool import_tracks_color_scheme(const std::string& path);
