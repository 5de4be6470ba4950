#include "gui/app/wx_midi_clipboard.h"

#include "gui/app/clipboard_targets.h"

#include "core/base/message_boxes.h"
#include "core/fileio/midi_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

wxDataFormat smf_format() { return wxDataFormat(SMF_CLIPBOARD_FORMAT); }

// The name another program gave the format, when it differs from ours only in case.
std::string offered_smf_name() {
    for (const std::string& name : clipboard_target_names())
        if (is_smf_clipboard_format_name(name)) return name;
    return {};
}

// GTK answers a clipboard question in a nested event loop, where timers and updates run
// and may ask the clipboard again (a tool bar refreshing its buttons): the inner question
// then finds nothing rather than re-entering the clipboard.
bool g_clipboard_busy = false;

struct ClipboardBusy {
    ClipboardBusy() { g_clipboard_busy = true; }
    ~ClipboardBusy() { g_clipboard_busy = false; }
    ClipboardBusy(const ClipboardBusy&) = delete;
    ClipboardBusy& operator=(const ClipboardBusy&) = delete;
};

bool clipboard_has_smf() {
    if (g_clipboard_busy) return false;
    const ClipboardBusy busy;
    {
        wxClipboardLocker lock;
        if (!lock) return false;
        if (wxTheClipboard->IsSupported(smf_format())) return true;
    }
    return !offered_smf_name().empty();
}

bool clipboard_read_smf(std::string& bytes) {
    if (g_clipboard_busy) return false;
    const ClipboardBusy busy;
    {
        wxClipboardLocker lock;
        if (!lock) return false;
        if (wxTheClipboard->IsSupported(smf_format())) {
            wxCustomDataObject data(smf_format());
            if (!wxTheClipboard->GetData(data) || data.GetSize() == 0) return false;
            bytes.assign(static_cast<const char*>(data.GetData()), data.GetSize());
            return true;
        }
    }
    const std::string name = offered_smf_name();
    return !name.empty() && read_clipboard_target(name, bytes);
}

bool clipboard_write_smf(const std::string& bytes) {
    if (g_clipboard_busy) {
        set_error_text_f("Unable to open the clipboard.");
        return false;
    }
    const ClipboardBusy busy;
    wxClipboardLocker lock;
    if (!lock) {
        set_error_text_f("Unable to open the clipboard.");
        return false;
    }
    auto* data = new wxCustomDataObject(smf_format());
    data->SetData(bytes.size(), bytes.data());
    wxTheClipboard->Clear();
    if (!wxTheClipboard->SetData(data)) {   // the clipboard owns data from here on
        set_error_text_f("Unable to put the MIDI file on the clipboard.");
        return false;
    }
    wxTheClipboard->Flush();
    return true;
}

}  // namespace

void install_wx_midi_clipboard() {
    SMF_CLIPBOARD_HOOKS hooks;
    hooks.has_format = clipboard_has_smf;
    hooks.read = clipboard_read_smf;
    hooks.write = clipboard_write_smf;
    set_smf_clipboard_hooks(std::move(hooks));
}
