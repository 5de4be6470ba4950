// The style tree's commands that create, load, save and delete items, and the MIDI
// import into a riff. Each works on the selected node; the tool bar's commands first
// select the item of their level in the path, then do what the tree's command does.
#include "gui/styleeditor/style_tree_commands.h"
#include "gui/styleeditor/style_tree_menus.h"

#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "core/document/CUndoManager.h"
#include "core/document/band_style_loads.h"
#include "core/document/document_hints.h"
#include "core/styleeditor/style_editor_rules.h"
#include "core/styleeditor/style_item_commands.h"
#include "core/styleeditor/style_toolbar_rules.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/CMidiFileImport.h"
#include "core/fileio/midi_clipboard.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CChooseMusicianStylesDlg.h"
#include "gui/styleeditor/CSelectMusicianTypeDlg.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CStyleTreeEditing.h"

#include <wx/utils.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each pair is a label and its pattern split by a bar, and a double bar closes the list. The
// one-pair filters are opened with index 0, so load_band_style's index 2 picks the third pair
// here, the one matching both extensions.
constexpr const char* BAND_AND_DRUM_FILTER =
    "Band Styles (*.bsty)|*.bsty|Drum Styles (*.dsty)|*.dsty|Band and Drum Styles (*.bsty;*.dsty)|*.bsty;*.dsty||";
constexpr const char* BAND_STYLE_FILTER = "Band Styles (*.bsty)|*.bsty||";
constexpr const char* MUSICIAN_FILTER = "Musician Styles (*.msty)|*.msty||";
constexpr const char* VORBIN_FILTER = "Vorbin Styles (*.vsty)|*.vsty||";
constexpr const char* RIFF_FILTER = "Riffs (*.riff)|*.riff||";
constexpr const char* MIDI_FILTER = "MIDI Files (*.mid)|*.mid||";

constexpr const char* ASSIGN_BAND_STYLE_QUESTION =
    "Assign this band style to a measure?\n\nIf you answer no you must manually assign this band style to a measure "
    "before it can be composed.";
constexpr const char* ASSIGN_MUSICIAN_QUESTION =
    "Assign this musician to a track?\n\nIf you answer no you must manually assign this musician to a track before "
    "it can be composed.";
constexpr const char* UNPLACED_BAND_STYLE_QUESTION =
    "This band style is not currently assigned to a measure. Unless it is assigned to at least one measure it cannot "
    "be composed. \n\nWould you like to assign the band style to a measure now?";
constexpr const char* IMPORT_NOTICE =
    "You are importing a MIDI file into this riff. Be aware that only the first track in the MIDI file is used, the "
    "other tracks are ignored. To use other parts of the MIDI file, open it from the File menu then use the MIDI To "
    "Style dialog to convert the MIDI data to groove and riff data.\n\nAlso, note that before the composer can use "
    "this riff it must be compiled. You can compile the riff from the Style Editor tool bar or by clicking the Edit "
    "button in the riff's Piano Roll editor.";

// Tree menu ids of commands other groups carry out.
constexpr int ASSIGN_BAND_STYLE_TO_MEASURE = 32772, ASSIGN_MUSICIAN_TO_TRACK = 32863;

// The name each open dialog chose last, for the run of the program.
std::string g_last_band_style_name, g_last_musician_name, g_last_groove_riff_name, g_last_transition_riff_name,
    g_last_midi_name;

// The tree drawn once at the end of a change, with the busy cursor meanwhile.
class TreeRedrawLock {
public:
    // A view without a tree control is accepted: the pointer stays null and both ends skip it, so
    // only the busy cursor remains. Freeze and Thaw are counted by wxWidgets, so locks may nest,
    // and the tree draws again when the last one ends.
    explicit TreeRedrawLock(CSongTreeView& view) : m_tree(view.tree_ctrl()) {
        if (m_tree) m_tree->Freeze();
    }
    // The body runs before the members are destroyed, so the tree is thawed first and the normal
    // cursor comes back after that. Since the work is in the destructor, the early returns in the
    // commands need no cleanup of their own.
    ~TreeRedrawLock() {
        if (m_tree) m_tree->Thaw();
    }
    // A copy would call Thaw a second time for a single Freeze, so copying is ruled out.
    TreeRedrawLock(const TreeRedrawLock&) = delete;
    TreeRedrawLock& operator=(const TreeRedrawLock&) = delete;

private:
    wxTreeCtrl* m_tree;
    wxBusyCursor m_busy;
};

// Gives null when the view has no document, so callers must test the result; undo_recorded treats
// null like a failed record.
CUndoManager* undo_of(CSongTreeView& view) { return view.doc() ? view.doc()->get_undo_manager() : nullptr; }

// The view goes along as the second argument, as the one the hint comes from. Without a document
// nothing is sent.
void send_hint(CSongTreeView& view, int hint) {
    if (CVorbelDoc* d = view.doc()) d->send_hint(hint, &view);
}

// A style operation's error, then the tree again from the song node.
void fail(CSongTreeView& view, int code, bool file = false) {
    // The flag chooses between the two reporters: report_error for codes from reading or loading
    // files, show_error_code for codes from operations on the song. The tree is rebuilt after the
    // message in both cases, so callers can simply return.
    if (file)
        report_error(code);
    else
        show_error_code(code);
    view.rebuild(true);
}

// A load that failed after its undo item was recorded: the file named, the item dropped.
void failed_load(CSongTreeView& view, CSong& song, const std::string& path, int code) {
    // The undo item is dropped before fail rebuilds the tree, so the nodes are made from the store
    // as it stands after the discard. Pointers into the store taken before the load must not be
    // used after this call.
    discard_style_undo(song);
    fail(view, name_load_failure(path, code), true);
}

void undo_failed(CSongTreeView& view) {
    warning_box("Unable to set undo.");
    view.rebuild(true);
}

// Call this before the change, because the undo item has to hold the state from before it. The add
// function follows the opposite rule to the song's operations: non-zero means recorded, whereas
// their non-zero codes are errors. On false the user has been warned and the tree rebuilt, so the
// caller must leave without changing anything.
bool undo_recorded(CSongTreeView& view, const std::function<int(CUndoManager&)>& add) {
    CUndoManager* undo = undo_of(view);
    if (undo && add(*undo)) return true;
    undo_failed(view);
    return false;
}

// Records the whole style store rather than one item, which the load commands and New Band Style
// use. The caller must already have checked that m_isr_song is not null.
bool store_undo_recorded(CSongTreeView& view, CSong& song, const char* name) {
    return undo_recorded(view, [&](CUndoManager& u) { return u.add_all_band_styles_item(name, song.m_isr_song); });
}

// The id of the path's record at a level; 0 for none.
std::uint32_t id_at_level(const STYLE_ITEM_PATH& path, int level) {
    // Zero doubles as "no such record", so open_level can test the result alone without looking at
    // the pointers. A level that is not listed, such as the song's, also gives 0.
    switch (level) {
        case STYLE_LEVEL_BAND_STYLE: return path.lpband_style ? path.lpband_style->id : 0;
        case STYLE_LEVEL_MUSICIAN: return path.lpmusician ? path.lpmusician->id : 0;
        case STYLE_LEVEL_VORBIN: return path.lpvorbin_style ? path.lpvorbin_style->id : 0;
        case STYLE_LEVEL_RIFF: return path.lpriff ? path.lpriff->id : 0;
        default: return 0;
    }
}

// Selects the path's item of the level (the tool bar's commands start below it) and
// gives the selection's path again; false when there is no such item.
bool open_level(CSongTreeView& view, const STYLE_ITEM_PATH& path, int level, STYLE_ITEM_PATH& now) {
    // With a riff selected and STYLE_LEVEL_VORBIN asked for, the id of the riff's vorbin is looked
    // up and selected, and the path read back then ends at that vorbin. When the level already
    // matches, the selection is left alone. It can only move to a record the path holds, so a
    // selected band style cannot lead down to a riff.
    if (int(path.level) != level) {
        const std::uint32_t id = id_at_level(path, level);
        if (!id) return false;
        view.select_item_by_id(id, false);
    }
    // The path is read again because the selection may just have moved. From here on callers use
    // this one, not the path they were given. It may have been filled in even when the result is
    // false, so it counts only on true.
    if (!view.get_current_path(now)) return false;
    if (int(now.level) != level) {
        show_error_code(ERR_INVALID_SONG_TREE_ITEM_TYPE);
        return false;
    }
    return true;
}

// The length is bounded by the field's size, so a name that fills its array without a closing zero
// is still read correctly and never past its end.
std::string text_of(const char* field, std::size_t size) { return {field, strnlen(field, size)}; }
// Takes the size from the array's type, so it needs the field itself; a plain pointer has no such
// size and must use the two-argument form.
template <std::size_t N>
std::string text_of(const char (&field)[N]) {
    return text_of(field, N);
}

// ---- enabled -----------------------------------------------------------------------

bool has_song(CSongTreeView& view, const STYLE_ITEM_PATH&) { return view.get_song() != nullptr; }
// These tests ask for a record anywhere on the path, not for the selected level. A band style
// command therefore stays enabled while one of its riffs is selected, and open_level then moves
// the selection up to the band style.
bool has_band_style(CSongTreeView&, const STYLE_ITEM_PATH& p) { return p.lpband_style != nullptr; }
bool has_musician(CSongTreeView&, const STYLE_ITEM_PATH& p) { return p.lpmusician != nullptr; }
bool has_vorbin(CSongTreeView&, const STYLE_ITEM_PATH& p) { return p.lpvorbin_style != nullptr; }
// Grooves and transitions share lpvorbin_style, so the pointer alone cannot tell them apart;
// is_transition decides which of the two commands is enabled.
bool has_groove(CSongTreeView&, const STYLE_ITEM_PATH& p) { return p.lpvorbin_style && !p.is_transition; }
bool has_transition(CSongTreeView&, const STYLE_ITEM_PATH& p) { return p.lpvorbin_style && p.is_transition; }
bool has_riff(CSongTreeView&, const STYLE_ITEM_PATH& p) { return p.lpriff != nullptr; }
// Relies on the level values rising from the song downwards, so new levels must keep that order.
bool below_song(CSongTreeView&, const STYLE_ITEM_PATH& p) { return p.level >= STYLE_LEVEL_BAND_STYLE; }
// Deleting works on the selected item itself, never on one above it.
template <int LEVEL, int TRANSITION = -1>
bool selected_is(CSongTreeView&, const STYLE_ITEM_PATH& p) {
    // The default of -1 skips the second test, so levels without the distinction ignore it. With 0
    // or 1 the flag must match exactly: selected_is<STYLE_LEVEL_VORBIN, 1> is true for a selected
    // transition and false for a groove.
    return int(p.level) == LEVEL && (TRANSITION < 0 || int(p.is_transition) == TRANSITION);
}
// A harmony musician takes no grooves. load_vorbins tests the composer type again, so a change to
// the rule here must be made there as well.
bool takes_grooves(CSongTreeView&, const STYLE_ITEM_PATH& p) {
    return p.lpmusician && p.lpmusician->composer_type != COMPOSER_HARMONY;
}
// Narrower than takes_grooves: a drum fill musician can have grooves but no transitions.
bool takes_transitions(CSongTreeView&, const STYLE_ITEM_PATH& p) {
    return p.lpmusician && p.lpmusician->composer_type != COMPOSER_HARMONY &&
           p.lpmusician->composer_type != COMPOSER_DRUM_FILL;
}
bool riff_and_midi_clipboard(CSongTreeView&, const STYLE_ITEM_PATH& p) {
    return p.lpriff && find_smf_clipboard_format();
}

// ---- new -----------------------------------------------------------------------------

void new_band_style(CSongTreeView& view, const STYLE_ITEM_PATH&) {
    CSong* song = view.get_song();
    if (!song || !view.tree_ctrl()) return;
    // The root is selected before anything else, as the new band style becomes its child.
    const wxTreeItemId root = view.tree_ctrl()->GetRootItem();
    view.select_and_show(root);
    if (!song->m_isr_song) {
        view.rebuild(true);
        return;
    }
    TreeRedrawLock lock(view);
    if (!store_undo_recorded(view, *song, "New Band Style")) return;
    // The new style is appended, so after success back() is the new one and its id can be handed
    // to the tree. On failure back() would be an older style, or there would be none, which is why
    // the code is tested first.
    if (const int code = song->add_band_styles(1)) return fail(view, code);
    view.pages().band_style = BAND_STYLE_PAGE_MAIN;
    view.add_tree_node(root, song->m_isr_song->band_styles.back().id);
}

void new_vorbin(CSongTreeView& view, const STYLE_ITEM_PATH& path, bool transition) {
    STYLE_ITEM_PATH now{};
    CSong* song = view.get_song();
    if (!song || !open_level(view, path, STYLE_LEVEL_MUSICIAN, now)) return;
    // The musician comes from the path read after the selection moved. Its own undo item is enough
    // here, since both lists that can grow belong to it.
    MUSICIAN_STYLE* m = now.lpmusician;
    TreeRedrawLock lock(view);
    const char* name = transition ? "New Transition" : "New Groove";
    if (!undo_recorded(view, [&](CUndoManager& u) { return u.add_musician_style_item(name, m); })) return;
    if (const int code = transition ? song->add_transitions(m, 1) : song->add_grooves(m, 1)) return fail(view, code);
    // The id is read from the same list the item was just appended to. The parent node is found by
    // the musician's id, so no tree item has to be kept across the change.
    const std::uint32_t id = transition ? m->transitions.back().id : m->grooves.back().id;
    view.add_tree_node(view.find_item_by_id(m->id), id);
}

void new_riff(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    STYLE_ITEM_PATH now{};
    CSong* song = view.get_song();
    if (!song || !open_level(view, path, STYLE_LEVEL_VORBIN, now)) return;
    VORBIN_STYLE* v = now.lpvorbin_style;
    TreeRedrawLock lock(view);
    // Only the vorbin that receives the riff is recorded, as its riff list is all that changes.
    if (!undo_recorded(view, [&](CUndoManager& u) { return u.add_vorbin_style_item("New Riff", v); })) return;
    if (const int code = song->add_riffs(v, 1)) return fail(view, code);
    view.pages().riff = RIFF_PAGE_MAIN;
    view.add_tree_node(view.find_item_by_id(v->id), v->riffs.back().id);
}

void new_musician_from_tool(CSongTreeView& view, const STYLE_ITEM_PATH& path, int tool_command) {
    STYLE_ITEM_PATH now{};
    if (!open_level(view, path, STYLE_LEVEL_BAND_STYLE, now)) return;
    // style_tree_add_musician works on the current selection, so open_level must have put it on
    // the band style first. A tool command without a preset does nothing beyond that selection.
    if (const NEW_MUSICIAN_PRESET* p = new_musician_preset(tool_command))
        style_tree_add_musician(view, p->style_patch_name, "", p->composer_type, p->musician_type);
}

// ---- delete --------------------------------------------------------------------------

void delete_band_style(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    CSong* song = view.get_song();
    if (!song) return;
    // The delete commands do not go through open_level: moving up to a parent would delete more
    // than the user selected. A path whose level does not match is an error instead.
    if (!path.lpband_style || path.level != STYLE_LEVEL_BAND_STYLE) return fail(view, ERR_INVALID_SONG_TREE_ITEM_TYPE);
    // Found before the deletion, because the path's pointer refers to the record that is about to
    // go.
    const wxTreeItemId node = view.find_item_by_id(path.lpband_style->id);
    {
        TreeRedrawLock lock(view);
        std::uint16_t count = 0;
        // An index equal to or above the count means the id was not found. With 3 band styles,
        // valid results are 0 to 2.
        const std::uint16_t index = song->find_band_style_index(path.lpband_style->id, &count);
        if (index >= count) {
            fail(view, ERR_INVALID_BAND_STYLE_INDEX);
        } else if (undo_recorded(view, [&](CUndoManager& u) {
                       // The song is recorded along with the styles because the deletion also
                       // changes the song's own list: the changes that referred to the style are
                       // removed from m_band_style_list further down.
                       return u.add_song_item(UNDO_SONG_AND_STYLES, "Delete Band Style", song);
                   })) {
            if (const int code = song->delete_band_style(index)) {
                fail(view, code);
            } else {
                // Deleting a style leaves entries in the song that point to nothing; the range
                // from 0 to 0xFFFFFFFF removes them over the whole song. The count from before
                // shows whether any went: 5 entries becoming 4 sends the hint, 5 staying 5 does
                // not.
                const std::uint32_t before = song->m_band_style_list.count();
                song->remove_orphan_band_style_changes(0, 0xFFFFFFFF);
                if (song->m_band_style_list.count() != before) send_hint(view, HINT_STYLE_MARKS_CHANGED);
                view.delete_node(node);
            }
        }
    }
    // Sent after the inner block, so the tree has been thawed and the cursor restored before other
    // views react.
    send_hint(view, HINT_STYLE_CONTENT_CHANGED);
    send_hint(view, HINT_STYLE_MARKS_CHANGED);
}

void delete_musician(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    CSong* song = view.get_song();
    if (!song) return;
    if (!path.lpmusician || path.level != STYLE_LEVEL_MUSICIAN) return fail(view, ERR_INVALID_SONG_TREE_ITEM_TYPE);
    if (!path.lpband_style) return fail(view, ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR);
    {
        TreeRedrawLock lock(view);
        BAND_STYLE* band = path.lpband_style;
        // The index is signed, with negative values for not found, so it is tested against 0
        // before being compared as unsigned. Converted first, -1 would become a huge number.
        const int index = CSong::find_musician_index(band, path.lpmusician->id);
        const wxTreeItemId node = view.find_item_by_id(path.lpmusician->id);
        if (index < 0 || std::size_t(index) >= band->musicians.count()) {
            fail(view, ERR_INVALID_MUSICIAN_STYLE_INDEX);
        } else if (undo_recorded(view,
                                 [&](CUndoManager& u) { return u.add_band_style_item("Delete Musician", band); })) {
            if (const int code = song->delete_musician(band, std::uint32_t(index)))
                fail(view, code);
            else
                view.delete_node(node);
        }
    }
    send_hint(view, HINT_STYLE_CONTENT_CHANGED);
}

void delete_vorbin(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    CSong* song = view.get_song();
    if (!song) return;
    if (!path.lpvorbin_style || path.level != STYLE_LEVEL_VORBIN) return fail(view, ERR_INVALID_SONG_TREE_ITEM_TYPE);
    MUSICIAN_STYLE* m = path.lpmusician;
    if (!m) return fail(view, ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR);
    const bool transition = path.is_transition != 0;
    // The id is copied because lpvorbin_style points to an element of the list being shortened.
    // After the deletion it may refer to a neighbour or to nothing, while the copied id still
    // finds the tree node to remove.
    const std::uint32_t id = path.lpvorbin_style->id;
    // The flag must pick the same list for the search, the count and the deletion. An index from
    // the grooves used on the transitions would remove an unrelated item.
    const int index = transition ? CSong::find_transition_index(m, id) : CSong::find_groove_index(m, id);
    const std::size_t count = transition ? m->transitions.count() : m->grooves.count();
    if (index < 0 || std::size_t(index) >= count) return fail(view, ERR_INVALID_VORBIN_STYLE_INDEX);
    TreeRedrawLock lock(view);
    const char* name = transition ? "Delete Transition" : "Delete Groove";
    if (!undo_recorded(view, [&](CUndoManager& u) { return u.add_musician_style_item(name, m); })) return;
    const auto at = std::uint32_t(index);
    const int code = transition ? song->delete_transition(m, at) : song->delete_groove(m, at);
    if (code) return fail(view, code);
    view.delete_node(view.find_item_by_id(id));
}

void delete_riff(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    CSong* song = view.get_song();
    if (!song) return;
    if (!path.lpriff || path.level != STYLE_LEVEL_RIFF) return fail(view, ERR_INVALID_SONG_TREE_ITEM_TYPE);
    VORBIN_STYLE* v = path.lpvorbin_style;
    if (!v)
        return fail(view, path.is_transition ? ERR_UNABLE_TO_RETRIEVE_TRANS_STYLE_PTR
                                             : ERR_UNABLE_TO_RETRIEVE_GROOVE_STYLE_PTR);
    // Copied before the riff is deleted, as the node is looked up only afterwards and lpriff is no
    // longer valid by then.
    const std::uint32_t id = path.lpriff->id;
    const int index = CSong::find_riff_index(v, id);
    if (index < 0 || std::size_t(index) >= v->riffs.count()) return fail(view, ERR_INVALID_RIFF_INDEX);
    TreeRedrawLock lock(view);
    if (!undo_recorded(view, [&](CUndoManager& u) { return u.add_vorbin_style_item("Delete Riff", v); })) return;
    if (const int code = song->delete_riff(v, std::uint32_t(index))) return fail(view, code);
    view.delete_node(view.find_item_by_id(id));
}

// The tool bar's Delete Current is the Del key's command of the level.
void delete_current(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    run_style_tree_command(view, style_tree_delete_command(static_cast<int>(path.level), path.is_transition != 0));
}

// ---- load ----------------------------------------------------------------------------

// The open dialog of a kind; false when cancelled. The remembered name changes only on OK.
bool ask_open(std::string& path, std::string& folder, std::string& remembered, const char* extension,
              const char* filter, int filter_index) {
    CFilePath chosen;
    // Until a name has been remembered the dialog starts with a pattern such as "*.bsty"; later it
    // starts with the last name chosen. The folder is not set from the chosen path here: the
    // loaders do that themselves once the file has loaded, so a bad file does not change where the
    // next dialog opens.
    const std::string start = remembered.empty() ? std::string("*.") + extension : remembered;
    if (!chosen.ask_open_path(folder, start, extension, filter, remembered, filter_index)) return false;
    remembered = chosen.get_file_name();
    path = chosen.get_path();
    return true;
}

std::string folder_of(const std::string& path) { return CFilePath(path).get_folder(); }

// Selects the node of the id after a rebuild; false (and the song node) when it has none.
bool select_loaded(CSongTreeView& view, std::uint32_t id) {
    // Needs a rebuild first, because nodes for newly loaded items do not exist until then. An id
    // of 0 means the caller found nothing loaded and is handled like an id without a node. On
    // false, callers skip the follow-up questions, which need the new item selected.
    if (!id || !view.find_item_by_id(id).IsOk()) {
        view.rebuild(true);
        return false;
    }
    view.select_item_by_id(id, false);
    view.on_sel_changed();
    return true;
}

void load_band_style(CSongTreeView& view, const STYLE_ITEM_PATH&) {
    CSong* song = view.get_song();
    if (!song || !song->m_isr_song || !view.tree_ctrl()) return;
    view.select_and_show(view.tree_ctrl()->GetRootItem());
    std::string path;
    if (!ask_open(path, g_band_style_folder, g_last_band_style_name, "bsty", BAND_AND_DRUM_FILTER, 2)) return;
    // A file that cannot be loaded is refused before anything is recorded.
    if (const int code = read_band_style_file_alone(path)) return fail(view, code, true);
    std::uint32_t loaded = 0;
    {
        TreeRedrawLock lock(view);
        if (!store_undo_recorded(view, *song, "Load Band Style")) return;
        if (const int code = load_band_style_file(*song, path)) return failed_load(view, *song, path, code);
        g_band_style_folder = folder_of(path);
        // The last band style in the store is taken as the loaded one. The id is copied out of the
        // block because it has to survive the rebuild.
        if (song->m_isr_song->band_styles.count()) loaded = song->m_isr_song->band_styles.back().id;
        view.rebuild(false);
        if (!select_loaded(view, loaded)) return;
    }
    // Asked outside the block, so the box appears over a drawn tree without the busy cursor. The
    // command works on the selection, which select_loaded has just put on the new style.
    if (yes_no_box(ASSIGN_BAND_STYLE_QUESTION) == IDYES) run_style_tree_command(view, ASSIGN_BAND_STYLE_TO_MEASURE);
}

void load_musician(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    CSong* song = view.get_song();
    STYLE_ITEM_PATH now{};
    if (!song || !song->m_isr_song || !open_level(view, path, STYLE_LEVEL_BAND_STYLE, now)) return;
    std::string file;
    if (!ask_open(file, g_musician_style_folder, g_last_musician_name, "msty", MUSICIAN_FILTER, 0)) return;
    if (!now.lpband_style) {
        warning_box("Unable to get current band style pointer.");
        return;
    }
    if (const int code = read_musician_style_file_alone(file)) return fail(view, code, true);
    // The id and the musician count are taken before the load, since the pointer may be stale
    // afterwards. The id finds the band style again, and the count marks where the new musicians
    // begin.
    const std::uint32_t band_id = now.lpband_style->id;
    const std::size_t before = now.lpband_style->musicians.count();
    std::uint32_t loaded = 0;
    BAND_STYLE* band = nullptr;
    {
        TreeRedrawLock lock(view);
        if (!store_undo_recorded(view, *song, "Load Musician")) return;
        if (const int code = load_musician_style_file(*song, file, now.lpband_style, false))
            return failed_load(view, *song, file, code);
        g_musician_style_folder = folder_of(file);
        // The load may have moved the store's arrays.
        band = song->find_band_style(band_id);
        if (band) {
            // One file can bring several musicians, so all the new ones are unlinked from any
            // track they came with. If the band style had 3 and the file adds 2, entries 3 and 4
            // get track_id 0 and the id of entry 4 becomes the selection. The earlier entries keep
            // their tracks.
            for (std::size_t i = before; i < band->musicians.count(); ++i) band->musicians[i].track_id = 0;
            if (band->musicians.count() > before) loaded = band->musicians.back().id;
        }
        send_hint(view, HINT_MUSICIANS_ADDED);
        view.rebuild(false);
        if (!select_loaded(view, loaded)) return;
    }
    // The band pointer cannot be null here: had the band style not been found, loaded would still
    // be 0 and select_loaded would have ended the command. A musician can be given a track at once
    // only if its band style is used in the song; otherwise the style's own placing is offered
    // first.
    if (song->is_band_style_used(band)) {
        if (yes_no_box(ASSIGN_MUSICIAN_QUESTION) == IDYES) run_style_tree_command(view, ASSIGN_MUSICIAN_TO_TRACK);
    } else if (yes_no_box(UNPLACED_BAND_STYLE_QUESTION) == IDYES) {
        // The selection is on the loaded musician at this point, but the measure command needs the
        // band style, so it is moved up before the command runs.
        view.select_item_by_id(band_id, false);
        run_style_tree_command(view, ASSIGN_BAND_STYLE_TO_MEASURE);
    }
}

// Walks down by position, testing each index before use, so a negative or outdated one gives null.
// Indices 0, 2 and 1 with is_transition clear lead to the second groove of the third musician in
// the first band style. The pointer holds only until the store's arrays change again.
VORBIN_STYLE* vorbin_at(ISR_SONG& store, const STYLE_ITEM_PATH& at) {
    if (at.band_style_index < 0 || std::size_t(at.band_style_index) >= store.band_styles.count()) return nullptr;
    BAND_STYLE& b = store.band_styles[std::size_t(at.band_style_index)];
    if (at.musician_index < 0 || std::size_t(at.musician_index) >= b.musicians.count()) return nullptr;
    MUSICIAN_STYLE& m = b.musicians[std::size_t(at.musician_index)];
    auto& list = at.is_transition ? m.transitions : m.grooves;
    if (at.vorbin_index < 0 || std::size_t(at.vorbin_index) >= list.count()) return nullptr;
    return &list[std::size_t(at.vorbin_index)];
}

void load_riff(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    CSong* song = view.get_song();
    STYLE_ITEM_PATH now{};
    if (!song || !song->m_isr_song || !open_level(view, path, STYLE_LEVEL_VORBIN, now)) return;
    // Riffs for grooves and for transitions keep separate last names but share g_riff_folder. The
    // reference lets ask_open update whichever of the two applies.
    std::string& remembered = now.is_transition ? g_last_transition_riff_name : g_last_groove_riff_name;
    std::string file;
    if (!ask_open(file, g_riff_folder, remembered, "riff", RIFF_FILTER, 0)) return;
    if (const int code = read_riff_file_alone(file)) return report_error(code), void();
    // Kept for its indices; its pointers must not be used once the load has run.
    const STYLE_ITEM_PATH at = now;
    TreeRedrawLock lock(view);
    if (!store_undo_recorded(view, *song, "Load Riff")) return;
    // A failure does not return early: the discard has replaced the store's arrays, so the tree
    // needs the same rebuild and new selection as after success.
    if (const int code = load_riff_file(*song, file, now.lpband_style, now.lpmusician, now.lpvorbin_style)) {
        report_error(name_load_failure(file, code));
        discard_style_undo(*song);
    } else
        g_riff_folder = folder_of(file);
    // Found again by place: a load gives every groove, transition and riff a fresh id,
    // and a failed one puts back the store's arrays.
    VORBIN_STYLE* v = vorbin_at(*song->m_isr_song, at);
    view.rebuild(false);
    // The last riff is the loaded one after success, and simply the last existing one after a
    // failure. A vorbin without riffs, or one not found, passes 0, which selects the song node.
    select_loaded(view, v && v->riffs.count() ? v->riffs.back().id : 0);
}

void load_vorbins(CSongTreeView& view, const STYLE_ITEM_PATH& path, bool transitions) {
    STYLE_ITEM_PATH now{};
    if (!view.tree_ctrl() || !view.tree_ctrl()->GetSelection().IsOk()) {
        view.rebuild(true);
        return;
    }
    if (!path.lpmusician || !open_level(view, path, STYLE_LEVEL_MUSICIAN, now)) {
        wxBell();
        return;
    }
    const int type = now.lpmusician->composer_type;
    // The enabling rules are checked again on the musician that is now selected, and a type that
    // cannot hold the items ends the command quietly.
    if (type == COMPOSER_HARMONY || (transitions && type == COMPOSER_DRUM_FILL)) return;
    // No file is asked for here. The musician's page for grooves or transitions is chosen and
    // m_add_on_open is set, then on_sel_changed opens it. Both values must be in place before that
    // call, or it would work with the old ones.
    view.pages().musician = std::uint8_t(transitions ? MUSICIAN_PAGE_TRANSITIONS : MUSICIAN_PAGE_GROOVES);
    view.m_add_on_open = 1;
    view.on_sel_changed();
}

// ---- save ----------------------------------------------------------------------------

// The save dialog of a kind, starting at the item's name; false when cancelled.
bool ask_save(std::string& path, const std::string& folder, const std::string& item_name, const char* extension,
              const char* filter) {
    CFilePath chosen;
    // Item names may hold characters a file name cannot, so they are converted first. An item
    // without a name starts the dialog with a pattern such as "*.riff".
    const std::string name = item_name.empty() ? std::string("*") : make_valid_file_name(item_name);
    if (!chosen.ask_save_path(folder, name + "." + extension, extension, filter, 0)) return false;
    path = chosen.get_path();
    return true;
}

// The writer is called before this returns, so the callers' lambdas may hold pointers to the item
// or references to locals. Nothing is recorded for undo. The folder is both the dialog's starting
// place and a result, changed only when the write gives 0.
void save_item(CSongTreeView& view, std::string& folder, const std::string& name, const char* extension,
               const char* filter, const std::function<int(CSong&, const std::string&)>& write) {
    CSong* song = view.get_song();
    std::string path;
    if (!song || !ask_save(path, folder, name, extension, filter)) return;
    int code = 0;
    {
        // The block ends the busy cursor and thaws the tree before an error message can appear.
        TreeRedrawLock lock(view);
        code = write(*song, path);
    }
    if (code)
        report_error(code);
    else
        folder = folder_of(path);
}

void save_band_style(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    STYLE_ITEM_PATH now{};
    if (!open_level(view, path, STYLE_LEVEL_BAND_STYLE, now)) return;
    BAND_STYLE* b = now.lpband_style;
    save_item(view, g_band_style_folder, text_of(b->name), "bsty", BAND_STYLE_FILTER,
              [b](CSong& s, const std::string& p) { return save_band_style_file(s, p, b); });
}

void save_musician(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    STYLE_ITEM_PATH now{};
    if (!open_level(view, path, STYLE_LEVEL_MUSICIAN, now)) return;
    MUSICIAN_STYLE* m = now.lpmusician;
    save_item(view, g_musician_style_folder, text_of(m->name), "msty", MUSICIAN_FILTER,
              [m](CSong& s, const std::string& p) { return save_musician_style_file(s, p, m); });
}

void save_multiple_musicians(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    STYLE_ITEM_PATH now{};
    if (!open_level(view, path, STYLE_LEVEL_MUSICIAN, now)) return view.rebuild(true);
    if (!now.lpband_style) return fail(view, ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR);
    if (now.lpband_style->musicians.count() == 0) {
        info_box("This band style has no musicians.");
        return;
    }
    // The dialog fills this list through the pointer it is given, so it is declared before the
    // dialog and outlives it. It holds pointers to musicians in the store, which stay valid
    // because nothing changes the store between the choice and the write.
    std::vector<MUSICIAN_STYLE*> chosen;
    CChooseMusicianStylesDlg dlg(view.GetFrame());
    dlg.m_band_style = now.lpband_style;
    dlg.m_chosen = &chosen;
    if (dlg.run() != IDOK) return;
    save_item(view, g_musician_style_folder, "", "msty", MUSICIAN_FILTER,
              [&chosen](CSong& s, const std::string& p) { return save_musician_styles_file(s, p, chosen); });
}

void save_vorbin(CSongTreeView& view, const STYLE_ITEM_PATH& path, bool transition) {
    STYLE_ITEM_PATH now{};
    if (!open_level(view, path, STYLE_LEVEL_VORBIN, now)) return;
    // open_level checks only the level, and a groove and a transition share it. Without this test
    // a transition could be written by the groove's writer, into the groove folder. The comma with
    // void() lets the message and the return stand in one statement.
    if (bool(now.is_transition) != transition) return show_error_code(ERR_INVALID_SONG_TREE_ITEM_TYPE), void();
    VORBIN_STYLE* v = now.lpvorbin_style;
    if (transition)
        save_item(view, g_transition_style_folder, text_of(v->name), "vsty", VORBIN_FILTER,
                  [v](CSong& s, const std::string& p) { return save_trans_style_file(s, p, v); });
    else
        save_item(view, g_groove_style_folder, text_of(v->name), "vsty", VORBIN_FILTER,
                  [v](CSong& s, const std::string& p) {
                      // Unlike the transition writer, the groove writer also takes a weight, which
                      // comes from the current settings at the time of the save.
                      return save_groove_as_file(s, p, *v, g_settings_values.default_weight);
                  });
}

void save_riff(CSongTreeView& view, const STYLE_ITEM_PATH& path) {
    STYLE_ITEM_PATH now{};
    if (!open_level(view, path, STYLE_LEVEL_RIFF, now)) return;
    RIFF* r = now.lpriff;
    save_item(view, g_riff_folder, text_of(r->name), "riff", RIFF_FILTER,
              [r](CSong& s, const std::string& p) { return save_riff_as_file(s, p, *r); });
}

// ---- MIDI into a riff ----------------------------------------------------------------

void import_midi(CSongTreeView& view, const STYLE_ITEM_PATH& path, bool from_clipboard) {
    STYLE_ITEM_PATH now{};
    if (!open_level(view, path, STYLE_LEVEL_RIFF, now)) return;
    // A reference, so ticking the box changes the setting itself. The notice appears while it is
    // 0, and the file import and the paste share it: dismissing it for one silences both.
    int& dont_show = g_settings_values.dont_show_import_midi_into_riff;
    if (!dont_show) {
        CNeverShowAgainDlg notice(view.GetFrame());
        notice.show(from_clipboard ? "Paste MIDI File Into Riff" : "Import MIDI File Into Riff", IMPORT_NOTICE, false);
        dont_show = notice.m_check_state ? 1 : 0;
    }
    // The import reads the selection again rather than taking a path, so it depends on open_level
    // having selected the riff.
    style_tree_import_midi_into_riff(view, from_clipboard);
}

}  // namespace

void style_tree_add_musician(CSongTreeView& view, const std::string& style_patch_name,
                             const std::string& voicing_table_name, int composer_type, int musician_type) {
    CSong* song = view.get_song();
    STYLE_ITEM_PATH path{};
    if (!song || !song->m_isr_song || !view.tree_ctrl() || !view.tree_ctrl()->GetSelection().IsOk()) return;
    if (!view.get_current_path(path)) {
        show_error_code(ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR);
        return;
    }
    // Unlike the commands above, this does not move the selection. Callers must already have
    // selected the band style that is to receive the musician, otherwise an error is shown.
    if (path.level != STYLE_LEVEL_BAND_STYLE || !path.lpband_style) {
        show_error_code(ERR_INVALID_SONG_TREE_ITEM_TYPE);
        return;
    }
    // Only the id is carried past the dialog; the pointer is looked up again once the undo item is
    // recorded.
    const std::uint32_t band_id = path.lpband_style->id;
    CSelectMusicianTypeDlg dlg(view.GetFrame());
    dlg.m_style_store = song->m_isr_song;
    dlg.m_style_patch_name = style_patch_name;
    dlg.m_voicing_table_name = voicing_table_name;
    dlg.m_initial_composer_type = composer_type;
    dlg.m_initial_musician_type = musician_type;
    dlg.m_auto_assign = 1;
    // A musician can be placed automatically only where its band style is in use, so the option is
    // switched off for a style that no measure has yet.
    dlg.m_disable_auto_assign = song->is_band_style_used(path.lpband_style) ? 0 : 1;
    if (dlg.run() != IDOK) return;
    const MUSICIAN_TYPE_CHOICE choice = dlg.choice();
    BAND_STYLE* band = nullptr;
    std::uint32_t musician_id = 0;
    {
        TreeRedrawLock lock(view);
        if (!undo_recorded(view, [&](CUndoManager& u) {
                return u.add_song_item(UNDO_SONG_AND_STYLES, "Add New Musician", song);
            }))
            return;
        band = song->find_band_style(band_id);
        if (!band) return fail(view, ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR);
        if (const int code = song->add_musicians(band, 1, choice.musician_type, choice.style_patch))
            return fail(view, code);
        // The choice is applied before the node is added, so the tree receives a finished
        // musician. The id is copied because the reference ends with the block and the assignment
        // below still needs it.
        MUSICIAN_STYLE& m = band->musicians.back();
        apply_musician_type_choice(m, choice, song->m_isr_song);
        musician_id = m.id;
        view.pages().musician = MUSICIAN_PAGE_GROOVES;
        view.add_tree_node(view.find_item_by_id(band_id), musician_id);
    }
    // The assignment records its own undo, apart from "Add New Musician". It runs before the hint,
    // so views that react to the hint find the tracks already assigned.
    if (choice.auto_assign) song->assign_musicians_with_undo(band, musician_id, false);
    send_hint(view, HINT_MUSICIANS_ADDED);
}

void style_tree_import_midi_into_riff(CSongTreeView& view, bool from_clipboard) {
    CSong* song = view.get_song();
    STYLE_ITEM_PATH path{};
    if (!song || !view.get_current_path(path) || path.level != STYLE_LEVEL_RIFF || !path.lpriff) return;
    // Reading, decoding and writing to the riff all stand inside the try, so a standard exception
    // from any step ends in one warning instead of leaving the command handler.
    try {
        CMidiFileImport reader;
        if (from_clipboard) {
            if (!reader.read_clipboard()) {
                warning_box("Unable to get data from clipboard.");
                return;
            }
        } else {
            std::string file;
            // A copy, so the dialog starts in the riff folder but cannot change it. The folder of
            // the chosen file goes to g_midi_folder, and only after it has been read.
            std::string folder = g_riff_folder;
            if (!ask_open(file, folder, g_last_midi_name, "mid", MIDI_FILTER, 0)) return;
            reader.m_file_name = file;
            // Covers the file read alone. It ends with the else branch, so messages from the later
            // steps appear without the busy cursor.
            TreeRedrawLock lock(view);
            if (const int code = reader.read_file()) {
                report_error(code);
                return;
            }
            g_midi_folder = folder_of(file);
        }
        if (const int code = reader.parse()) {
            report_error(code);
            return;
        }
        const CEventList* source = riff_import_source(reader.m_decoded_tracks);
        if (!source) {
            warning_box("Unable to find any MIDI data.");
            return;
        }
        // The result has three cases: negative when no undo could be recorded, positive for an
        // error code, 0 for success. The import records its own undo, so undo_recorded is not used
        // here. The negative case must be tested first, or it would be reported as an ordinary
        // error.
        const int code = import_events_into_riff(*song, *path.lpriff, *source, undo_of(view));
        if (code < 0) {
            warning_box("Unable to set undo.");
            return;
        }
        if (code) {
            report_error(code);
            return;
        }
        if (CVorbelDoc* d = view.doc()) d->set_modified(true);
        // The selection itself has not changed; the call makes the view take up the riff's new
        // contents.
        view.on_sel_changed();
    } catch (const std::exception&) {
        warning_box("Unable to import MIDI file.");
    }
}

namespace {

using namespace stcmd;

// The tool command is a template argument, so each preset becomes a separate function with the
// view and path parameters that the table's other entries have.
template <int TOOL_COMMAND>
void new_preset_musician(CSongTreeView& v, const STYLE_ITEM_PATH& p) {
    new_musician_from_tool(v, p, TOOL_COMMAND);
}
void new_musician(CSongTreeView& v, const STYLE_ITEM_PATH& p) {
    STYLE_ITEM_PATH now{};
    if (open_level(v, p, STYLE_LEVEL_BAND_STYLE, now)) style_tree_add_musician(v, "", "", -1, -1);
}
void new_groove(CSongTreeView& v, const STYLE_ITEM_PATH& p) { new_vorbin(v, p, false); }
void new_transition(CSongTreeView& v, const STYLE_ITEM_PATH& p) { new_vorbin(v, p, true); }
void load_grooves(CSongTreeView& v, const STYLE_ITEM_PATH& p) { load_vorbins(v, p, false); }
void load_transitions(CSongTreeView& v, const STYLE_ITEM_PATH& p) { load_vorbins(v, p, true); }
void save_groove(CSongTreeView& v, const STYLE_ITEM_PATH& p) { save_vorbin(v, p, false); }
void save_transition(CSongTreeView& v, const STYLE_ITEM_PATH& p) { save_vorbin(v, p, true); }
void import_midi_file(CSongTreeView& v, const STYLE_ITEM_PATH& p) { import_midi(v, p, false); }
void paste_midi_file(CSongTreeView& v, const STYLE_ITEM_PATH& p) { import_midi(v, p, true); }

// A row holds the tree menu id, the tool bar command, the enabling test and the function to run,
// with 0 where one of the two has no such command. Some functions have two rows because grooves
// and transitions have separate menu ids: 32821 and 33039 both run new_riff, but only the first
// carries the tool command. The test must guarantee the record the function needs.
const STYLE_TREE_COMMAND FILE_COMMANDS[] = {
    {32944, NEW_BAND_STYLE, has_song, new_band_style},
    {32777, 0, has_band_style, new_musician},
    {0, NEW_BASS_MUSICIAN, has_band_style, new_preset_musician<NEW_BASS_MUSICIAN>},
    {0, NEW_RHYTHM_MUSICIAN, has_band_style, new_preset_musician<NEW_RHYTHM_MUSICIAN>},
    {0, NEW_DRUM_MUSICIAN, has_band_style, new_preset_musician<NEW_DRUM_MUSICIAN>},
    {0, NEW_DRUM_FILL_MUSICIAN, has_band_style, new_preset_musician<NEW_DRUM_FILL_MUSICIAN>},
    {0, NEW_MELODY_MUSICIAN, has_band_style, new_preset_musician<NEW_MELODY_MUSICIAN>},
    {0, NEW_HARMONY_MUSICIAN, has_band_style, new_preset_musician<NEW_HARMONY_MUSICIAN>},
    {32870, NEW_GROOVE, takes_grooves, new_groove},
    {32871, NEW_TRANSITION, takes_transitions, new_transition},
    {32821, NEW_RIFF, has_vorbin, new_riff},
    {33039, 0, has_vorbin, new_riff},

    {32775, 0, selected_is<STYLE_LEVEL_BAND_STYLE>, delete_band_style},
    {32865, 0, selected_is<STYLE_LEVEL_MUSICIAN>, delete_musician},
    {32818, 0, selected_is<STYLE_LEVEL_VORBIN, 0>, delete_vorbin},
    {33036, 0, selected_is<STYLE_LEVEL_VORBIN, 1>, delete_vorbin},
    {32914, 0, selected_is<STYLE_LEVEL_RIFF>, delete_riff},
    {0, DELETE_CURRENT, below_song, delete_current},

    {32943, LOAD_BAND_STYLE, has_song, load_band_style},
    {32776, LOAD_MUSICIAN, has_band_style, load_musician},
    {32820, LOAD_RIFF, has_vorbin, load_riff},
    {33038, 0, has_vorbin, load_riff},
    {32868, LOAD_GROOVES, takes_grooves, load_grooves},
    {32869, LOAD_TRANSITIONS, takes_transitions, load_transitions},

    {32779, SAVE_BAND_STYLE, has_band_style, save_band_style},
    {32872, SAVE_MUSICIAN, has_musician, save_musician},
    {32873, SAVE_MULTIPLE_MUSICIANS, has_musician, save_multiple_musicians},
    {32822, SAVE_GROOVE, has_groove, save_groove},
    {33040, SAVE_TRANSITION, has_transition, save_transition},
    {32920, SAVE_RIFF, has_riff, save_riff},

    {32917, IMPORT_MIDI_INTO_RIFF, has_riff, import_midi_file},
    {32918, PASTE_MIDI_INTO_RIFF, riff_and_midi_clipboard, paste_midi_file},
};

}  // namespace

// The span refers to a static array, so it stays valid for the whole run and callers need not copy
// it.
std::span<const STYLE_TREE_COMMAND> style_tree_file_commands() { return FILE_COMMANDS; }
