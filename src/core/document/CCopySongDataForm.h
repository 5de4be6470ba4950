#pragma once
// The rules of the Copy, Cut and Delete dialog on its record: the one-track rule,
// what may be used, the two exclusive track-property boxes and the presets. The
// window shows this record and reads its controls back into it; the rules live here
// so they run without a display.
#include "core/document/range_edit.h"
#include "core/fileio/song_copy_settings.h"
#include "core/fileio/song_data_edit.h"

#include <string>
#include <vector>

// Which controls may be used.
struct COPY_DIALOG_ENABLES {
    bool from_thru = true;
    bool use_filter = true;          // "Use event filter:"
    bool edit_filter = true;         // "Edit event filter settings"
    bool song_lists = true;          // the "Include ..." list boxes
    bool track_properties = true;    // both track-property boxes
    bool delete_hole = true;
    bool adjust = true;              // "Adjust punch" and "Adjust loop"
};

class CCopySongDataForm {
public:
    enum : int { PRESET_PROMPT = 0, PRESET_COUNT = 26 };

    SONG_COPY_SETTINGS settings{};
    int mode = SONG_DATA_COPY;   // SONG_DATA_COPY, SONG_DATA_CUT or SONG_DATA_DELETE

    static const char* caption(int mode);
    static std::vector<std::string> preset_texts();

    // Cut and delete show "Delete hole" and the two adjust boxes; delete has no
    // track-property boxes.
    bool shows_hole_and_adjust() const { return mode != SONG_DATA_COPY; }
    bool shows_track_properties() const { return mode != SONG_DATA_DELETE; }

    RANGE_EDIT_HEAD head() const;
    void set_head(const RANGE_EDIT_HEAD& head);

    // What showing the record does to it first: a one-track choice copies no song list
    // and no track properties (and the selected events of one track leave no hole);
    // without track events there is no filter to use.
    void apply_rules();
    COPY_DIALOG_ENABLES enables() const;
    // After the controls were read: the two hidden list flags are always 0 and the
    // record counts as set.
    void after_read();

    // "Copy all track properties" and "Copy only track mix" exclude each other.
    void set_track_properties(bool on);
    void set_track_mix(bool on);
    // Rows 1-25 set the inclusion fields (and for some the filter and the hole)
    // anew; the range and the track choice stay. The prompt changes nothing.
    void choose_preset(int row);
};
