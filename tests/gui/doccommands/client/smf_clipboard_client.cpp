// A second program on the system clipboard, for the clipboard tests:
//   smf_clipboard_client read NAME FILE    writes the data offered under NAME to FILE
//   smf_clipboard_client offer NAME FILE   offers FILE's bytes under NAME for a few seconds
// Exit code 0 on success; 4 when nothing is offered under NAME.
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/timer.h>

#include <fstream>
#include <iterator>
#include <string>

class ClientApp : public wxApp {
public:
    bool OnInit() override { return argc == 4; }
    int OnRun() override {
        const wxString mode = argv[1];
        const wxDataFormat format(argv[2]);
        const std::string file = argv[3].utf8_string();
        if (mode == "read") return read(format, file);
        if (mode == "offer") return offer(format, file);
        return 2;
    }

private:
    static int read(const wxDataFormat& format, const std::string& file) {
        wxClipboardLocker lock;
        if (!lock) return 3;
        if (!wxTheClipboard->IsSupported(format)) return 4;
        wxCustomDataObject data(format);
        if (!wxTheClipboard->GetData(data)) return 5;
        std::ofstream out(file, std::ios::binary);
        out.write(static_cast<const char*>(data.GetData()), static_cast<std::streamsize>(data.GetSize()));
        return out ? 0 : 6;
    }
    int offer(const wxDataFormat& format, const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto* data = new wxCustomDataObject(format);
        data->SetData(bytes.size(), bytes.data());
        {
            wxClipboardLocker lock;
            if (!lock) return 3;
            wxTheClipboard->Clear();
            if (!wxTheClipboard->SetData(data)) return 5;
        }
        // The owner answers the requests of other programs while its loop runs.
        wxTimer stop;
        stop.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ExitMainLoop(); });
        stop.StartOnce(8000);
        SetExitOnFrameDelete(false);
        wxApp::OnRun();
        return 0;
    }
};

wxIMPLEMENT_APP(ClientApp);
