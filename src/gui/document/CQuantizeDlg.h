#pragma once
// "Quantize": moves start times, and optionally note durations, toward a grid with a
// strength, a sensitivity window, an offset and an optional event filter.
#include "core/document/range_edit_operations.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int QU_FROM_ID = 6038;
inline constexpr int QU_THRU_ID = 6045;
inline constexpr int QU_ALL_ID = 6041;
inline constexpr int QU_TRACKS_ID = 6046;
inline constexpr int QU_GRID_ID = 6035;
inline constexpr int QU_STRENGTH_ID = 6044;
inline constexpr int QU_SENSITIVITY_ID = 6042;
inline constexpr int QU_OFFSET_ID = 6040;
inline constexpr int QU_STARTS_ID = 6043;
inline constexpr int QU_DURATIONS_ID = 6036;
inline constexpr int QU_EARLY_ID = 6039;
inline constexpr int QU_USE_FILTER_ID = 6047;
inline constexpr int QU_EDIT_FILTER_ID = 6037;
inline constexpr int QUANTIZE_HELP_ID = 273;
inline constexpr const char* GRID_REFUSED_TEXT = "Please enter an integer between 1 and 2147483647.";

class CQuantizeDlg : public CRangeEditDlg {
public:
    explicit CQuantizeDlg(wxWindow* parent);
    QUANTIZE_OPTIONS m_options;

protected:
    void init_controls() override;
    void update_controls() override;
    void read_controls() override;
    void on_command(int id) override;
    void on_ok() override;
    const char* undo_name() const override { return "Quantize"; }
    void apply(CEventList& events, std::uint32_t from, std::uint32_t to) override {
        quantize_events(events, from, to, m_options);
    }

private:
    bool m_grid_refused = false;   // the last read found a grid below 1 and kept the previous one
};
