#pragma once
// The song's 256 tracks in row order (the engine's track index). The list owns the
// records; blank tracks always stand after the last track in use.
#include "core/song/CSongTrack.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

struct BAND_STYLE;

inline constexpr int SONG_TRACK_COUNT = 256;
inline constexpr const char* DRUM_FILL_TRACK_NAME = "Drum Fills";

class CTrackList {
public:
    CTrackList();
    virtual ~CTrackList();
    CTrackList(const CTrackList&) = delete;
    CTrackList& operator=(const CTrackList&) = delete;

    int get_size() const { return static_cast<int>(m_tracks.size()); }
    int count() const { return get_size(); }
    CSongTrack* get_at(int index) const { return m_tracks[static_cast<std::size_t>(index)]; }
    CSongTrack* get_track(int index) const { return get_at(index); }
    CSongTrack* operator[](int index) const { return get_at(index); }
    void set_at(int index, CSongTrack* track) { m_tracks[static_cast<std::size_t>(index)] = track; }

    // Each add and insert first raises the id counter, then gives the track that id.
    int add_track(CSongTrack* track, uint32_t& next_id);
    int append(CSongTrack* track);
    // The record goes in once; a count above 1 is not honoured (the list owns it).
    void insert_track(int index, CSongTrack* track, uint32_t& next_id, int count = 1);
    // Takes the pointers out; the records are not destroyed.
    void remove_at(int index, int count = 1);
    void delete_all();
    void free_all_events();
    int index_of(const CSongTrack* track) const;

    void deselect_all();
    void select_all(bool non_blank_only);
    int count_selected() const;
    bool has_selected() const;
    int count_trailing_blank_tracks();

    void send_settings_once_per_port_channel();

    // Group rules of a click that has already toggled the clicked track's flag.
    // Ctrl, Shift and Alt are read through g_click_modifier_reader at the call.
    bool apply_solo_click_modifiers(CSongTrack* clicked);
    bool apply_mute_click_modifiers(CSongTrack* clicked);
    void mute_all();
    void unmute_all();
    void solo_all();
    void unsolo_all();
    void mute_instrument_tracks();
    void mute_drum_tracks();
    void mute_selected_tracks();
    void solo_instrument_tracks();
    void solo_drum_tracks();
    void solo_selected_tracks();

    void validate_links();
    void rebuild_linked_id_set();
    bool is_linked_id(uint32_t id) const { return m_linked_ids.count(id) != 0; }
    bool apply_style_patch_output(CSongTrack* track);
    void apply_style_patch_outputs(std::vector<CSongTrack*>& out);
    bool find_free_channel(int port, const uint8_t allowed[16], uint8_t& out_channel) const;
    bool is_port_channel_used(int port, int channel);
    CSongTrack* find_drum_fill_track(bool create);
    void normalize_tracks();

    bool split_by_channel(int index);
    // Puts lists already split by channel (by index; 16: the events without one; null:
    // none) on the blank tracks after the track at `index`, named and set up as
    // split_by_channel does. False, and nothing changed, without enough blank tracks.
    bool take_channel_lists(int index, std::vector<std::unique_ptr<CEventList>>& lists);
    bool split_by_note(int index);
    bool merge_selected_tracks();

    // Every track id is nonzero and no two tracks share one; `problems` (when given)
    // receives one line per track that breaks the rule.
    bool validate_ids(std::vector<std::string>* problems = nullptr) const;

    // One byte per track: the compose mode of each track in the band style (0 without one).
    void get_modes_in_band_style(const BAND_STYLE* band_style, std::vector<uint8_t>& out);

    int32_t m_select_anchor = -1;
    std::unordered_set<uint32_t> m_linked_ids;
    std::time_t m_drum_fills_created = 0;

private:
    bool apply_click_modifiers(CSongTrack* clicked, uint8_t CSongTrack::*flag);
    std::vector<CSongTrack*> collect_blank_after(int index, std::size_t limit);
    std::vector<CSongTrack*> m_tracks;
};

// The modifier keys at the time of a click; the window code installs the real reader.
struct CLICK_MODIFIERS {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};
using ClickModifierReader = CLICK_MODIFIERS (*)();
extern ClickModifierReader g_click_modifier_reader;
