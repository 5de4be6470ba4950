// The style tree's editing commands and the others that neither create, load, save nor
// delete single items: rename, clipboard, multi-delete, mute and solo, track
// assignments, drum style, compiling and exporting riffs, the keyboard's menu.
#include "gui/styleeditor/style_tree_commands.h"

#include "gui/base/shell_services.h"
#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CChecklistDlg.h"
#include "gui/controls/CChooseDlg.h"
#include "core/document/CUndoManager.h"
#include "core/document/document_hints.h"
#include "core/styleeditor/style_editor_rules.h"
#include "core/styleeditor/style_toolbar_rules.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CStyleTreeEditing.h"
#include "gui/styleeditor/style_tree_menus.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tree_cmd;
using PATH = STYLE_ITEM_PATH;

// Null without a song, and also when the song has no undo manager; callers test the result before
// recording.
CUndoManager* undo_of(CSongTreeView& view) {
    CSong* song = view.get_song();
    return song ? song->m_undo_manager : nullptr;
}

void send_hint(CSongTreeView& view, int hint) {
    if (CVorbelDoc* doc = view.doc()) doc->send_hint(hint);
}

void mark_modified(CSongTreeView& view) {
    if (CVorbelDoc* doc = view.doc()) doc->set_modified(true);
}

// False as well when the view has no editing object, which disables the command instead of
// dereferencing null.
bool not_editing(CSongTreeView& view) { return view.editing() && !view.editing()->editing_label(); }

// ---- rename and clipboard -------------------------------------------------------------

bool can_copy(CSongTreeView& v, const PATH&) { return v.editing() && v.editing()->can_edit(0); }
bool can_paste(CSongTreeView& v, const PATH&) { return v.editing() && v.editing()->can_edit(2); }
// Needs three things at once: pasting is possible, the selection is no deeper than a band style,
// and the copy buffer holds a band style. With a groove selected or a riff copied the command
// stays disabled.
bool can_paste_band(CSongTreeView& v, const PATH& p) {
    return can_paste(v, p) && p.level <= STYLE_LEVEL_BAND_STYLE &&
           global_copy_buffer().m_content_type == CCopyBuffer::CONTENT_BAND_STYLE;
}

void rename(CSongTreeView& v, const PATH&) {
    if (const wxTreeItemId item = v.tree_ctrl()->GetSelection(); item.IsOk()) v.tree_ctrl()->EditLabel(item);
}

// Uses editing() without a test, because can_copy, the matching enabled check, has already
// required it.
void copy(CSongTreeView& v, const PATH&) { v.editing()->copy_selected_item(); }

// Copying comes first, since the deletion takes away the record to be copied. The deletion is run
// as the ordinary delete command for the item's level, with grooves and transitions told apart by
// is_transition.
void cut(CSongTreeView& v, const PATH& p) {
    v.editing()->copy_selected_item();
    // The copy stays in the clipboard whatever the deletion does.
    run_style_tree_command(v, style_tree_delete_command(static_cast<int>(p.level), p.is_transition != 0));
    v.refresh_frame();
}

void paste(CSongTreeView& v, const PATH&) {
    v.editing()->paste_into_selected_item();
    mark_modified(v);
}

void assign_band_style_to_measure(CSongTreeView& v, const PATH& p) {
    shell_services().stop_playback();
    if (CSong* song = v.get_song()) song->assign_band_style_to_measure(p.lpband_style);
}

// The path is fetched again after the paste, because `p` describes the selection and the records
// as they were before it. If the selection now lies in no band style, the paste stands and nothing
// is assigned.
void paste_band_and_assign(CSongTreeView& v, const PATH& p) {
    paste(v, p);
    PATH now{};
    if (v.get_current_path(now) && now.lpband_style) assign_band_style_to_measure(v, now);
}

// ---- track assignments -----------------------------------------------------------------

bool has_band(CSongTreeView&, const PATH& p) { return p.lpband_style != nullptr; }
bool has_musician(CSongTreeView&, const PATH& p) { return p.lpmusician != nullptr; }
bool band_used(CSongTreeView& v, const PATH& p) {
    return p.lpband_style && v.get_song() && v.get_song()->is_band_style_used(p.lpband_style);
}

// With `one` false the id passed is 0, which stands for all musicians of the band style; with
// `one` true and a musician whose id is 12, it is 12. The band style must be in use by the song,
// the same condition the menu state tests through band_used.
void assign_musicians(CSongTreeView& v, const PATH& p, bool one) {
    shell_services().stop_playback();
    CSong* song = v.get_song();
    if (!song || !p.lpband_style || !song->is_band_style_used(p.lpband_style)) return;
    if (one && !p.lpmusician) return;
    song->assign_musicians_with_undo(p.lpband_style, one ? p.lpmusician->id : 0, false);
}

// The undo item is a precondition here: without it the assignments are left alone, the user is
// warned and the tree is rebuilt.
void clear_track_assignments(CSongTreeView& v, const PATH& p) {
    CUndoManager* undo = undo_of(v);
    if (!undo || !undo->add_band_style_item("Clear Track Assignments", p.lpband_style)) {
        warning_box("Unable to set undo.");
        v.rebuild(true);
        return;
    }
    CSong::clear_musician_track_assignments(p.lpband_style);
    send_hint(v, HINT_SONG_CHANGED);
}

// The undo item is recorded before track_id is overwritten, so that it can hold the old
// assignment. Unlike the command for the whole band style, this one goes ahead when there is no
// undo manager.
void clear_track_assignment(CSongTreeView& v, const PATH& p) {
    if (CUndoManager* undo = undo_of(v)) undo->add_musician_style_item("Clear Track Assignment", p.lpmusician);
    p.lpmusician->track_id = 0;
    send_hint(v, HINT_SONG_CHANGED);
}

// ---- drum style --------------------------------------------------------------------------

void save_drum_style(CSongTreeView& v, const PATH& p) {
    CSong* song = v.get_song();
    if (!song) return;
    // The id is what survives the file dialog; the pointer in `p` may not.
    const std::uint32_t id = p.lpband_style->id;
    const std::string name = make_valid_file_name(p.lpband_style->name) + ".dsty";
    CFilePath chosen;
    if (!chosen.ask_save_path(g_drum_style_folder, g_drum_style_folder + name, "dsty", "Drum Styles (*.dsty)|*.dsty||",
                              0))
        return;
    // The dialog ran its own events: the band style is looked up again.
    BAND_STYLE* band = song->find_band_style(id);
    // The band style was removed while the dialog was open, so there is nothing left to save.
    if (!band) return;
    // Nothing between Freeze and Thaw may return early, or the tree would stay frozen. The error
    // is therefore kept and reported after the Thaw.
    v.tree_ctrl()->Freeze();
    const int err = save_drum_style_file(*song, chosen.get_path(), band);
    v.tree_ctrl()->Thaw();
    if (err)
        report_error(err);
    else
        g_last_drum_style_folder = chosen.get_folder();
}

// ---- deleting several items ---------------------------------------------------------------

struct MULTI_DELETE {
    // Wording of one checklist dialog. In delete_vorbin_styles the caption also names the undo
    // item.
    const char* caption;
    const char* message;
    int help_id;
};

// The names keep the array's order, so mark i of the dialog belongs to element i of the array.
template <class Array>
std::vector<std::string> names_of(const Array& array) {
    std::vector<std::string> names;
    for (const auto& item : array) names.emplace_back(item.name);
    return names;
}

// The ticked marks, or empty after Cancel or with nothing ticked.
std::vector<std::uint8_t> ask_marks(CSongTreeView& v, const MULTI_DELETE& what, std::vector<std::string> names) {
    if (names.empty()) return {};
    CChecklistDlg dlg(v.GetFrame());
    dlg.m_title = what.caption;
    dlg.m_message = what.message;
    dlg.m_help_id = what.help_id;
    // The marks are sized before the next line moves `names` away; in the other order the size
    // would be read from a moved-from vector.
    dlg.m_checks.assign(names.size(), 0);
    dlg.m_items = std::move(names);
    if (dlg.run() != IDOK) return {};
    // A single tick is enough to return the whole vector, one mark per name. For three names with
    // the second ticked that is 0, 1, 0. All zeros fall through to the empty result, so callers
    // test just for empty.
    for (const std::uint8_t c : dlg.m_checks)
        if (c) return dlg.m_checks;
    return {};
}

// Works in three stages: ask for the marks, find the musician again by id, then record undo and
// delete by marks. The marks are positions in the array as it was when the dialog opened, hence
// the count check: five marks for a musician who now has four grooves delete nothing.
void delete_vorbin_styles(CSongTreeView& v, const PATH& p, bool transitions) {
    CSong* song = v.get_song();
    if (!song || !p.lpmusician) return;
    const std::uint32_t id = p.lpmusician->id;
    const MULTI_DELETE what = transitions
                                  ? MULTI_DELETE{"Delete Transitions", "Select the transitions to delete", 473}
                                  : MULTI_DELETE{"Delete Grooves", "Select the grooves to delete", 472};
    const std::vector<std::uint8_t> marks =
        ask_marks(v, what, names_of(transitions ? p.lpmusician->transitions : p.lpmusician->grooves));
    // The dialog ran its own events: the musician is looked up again.
    int level = 0, transition = 0;
    // The cast holds just when the id still names a musician, so `level` is checked below before
    // `m` is dereferenced.
    auto* m = static_cast<MUSICIAN_STYLE*>(song->find_style_item_by_id(id, &level, &transition));
    if (marks.empty() || !m || level != STYLE_LEVEL_MUSICIAN ||
        marks.size() != (transitions ? m->transitions.count() : m->grooves.count()))
        return;
    CUndoManager* undo = undo_of(v);
    // A deletion that could not be undone is not carried out.
    if (!undo || !undo->add_musician_style_item(what.caption, m)) {
        warning_box("Unable to set undo.");
        return;
    }
    const int err = transitions ? song->delete_transitions(m, marks.data()) : song->delete_grooves(m, marks.data());
    // The rebuild replaces the nodes, so the musician is selected again by id and the selection
    // handler is then called to bring the view up to date. An error is reported last, when the
    // tree already matches whatever the deletion did.
    v.rebuild(false);
    v.select_item_by_id(id, false);
    v.on_sel_changed();
    if (err) report_error(err);
}

// Follows the same stages as delete_vorbin_styles, one level lower. Grooves and transitions share
// the record type, so is_transition chooses the wording here and the deletion itself is the same
// for both.
void delete_riffs(CSongTreeView& v, const PATH& p) {
    CSong* song = v.get_song();
    if (!song || !p.lpvorbin_style) return;
    const std::uint32_t id = p.lpvorbin_style->id;
    const bool transition = p.is_transition != 0;
    const char* caption = transition ? "Delete Transition Riffs" : "Delete Groove Riffs";
    const MULTI_DELETE what{caption,
                            transition ? "Select the transition riffs to delete" : "Select the groove riffs to delete",
                            466};
    // The dialog can let the song change, so the record is found again by id, and its level and
    // riff count must still fit the marks.
    const std::vector<std::uint8_t> marks = ask_marks(v, what, names_of(p.lpvorbin_style->riffs));
    int level = 0, is_transition = 0;
    auto* vorbin = static_cast<VORBIN_STYLE*>(song->find_style_item_by_id(id, &level, &is_transition));
    if (marks.empty() || !vorbin || level != STYLE_LEVEL_VORBIN || marks.size() != vorbin->riffs.count()) return;
    CUndoManager* undo = undo_of(v);
    if (!undo || !undo->add_vorbin_style_item(caption, vorbin)) {
        warning_box("Unable to set undo.");
        return;
    }
    const int err = song->delete_riffs(vorbin, marks.data());
    v.rebuild(false);
    v.select_item_by_id(id, false);
    v.on_sel_changed();
    if (err) report_error(err);
}

// The level test asks for the musician itself to be selected, since the path of an item below it
// carries lpmusician too. It also comes first to guard the dereference.
bool has_grooves(CSongTreeView&, const PATH& p) {
    return p.level == STYLE_LEVEL_MUSICIAN && p.lpmusician->groove_count() > 0;
}
bool has_transitions(CSongTreeView&, const PATH& p) {
    return p.level == STYLE_LEVEL_MUSICIAN && p.lpmusician->transition_count() > 0;
}
bool has_riffs(CSongTreeView&, const PATH& p) {
    return p.level == STYLE_LEVEL_VORBIN && p.lpvorbin_style->riff_count() > 0;
}
// The tree's menus have separate ids for groove riffs and transition riffs, so each needs its own
// condition; the tool bar's single command uses has_riffs for both.
bool has_groove_riffs(CSongTreeView& v, const PATH& p) { return !p.is_transition && has_riffs(v, p); }
bool has_transition_riffs(CSongTreeView& v, const PATH& p) { return p.is_transition && has_riffs(v, p); }

// ---- mute and solo -----------------------------------------------------------------------

int g_clear_mute_solo_choice = 0;   // remembered for the run of the program

// A riff is left out because clear_mute_and_solo works on containers and has no case for it.
bool can_clear_mute_solo(CSongTreeView&, const PATH& p) {
    return p.level >= STYLE_LEVEL_SONG && p.level < STYLE_LEVEL_RIFF;
}

void clear_mute_and_solo(CSongTreeView& v, const PATH&) {
    CSong* song = v.get_song();
    if (!song) return;
    // The id is noted before the dialog runs, and the item is looked up by it afterwards; the path
    // passed in is not used.
    const std::uint32_t id = v.selected_id();
    static const std::vector<std::string> choices = {"Clear mute and solo.", "Clear mute only.", "Clear solo only."};
    CChooseDlg dlg(v.GetFrame());
    dlg.m_title = "Clear Mute and Solo";
    dlg.m_prompt = "Select the items you want to clear";
    dlg.m_selection = g_clear_mute_solo_choice;
    if (dlg.run(choices) != IDOK || dlg.m_selection < 0) return;
    g_clear_mute_solo_choice = dlg.m_selection;
    const std::uint8_t zero = 0;
    // A null pointer leaves that flag alone, a pointer to zero clears it. Choice 0 passes both
    // pointers, choice 1 has a null `solo` and clears mute, choice 2 has a null `mute` and clears
    // solo.
    const std::uint8_t* mute = g_clear_mute_solo_choice != 2 ? &zero : nullptr;
    const std::uint8_t* solo = g_clear_mute_solo_choice != 1 ? &zero : nullptr;
    PATH now{};
    int level = 0, transition = 0;
    // Ends quietly if the item disappeared while the dialog was open. Otherwise `now` holds the
    // current records for the switch below.
    if (!song->find_style_item_by_id(id, &level, &transition, nullptr, &now)) return;
    CUndoManager* undo = undo_of(v);
    // The flags are cleared even when no undo item could be recorded.
    switch (now.level) {
        case STYLE_LEVEL_VORBIN:
            if (undo) undo->add_vorbin_style_item("Clear Mute and Solo for all Riffs", now.lpvorbin_style);
            CSong::set_vorbin_style_mute_solo(now.lpvorbin_style, mute, solo);
            break;
        case STYLE_LEVEL_MUSICIAN:
            if (undo) undo->add_musician_style_item("Clear Mute and Solo for all Grooves and Trans", now.lpmusician);
            CSong::set_musician_mute_solo(now.lpmusician, mute, solo);
            break;
        case STYLE_LEVEL_BAND_STYLE:
            if (undo) undo->add_band_style_item("Clear Mute and Solo for all Musicians", now.lpband_style);
            CSong::set_band_style_mute_solo(now.lpband_style, mute, solo);
            break;
        // The song level covers the whole store, so its undo item takes in all band styles, where
        // the other cases record one record each.
        case STYLE_LEVEL_SONG:
            if (undo) undo->add_all_band_styles_item("Clear Mute and Solo for all Band Styles", now.lpstore);
            song->set_all_mute_solo(mute, solo);
            break;
        default: return;
    }
    // The pools are rebuilt after the flags have changed; a non-null result locates a failure, and
    // its code is reported. The selection handler runs either way, so the page shows the new
    // flags.
    if (const STYLE_ERROR_LOCATION* failed = song->build_style_pools()) report_error(static_cast<int>(failed->code));
    v.on_sel_changed();
}

// ---- riffs ----------------------------------------------------------------------------------

bool has_riff(CSongTreeView&, const PATH& p) { return p.lpriff != nullptr; }
bool riff_has_events(CSongTreeView&, const PATH& p) { return p.lpriff && p.lpriff->events.count() > 0; }

// Relies on has_riff for a non-null lpriff. The undo item is recorded before compiling, which
// changes the riff, and the selection handler runs even after an error so that the page shows the
// riff as it now is.
void compile(CSongTreeView& v, const PATH& p, bool quick) {
    CSong* song = v.get_song();
    if (!song) return;
    if (CUndoManager* undo = undo_of(v)) undo->add_riff_item(quick ? "Quick Compile Riff" : "Compile Riff", p.lpriff);
    const int err = quick ? song->compile_riff(p.lpriff) : song->compile_riff_with_setup(p.lpriff);
    if (err) report_error(err);
    v.on_sel_changed();
}

// `to_clipboard` is 0 for a file and 1 for the clipboard. The musician and band style above the
// riff go along with it, so the path must be that of a riff in the tree.
void export_riff(CSongTreeView& v, const PATH& p, int to_clipboard) {
    CSong* song = v.get_song();
    if (!song || !v.doc()) return;
    if (const int err = song->export_riff_as_midi(to_clipboard, p.lpriff, p.lpmusician, p.lpband_style))
        report_error(err);
}

bool has_selection(CSongTreeView& v, const PATH&) { return v.tree_ctrl() && v.tree_ctrl()->GetSelection().IsOk(); }

// Each row gives the tree menu id, the tool bar id, the enabled test and the action, with 0 for a
// menu that lacks the command. The lookup returns the first row that matches, so an id used twice
// would hide the later row. An action that needs several tree ids has several rows, as
// paste_band_and_assign and delete_riffs do. Many actions dereference path members untested, so a
// row's test must cover what its action needs: has_musician, for example, guards
// clear_track_assignment.
const STYLE_TREE_COMMAND EDIT_COMMANDS[] = {
    {RENAME, 0, [](CSongTreeView& v, const PATH& p) { return p.level >= STYLE_LEVEL_SONG && not_editing(v); }, rename},
    {COPY, 0, can_copy, copy},
    {CUT, 0, can_copy, cut},
    {PASTE, stcmd::PASTE, can_paste, paste},
    {32778, stcmd::PASTE_AND_ASSIGN, can_paste_band, paste_band_and_assign},
    {32945, 0, can_paste_band, paste_band_and_assign},
    {32772, stcmd::ASSIGN_BAND_STYLE, has_band, assign_band_style_to_measure},
    {32773, stcmd::ASSIGN_ALL_MUSICIANS, band_used,
     [](CSongTreeView& v, const PATH& p) { assign_musicians(v, p, false); }},
    {32863, stcmd::ASSIGN_MUSICIAN, [](CSongTreeView& v, const PATH& p) { return p.lpmusician && band_used(v, p); },
     [](CSongTreeView& v, const PATH& p) { assign_musicians(v, p, true); }},
    {32774, stcmd::CLEAR_ALL_TRACKS, has_band, clear_track_assignments},
    {32864, stcmd::CLEAR_MUSICIAN_TRACK, has_musician, clear_track_assignment},
    {32780, stcmd::SAVE_DRUM_STYLE, has_band, save_drum_style},
    {32866, stcmd::DELETE_GROOVES, has_grooves,
     [](CSongTreeView& v, const PATH& p) { delete_vorbin_styles(v, p, false); }},
    {32867, stcmd::DELETE_TRANSITIONS, has_transitions,
     [](CSongTreeView& v, const PATH& p) { delete_vorbin_styles(v, p, true); }},
    {32819, 0, has_groove_riffs, delete_riffs},
    {33037, 0, has_transition_riffs, delete_riffs},
    {0, stcmd::DELETE_RIFFS, has_riffs, delete_riffs},
    {33132, 0, can_clear_mute_solo, clear_mute_and_solo},
    {32913, stcmd::COMPILE_RIFF, has_riff, [](CSongTreeView& v, const PATH& p) { compile(v, p, false); }},
    {32919, stcmd::QUICK_COMPILE_RIFF, has_riff, [](CSongTreeView& v, const PATH& p) { compile(v, p, true); }},
    {32915, stcmd::EXPORT_RIFF, riff_has_events, [](CSongTreeView& v, const PATH& p) { export_riff(v, p, 0); }},
    {32916, stcmd::EXPORT_RIFF_CLIPBOARD, riff_has_events,
     [](CSongTreeView& v, const PATH& p) { export_riff(v, p, 1); }},
    {CONTEXT_MENU_KEY, 0, has_selection, [](CSongTreeView& v, const PATH&) { v.editing()->open_menu_from_keyboard(); }},
};

}  // namespace

// The table has static storage, so the span stays valid for the lookup, which keeps it between
// calls.
std::span<const STYLE_TREE_COMMAND> style_tree_edit_commands() { return EDIT_COMMANDS; }
