/*
 * Connects the program's MIDI clipboard hooks to the wx clipboard, moving a MIDI file as raw bytes
 * under one custom format. Each function takes its own clipboard lock, which is released on every
 * return path.
 */
#include "app/ui/wx_midi_clipboard.h"

#include "base/message_boxes.h"
#include "fileio/midi_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

wxDataFormat smf_format() { return wxDataFormat(SMF_CLIPBOARD_FORMAT); }

bool clipboard_has_smf() {
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->IsSupported(smf_format());
}

bool clipboard_read_smf(std::string& bytes) {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(smf_format())) return false;
    wxCustomDataObject data(smf_format());
    // An empty object counts as no data, so `bytes` is changed only on success.
    if (!wxTheClipboard->GetData(data) || data.GetSize() == 0) return false;
    bytes.assign(static_cast<const char*>(data.GetData()), data.GetSize());
    return true;
}

bool clipboard_write_smf(const std::string& bytes) {
    wxClipboardLocker lock;
    if (!lock) {
        set_error_text_f("Unable to open the clipboard.");
        return false;
    }
    auto* data = new wxCustomDataObject(smf_format());
    data->SetData(bytes.size(), bytes.data());
    // Clears first so that no data of an earlier copy stays beside the new file.
    wxTheClipboard->Clear();
    if (!wxTheClipboard->SetData(data)) {   // the clipboard owns data from here on
        set_error_text_f("Unable to put the MIDI file on the clipboard.");
        return false;
    }
    // Flush asks the system to keep the data available after the program exits.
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
