#pragma once
// "Event Filter": which kinds of events, and which controller numbers, an operation
// takes. It edits its own copy of an EVENT_FILTER; the song is never touched.
#include "gui/controls/CTemplateDialog.h"
#include "core/model/CEventList.h"

inline constexpr int EF_NOTES_ID = 5479;
inline constexpr int EF_PATCH_ID = 5480;
inline constexpr int EF_KEY_AFTERTOUCH_ID = 5478;
inline constexpr int EF_CHANNEL_AFTERTOUCH_ID = 5476;
inline constexpr int EF_PITCH_WHEEL_ID = 5481;
inline constexpr int EF_CONTROLLERS_ID = 5477;
inline constexpr int EF_CONTROLLER_LIST_ID = 5475;
inline constexpr int EF_PRESETS_ID = 5482;
inline constexpr int EVENT_FILTER_HELP_ID = 398;

class CEventFilterDlg : public CTemplateDialog {
public:
    explicit CEventFilterDlg(wxWindow* parent);

    EVENT_FILTER m_filter{};

    void update_controls();
    void read_controls();
    void choose_preset(int row);

protected:
    void on_init() override;
    void on_ok() override;
};

// Runs the dialog on a copy of the filter; after OK the copy comes back. True on OK.
bool edit_event_filter(EVENT_FILTER& filter, wxWindow* parent);
