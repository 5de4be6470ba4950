#pragma once
// The base of the range-edit dialogs: a template dialog whose option record begins
// with a range and a track choice (RANGE_EDIT_HEAD, document/range_edit.h).
//
// The base owns the shared controls, named by RANGE_EDIT_IDS in the dialog's table:
// From and Thru (CValueEdit items in measure.beat.tick on the song's time signatures,
// with spin arrows), "&All" and the track choice combo (a CColorComboBox the base
// makes read-only). A dialog derives, declares its table and fills in the virtuals:
//
//   class CQuantizeDlg : public CRangeEditDlg {
//   public:
//       explicit CQuantizeDlg(wxWindow* parent)
//           : CRangeEditDlg(parent, QUANTIZE_TEMPLATE, STANDARD_RANGE_IDS, true) {}
//       QUANTIZE_OPTIONS m_options{};                // begins with RANGE_EDIT_HEAD head
//   protected:
//       void init_controls() override;               // m_range = m_options.head; its own controls
//       void update_controls() override { m_range = m_options.head; show_range(); ...own fields...; }
//       void read_controls() override { read_range(); m_options.head = m_range; ...own fields...; }
//       const char* undo_name() const override { return "Quantize"; }
//       void apply(CEventList& events, std::uint32_t from, std::uint32_t to) override;
//   };
//
//   RANGE_EDIT_HEAD start = kept.head;               // the run's remembered record
//   range_edit_launch(song, start, view_list, false);
//   CQuantizeDlg dlg(parent);
//   dlg.m_song = &song; dlg.m_options = kept; dlg.m_options.head = start;
//   if (dlg.run() == IDOK) kept = dlg.m_options;
//
// What the base does:
// - `run` without a song ends at once with IDCANCEL and shows nothing.
// - Opening calls `init_controls`, which sets up the dialog's own controls and puts the
//   record's range into m_range; then it fills the track choice combo for that track
//   (the selected-events entry when offered) and calls `update_controls`.
// - A new track choice: read_controls, update_controls. "&All": read_controls, the whole
//   song, update_controls. Help shows the dialog's topic.
// - `show_range` writes the range and the choice and disables From and Thru for the
//   selected events; `read_range` takes them back (times through the song's map).
// - OK: read_controls, then apply_range_edit: a From after Thru or a choice without
//   tracks shows its warning and the dialog stays open; else one undo item, `apply` on
//   every chosen track, HINT_RANGE_EDITED, and the dialog ends with IDOK. A dialog whose
//   OK does something else (the Copy dialog) overrides `on_ok` and may use
//   `range_order_ok`.
#include "gui/controls/CTemplateDialog.h"
#include "core/document/range_edit.h"

#include <cstdint>
#include <vector>

class CColorComboBox;
class CEventList;
class CSong;
class CValueEdit;

// Fills the combo with the track choice texts for the song and `track` (the selected
// events of that track when offered), selecting nothing.
void fill_track_choice_combo(CSong& song, CColorComboBox& combo, int track, bool offer_selected_events);

// A dialog of the song's maps has From, Thru and "&All" but no track choice.
inline constexpr int NO_TRACK_CHOICE = 0;

struct RANGE_EDIT_IDS {
    int from;
    int thru;
    int all;
    int track_choice;
};

// A range dialog's table items (262 dialog units wide): the From, Thru and "&All" row at
// `y` with the track choice under it when the dialog has one, the dialog's own items,
// and OK, Cancel and Help (with the dialog's help context) at `buttons_y`.
std::vector<DIALOG_ITEM> range_dialog_items(const RANGE_EDIT_IDS& ids, int y, std::vector<DIALOG_ITEM> own,
                                            int buttons_y, int help_context);

class CRangeEditDlg : public CTemplateDialog {
public:
    CRangeEditDlg(wxWindow* parent, const DIALOG_TEMPLATE& dialog_template, const RANGE_EDIT_IDS& ids,
                  bool offer_selected_events);

    // IDCANCEL at once without a song.
    int run();

    CSong* m_song = nullptr;
    RANGE_EDIT_HEAD m_range;   // what the shared controls show

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

    virtual void init_controls() {}
    // Record to controls and enabling; the base's forms show and read the range only.
    virtual void update_controls() { show_range(); }
    virtual void read_controls() { read_range(); }
    virtual const char* undo_name() const { return ""; }
    virtual void apply(CEventList& events, std::uint32_t from, std::uint32_t to) {
        (void)events, (void)from, (void)to;
    }

    void show_range();
    void read_range();
    // From not after Thru; else the warning, and false.
    bool range_order_ok();
    void on_all();

    CValueEdit* from_edit() const;
    CValueEdit* thru_edit() const;
    CColorComboBox* track_combo() const;   // null without a track choice

private:
    const RANGE_EDIT_IDS m_ids;
    const bool m_offer_selected_events;
};
