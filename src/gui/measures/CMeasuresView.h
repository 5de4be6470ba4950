#pragma once
// The song as a chord sheet, in its own frame: the position read-out strip above the
// sheet (CMeasuresCanvas), answering the document's update hints.
#include "gui/base/CSongWindowView.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>

class CChordEntryDlg;
class CChordPositionReadout;
class CMeasuresPrinter;
class CPrintSettings;
class wxPrintDialogData;
class wxPrintout;
class CMeasuresCanvas;
class CMeasuresToolBar;
class CSong;
class CVorbelDoc;

class CMeasuresView : public CSongWindowView {
public:
    CMeasuresView() = default;
    ~CMeasuresView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool delete_window) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnActivateView(bool activate, wxView* activated, wxView* deactivated) override;
    std::string frame_title() const override;
    wxWindow* keyboard_window() const override;

    // Print (57607): the settings dialog, then the chord sheet through the print job.
    void on_print();
    // Runs a print job; the program's prints through the system print dialog, which
    // starts from `data` and leaves the user's choice in it. Tests put in a job that
    // writes a file.
    static std::function<bool(CMeasuresView& view, wxPrintout& printout, wxPrintDialogData& data)> s_run_printout;
    CPrintSettings* print_settings() const { return m_print_settings.get(); }

    CVorbelDoc* doc() const;
    CSong* song() const;
    CMeasuresCanvas* canvas() const { return m_canvas; }
    CChordPositionReadout* readout() const { return m_readout; }
    // Runs a command as its menu item would (the view's handlers, else the document's).
    void run_command(int command);
    CMeasuresToolBar* toolbar() const { return m_toolbar; }
    // View Tool Bar: destroys the tool bar, or creates it above the sheet.
    void toggle_toolbar();
    // The chord entry window: destroyed when it is open, else opened beside the sheet.
    void toggle_chord_entry_window();
    // The open chord entry window, or null.
    CChordEntryDlg* chord_entry_window() const;

protected:
    void create_content(wxWindow* frame) override;

private:
    void create_toolbar(wxWindow* frame, wxSizer& sizer);
    void refresh_chord_entry_window();

    CMeasuresCanvas* m_canvas = nullptr;
    CChordPositionReadout* m_readout = nullptr;
    std::unique_ptr<CPrintSettings> m_print_settings;  // from the first print on
    std::unique_ptr<CMeasuresPrinter> m_printer;       // while a print runs
    CMeasuresToolBar* m_toolbar = nullptr;
    wxWeakRef<wxDialog> m_chord_entry;   // the chord entry window; null once it is gone

    wxDECLARE_DYNAMIC_CLASS(CMeasuresView);
};
