#pragma once
// The two range dialogs of MIDI To Style: Add Range (also edits a range) and Split
// Range. They only collect what the MIDI To Style dialog then applies to its parts.
#include "gui/controls/CTemplateDialog.h"
#include "core/song/midi_to_style_split.h"

#include <cstdint>
#include <string>

class CSong;

inline constexpr int AR_ALL_TRACKS_ID = 5647;
inline constexpr int AR_FROM_ID = 5648;
inline constexpr int AR_TO_ID = 5649;
inline constexpr int ADD_RANGE_HELP_ID = 572;
inline constexpr int EDIT_RANGE_HELP_ID = 573;

inline constexpr int SR_ALL_TRACKS_ID = 5671;
inline constexpr int SR_DROP_SHORT_LAST_ID = 5672;
inline constexpr int SR_MEASURES_ID = 5673;
inline constexpr int SR_RIFF_COUNT_ID = 5674;
inline constexpr int SR_BY_MEASURE_ID = 5675;
inline constexpr int SR_EVENLY_ID = 5676;
inline constexpr int SPLIT_RANGE_HELP_ID = 574;


class CAddRangeDlg : public CTemplateDialog {
public:
    explicit CAddRangeDlg(wxWindow* parent);
    // IDCANCEL at once without a song.
    int run();
    // The Edit topic when the caption starts with "Edit", else the Add one.

    CSong* m_song = nullptr;
    std::uint32_t m_from = 0;
    std::uint32_t m_thru = 0;   // exclusive
    int m_all_tracks = 0;
    std::string m_check_text;
    std::string m_caption;

protected:
    void on_init() override;
    void on_ok() override;
};

class CSplitRangeDlg : public CTemplateDialog {
public:
    explicit CSplitRangeDlg(wxWindow* parent);

    SPLIT_RANGE_CHOICES m_choices;

protected:
    void on_init() override;
    void on_ok() override;

private:
    void update_enabling();
};
