/*
 * Carries MIDI export settings between a record and plain control values, limiting the numbers on
 * the way back. load() goes first and fills the list texts, values and enabled states;
 * on_measures_changed() and save() both write back through save_controls(). The duration trim
 * takes another path: it lives in g_settings_values, not in the record. The form holds a reference
 * to the record and a pointer to the song, so both must outlive it.
 */
#include "core/fileio/CMidiExportSettingsForm.h"

#include "core/base/settings_values.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <cstdio>

CMidiExportSettingsForm::CMidiExportSettingsForm(MIDI_EXPORT_SETTINGS& settings, CSong* song)
    : m_settings(settings), m_song(song) {}

void CMidiExportSettingsForm::load() {
    MIDI_EXPORT_SETTINGS& s = m_settings;
    // The song's lead-in replaces the record's, so load() already changes the record, even when
    // save() is never called.
    if (m_song) s.lead_in_count = m_song->m_playback_lead_in;
    lists_enabled = m_song != nullptr;
    tracks_items[0] = "All Tracks (follows track mute and solo)";
    measures_items[0] = "Export all measures";
    const bool has_selection = m_song && m_song->has_selection();
    if (m_song) {
        char text[128];
        std::snprintf(text, sizeof text, "%i Selected Track(s) (ignores track mute and solo)",
                      m_song->count_selected_tracks());
        tracks_items[1] = text;
        if (has_selection)
            measures_items[1] = "Export selected measures (" +
                                m_song->m_time_sig_list.clocks_to_text(m_song->get_select_from()) + " to " +
                                m_song->m_time_sig_list.clocks_to_text(m_song->get_select_to()) + ")";
        else
            measures_items[1] = "Export selected measures (no current selection)";
    } else {
        tracks_items[1] = "Selected Tracks";
        measures_items[1] = "Export selected measures";
    }
    export_track_name = s.export_track_name;
    export_tempo = s.export_tempo;
    export_key_sig = s.export_key_sig;
    export_time_sig = s.export_time_sig;
    export_comments = s.export_comments;
    export_level = s.export_level;
    export_pan = s.export_pan;
    export_reverb = s.export_reverb;
    export_chorus = s.export_chorus;
    duration_trim = std::clamp(g_settings_values.midi_file_export_duration_trim, 0, 255);
    lead_in_count = s.lead_in_count;
    metronome_duration = s.metronome_duration;
    metronome_channel = std::clamp<int>(s.metronome_channel, 0, 15);
    metronome_accent_note = s.metronome_accent_note;
    metronome_note = s.metronome_note;
    metronome_accent_velocity = s.metronome_accent_velocity;
    metronome_velocity = s.metronome_velocity;
    format_selection = s.format ? 1 : 0;
    // What was chosen last time is not shown: the song's state decides.
    tracks_selection = m_song && m_song->count_selected_tracks() > 0 ? 1 : 0;
    measures_selection = has_selection ? 1 : 0;
    // The context box needs both a time selection and an available context; without them it shows
    // unchecked, whatever the record holds.
    use_controller_context_enabled = has_selection && !s.context_unavailable;
    use_controller_context = use_controller_context_enabled && s.use_controller_context;
}

void CMidiExportSettingsForm::save_controls() {
    MIDI_EXPORT_SETTINGS& s = m_settings;
    // Values are limited while they are still int: a lead-in of 300 is stored as 255, where a bare
    // cast to uint8_t would give 44.
    s.lead_in_count = static_cast<uint8_t>(std::clamp(lead_in_count, 0, 255));
    s.metronome_duration = static_cast<uint16_t>(std::clamp(metronome_duration, 0, 65535));
    s.metronome_channel = static_cast<uint8_t>(std::clamp(metronome_channel, 0, 15));
    s.metronome_accent_note = static_cast<uint8_t>(std::clamp(metronome_accent_note, 0, 127));
    s.metronome_note = static_cast<uint8_t>(std::clamp(metronome_note, 0, 127));
    s.metronome_accent_velocity = static_cast<uint8_t>(std::clamp(metronome_accent_velocity, 0, 127));
    s.metronome_velocity = static_cast<uint8_t>(std::clamp(metronome_velocity, 0, 255));
    s.export_track_name = export_track_name;
    s.export_tempo = export_tempo;
    s.export_key_sig = export_key_sig;
    s.export_time_sig = export_time_sig;
    s.export_comments = export_comments;
    s.export_level = export_level;
    s.export_pan = export_pan;
    s.export_reverb = export_reverb;
    s.export_chorus = export_chorus;
    s.track_choice = static_cast<uint8_t>(tracks_selection == 1 ? 1 : 0);
    s.measure_choice = static_cast<uint8_t>(measures_selection == 1 ? 1 : 0);
    s.format = static_cast<uint8_t>(format_selection == 1 ? 1 : 0);
    g_settings_values.midi_file_export_duration_trim = std::clamp(duration_trim, 0, 255);
    // With all measures chosen, or no context available, the record keeps the value it had.
    if (s.measure_choice == 1 && !s.context_unavailable) s.use_controller_context = use_controller_context;
}

void CMidiExportSettingsForm::on_measures_changed() {
    // The enabled state below is worked out from m_settings, so the new choice has to be stored
    // there first.
    save_controls();
    use_controller_context_enabled = m_settings.measure_choice == 1 && !m_settings.context_unavailable;
    use_controller_context = use_controller_context_enabled && m_settings.use_controller_context;
}

void CMidiExportSettingsForm::save() { save_controls(); }

// The defaults go in before the metronome values, so they cannot overwrite them.
// context_unavailable is cleared when there is a selection and is otherwise left as it was.
void prepare_midi_export_settings(CSong& song) {
    init_song_export_settings(g_midi_export_settings);
    copy_metronome_settings(g_midi_export_settings);
    if (song.has_selection()) g_midi_export_settings.context_unavailable = 0;
}

// Hands out the shared global record itself, so changes made through the reference are still there
// at the next riff export.
MIDI_EXPORT_SETTINGS& riff_export_settings() {
    init_riff_export_settings(g_riff_export_settings);
    return g_riff_export_settings;
}
