/*
 * Loads a picture file into a wxBitmap, reporting a missing or unreadable file through the return
 * value alone.
 */
#include "app/ui/bitmap_files.h"

#include "base/CFilePath.h"
#include "base/data_folders.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

int load_bitmap_file(wxBitmap& bitmap, const std::string& path, int* width, int* height, bool from_bitmaps_folder) {
    const std::string file = from_bitmaps_folder ? g_bitmaps_folder + CFilePath(path).get_file_name() : path;
    const wxString name = wxString::FromUTF8(file);
    if (!wxFileName::FileExists(name)) return 0;
    wxLogNull quiet;   // a damaged file is a missing picture; the caller reports it
    wxImage image;
    if (!image.LoadFile(name, wxBITMAP_TYPE_ANY) || !image.IsOk()) return 0;
    // Assigned only after the image has loaded, so a failed load leaves the caller's bitmap and
    // sizes as they were.
    bitmap = wxBitmap(image);
    if (width) *width = bitmap.GetWidth();
    if (height) *height = bitmap.GetHeight();
    return 1;
}
