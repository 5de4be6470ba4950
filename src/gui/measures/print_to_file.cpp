/*
 * Proposes a PDF path for printing by writing its URI into the GTK settings inside wx's print
 * data, and keeps one set of print data for the run. The GTK functions are looked up by name at
 * run time, so a failed lookup ends in false or an empty string.
 */
#include "gui/measures/print_to_file.h"

#include "core/base/data_folders.h"
#include "core/base/settings_values.h"
#include "core/measures/print_file_names.h"
#include "gui/document/CVorbelDoc.h"

#include <wx/cmndata.h>
#include <wx/printdlg.h>
#include <wx/gtk/print.h>

#include <dlfcn.h>

namespace {

// GtkPrintSettings' key of the file Print to File writes (GTK_PRINT_SETTINGS_OUTPUT_URI).
constexpr const char* OUTPUT_URI_KEY = "output-uri";

using SettingsSet = void (*)(GtkPrintSettings*, const char*, const char*);
using SettingsGet = const char* (*)(GtkPrintSettings*, const char*);

// Null when the native data is not of the GTK kind; both callers test for it.
GtkPrintSettings* gtk_settings_of(wxPrintData& data) {
    auto* native = wxDynamicCast(data.GetNativeData(), wxGtkPrintNativeData);
    return native ? native->GetPrintConfig() : nullptr;
}

}  // namespace

std::string print_file_for(CVorbelDoc* doc) {
    if (!doc) return {};
    // The current song folder wins; the path from the settings serves only while that is empty.
    const std::string folder = g_song_folder.empty() ? g_settings_values.song_path : g_song_folder;
    return proposed_print_path(doc->has_been_saved() ? doc->GetFilename().utf8_string() : std::string(),
                               doc->song_name(), folder);
}

bool propose_print_file(wxPrintData& data, const std::string& path) {
    GtkPrintSettings* settings = gtk_settings_of(data);
    auto set = reinterpret_cast<SettingsSet>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set"));
    if (!settings || !set || path.empty()) return false;
    set(settings, OUTPUT_URI_KEY, file_uri(path).c_str());
    return true;
}

std::string proposed_print_uri(wxPrintData& data) {
    GtkPrintSettings* settings = gtk_settings_of(data);
    auto get = reinterpret_cast<SettingsGet>(dlsym(RTLD_DEFAULT, "gtk_print_settings_get"));
    const char* uri = settings && get ? get(settings, OUTPUT_URI_KEY) : nullptr;
    return uri ? uri : "";
}

namespace {

// Made at first use and never deleted, so no destructor runs at exit.
wxPrintData& print_data() {
    static wxPrintData* data = new wxPrintData;   // for the whole run
    return *data;
}

}  // namespace

const wxPrintData& kept_print_data() { return print_data(); }

void keep_print_data(const wxPrintData& data) { print_data() = data; }

void prepare_print_dialog_data(wxPrintDialogData& data, CVorbelDoc* doc) {
    data.SetAllPages(true);
    // The result is ignored: if nothing could be proposed, the dialog still opens with its other
    // data.
    propose_print_file(data.GetPrintData(), print_file_for(doc));
}
