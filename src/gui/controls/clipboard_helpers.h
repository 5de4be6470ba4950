#pragma once
// Text and files on the system clipboard. Each returns 1 when the data reached the
// clipboard and 0 otherwise; the text functions tell the user why, the file function
// writes the reason into `error_text` for its caller to show.
#include <string>
#include <vector>

int copy_text_to_clipboard(const std::string& text);
// The strings joined without separators; an empty list leaves the clipboard alone.
int copy_strings_to_clipboard(const std::vector<std::string>& strings);
// The file's bytes under the clipboard format of that name.
int copy_file_to_clipboard(const std::string& path, const std::string& format_name, std::string* error_text);
