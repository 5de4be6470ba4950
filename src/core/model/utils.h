#pragma once
// Small helpers shared by the model and the windows: text and path fix-ups, numbers,
// rectangles, colours and GUIDs as text and back, array searches, the program's own
// version text and opening files in the desktop's default program. No state.
#include "core/base/win_types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#pragma pack(push, 1)
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
#pragma pack(pop)
static_assert(sizeof(GUID) == 16);

// --- text and paths -------------------------------------------------------------

// Removes the line end of a line read from a file: one carriage return, then one line
// feed, then the carriage return of a CR LF pair (files written on Windows).
void trim_trailing_cr_lf(char* text);
void trim_trailing_cr_lf(std::string& text);
// Removes trailing blanks (only blanks, not other white space).
void trim_trailing_spaces(char* text);
void trim_trailing_spaces(std::string& text);

// Paths use '/'; a backslash counts as a separator too (old files and settings).
// Appends '/' unless the text already ends in a separator. The C form needs the
// size of the buffer and returns false (text unchanged) when there is no room.
bool add_trailing_backslash(char* text, std::size_t buffer_size);
void add_trailing_backslash_cstring(std::string& text);
// Drops one trailing separator of a non-empty text.
void remove_trailing_backslash_cstring(std::string& text);

// Texts longer than max_len keep their start and end around the filler.
std::string shorten_middle(std::string_view text, std::size_t max_len, std::string_view filler);

// Spins on the millisecond tick count.
void busy_wait_ms(uint32_t ms);

// --- numbers as text ------------------------------------------------------------
std::string int_to_string(int32_t value);
std::string char_to_string(int8_t value);
std::string short_to_string(int16_t value);
std::string uint_to_string(uint32_t value);
std::string uchar_to_string(uint8_t value);
std::string ushort_to_string(uint16_t value);
std::string ulong_to_string(uint32_t value);
std::string hex_to_string(int32_t value);

// --- rectangles, hexadecimal, GUIDs, colours -----------------------------------
std::string rect_to_string(const RECT& rect);
RECT string_to_rect(std::string_view text, const RECT& default_rect);
uint16_t parse_hex_word(std::string_view text);
std::string guid_to_string(const GUID& guid);
// 16 x value(first) + value(second); a character that is no hex digit counts 0.
uint8_t hex_pair_to_byte(char first, char second);
// "#rrggbb"; any other text gives default_color.
COLORREF color_from_text(std::string_view text, COLORREF default_color = 0);
std::string color_to_text(COLORREF color);


// --- arrays ----------------------------------------------------------------------
// 1 and the index of the first equal element, or 0.
int find_in_string_array(const std::vector<std::string>& strings, std::string_view text,
                         bool case_sensitive, int* index = nullptr);
// Stable, ascending, ignoring case.
void sort_string_array_nocase(std::vector<std::string>& strings);
int find_ptr_in_array(const void* pointer, const std::vector<void*>* array, int* index = nullptr);

// --- the program file and the desktop --------------------------------------------
std::string get_program_file_path();
std::string get_product_version();
std::string get_title_and_version();

// Opens a file, folder or address in the desktop's default program ("xdg-open").
// The file is handed over as one argument, never through a shell command line. The
// desktop opener takes one target only, so `parameters` are not passed on. Returns as
// soon as the opener started (false when it could not start: there is none), never
// waiting for it; `failed` is called later, on another thread, when the opener ends
// without success (no program for the file).
bool shell_open(const std::string& file, const std::string& parameters = {}, std::function<void()> failed = {});
// Opens the file manager on a path; with `select` (the path names a file) it opens the
// file's folder. `explore` and `root` have no counterpart on the desktop here.
bool explore_path(const std::string& path, bool explore, bool select, bool root);

// Replaces the launcher behind shell_open (tests); returns the previous one. The
// launcher receives the argument vector (program first) and returns success.
using ShellLauncher = std::function<bool(const std::vector<std::string>& argv)>;
ShellLauncher set_shell_launcher(ShellLauncher launcher);
