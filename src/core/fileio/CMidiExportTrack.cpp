/*
 * Puts an export track into its unset state, where level, pan, reverb and chorus of 128 and the
 * bank and patch values lie outside their MIDI ranges and are dropped by the writer's range
 * checks.
 */
#include "core/fileio/CMidiExportTrack.h"

#include "core/model/channel_context.h"

void CMidiExportTrack::reset() {
    m_name.clear();
    m_port = 32;
    m_bank = 0xFFFF;
    m_patch = 255;
    m_channel = 16;
    m_level = 128;
    m_velocity_offset = 0;
    m_pan = m_reverb = m_chorus = 128;
    m_time_shift = 0;
    m_bend_range = 2;
    m_transpose = 0;
    m_cursor = nullptr;
    if (!m_events.owns_events()) {
        m_events.detach_events();  // a track's lent array goes back untouched
        m_events.set_owns_events(true);
    }
    m_events.free_events();
    init_channel_contexts(m_context.channel, CONTEXT_ALL_CHANNELS);
    m_track_level_offset = m_style_level_offset = m_riff_level_offset = 0;
    // 127 is full scale: 127 * 100 / 127 gives 100 percent.
    m_level_scale = 127;
    for (int32_t& level : m_channel_level) level = 128;
}
