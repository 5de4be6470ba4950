#pragma once
// The Style Builder's band style pages: how the band style comes about (empty, from the
// musicians of another band style, from MIDI data), its name, time signature and feels,
// the band style to edit or copy, and where it goes in the song.
#include "gui/styleeditor/CWizardStylePage.h"

#include <cstdint>
#include <string>
#include <vector>

class CReportListCtrl;
class CVorbelDoc;

// Create New Band Style
inline constexpr int SB_EMPTY_BAND_STYLE_ID = 6193;
inline constexpr int SB_COPY_MUSICIANS_ID = 6194;
inline constexpr int SB_FROM_MIDI_ID = 6195;
// Select MIDI Source
inline constexpr int SB_USE_SONG_TRACKS_ID = 6200;
inline constexpr int SB_USE_MIDI_FILE_ID = 6201;
// New Band Style Properties
inline constexpr int SB_NAME_ID = 6172;
inline constexpr int SB_NUMERATOR_ID = 6199;
inline constexpr int SB_DENOMINATOR_ID = 6198;
inline constexpr int SB_ROCK_FEEL_ID = 6183;
inline constexpr int SB_LIGHT_FEEL_ID = 6184;
// Edit Existing Band Style
inline constexpr int SB_BAND_STYLE_LIST_ID = 6173;
inline constexpr int SB_LIST_LABEL_ID = 6175;
inline constexpr int SB_LOAD_BAND_STYLE_ID = 6187;
// Select Band Style Location
inline constexpr int SB_PLACE_MEASURE_ID = 6171;
inline constexpr int SB_LOOP_FROM_ID = 6177;
inline constexpr int SB_LOOP_TO_ID = 6178;
inline constexpr int SB_GET_LOCATION_ID = 6186;
inline constexpr int SB_ACTIVATE_MEASURES_ID = 6168;

class CWizardStyle_CreateBandStyle : public CWizardStylePage {
public:
    CWizardStyle_CreateBandStyle(wxWindow* parent, CWizardStyleChildFrame* frame);

protected:
    void on_initial_update() override;
};

class CWizardStyle_CreateBandStyleFromMidiFile : public CWizardStylePage {
public:
    CWizardStyle_CreateBandStyleFromMidiFile(wxWindow* parent, CWizardStyleChildFrame* frame);

    void use_song_tracks();
    void use_midi_file();

protected:
    void on_initial_update() override;
};

class CWizardStyle_CreateBandStyleFromScratch : public CWizardStylePage {
public:
    CWizardStyle_CreateBandStyleFromScratch(wxWindow* parent, CWizardStyleChildFrame* frame);

    void on_next();

protected:
    void on_initial_update() override;

private:
    void read_fields();
};

class CWizardStyle_EditExistingBandStyle : public CWizardStylePage {
public:
    CWizardStyle_EditExistingBandStyle(wxWindow* parent, CWizardStyleChildFrame* frame);

    CReportListCtrl* list() const;
    // "Next >>" and a double click on a row: nothing unless exactly one row is selected.
    void on_next();
    void load_band_style();

protected:
    void on_initial_update() override;

private:
    // A row's band style: the song it is in and its id there.
    struct ROW {
        CVorbelDoc* doc;
        uint32_t id;
    };
    void fill();
    void update_next();
    void edit(const ROW& row);
    void copy(const ROW& row);

    std::vector<ROW> m_rows;
    std::string m_folder;   // where "Load Band Style..." looked last
};

class CWizardStyle_SelectBandStyleLocation : public CWizardStylePage {
public:
    CWizardStyle_SelectBandStyleLocation(wxWindow* parent, CWizardStyleChildFrame* frame);

    void on_next();
    void get_location();
    void on_document_update(int hint) override;

protected:
    void on_initial_update() override;

private:
    void read_edits();
    void fill_edits();
};
