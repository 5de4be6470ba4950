#include "fileio/CMidiImportTrack.h"

CMidiImportTrack::CMidiImportTrack() {
    m_key_sig_events.set_hold(true);
    // Whole tracks are appended event by event: grow by a share of the size, not by a
    // fixed step, so that a long track is not copied over and over.
    m_channel_events.set_growth(128, 1u << 24);
}

bool CMidiImportTrack::has_channel_events() const { return m_channel_events.count() > 1; }

bool CMidiImportTrack::has_content() const {
    auto texts = [](const CTextEventList& l) { return l.get_size() > 0; };
    return m_channel_events.count() > 0 || m_tempo_events.count() > 0 || m_time_sig_events.count() > 0 ||
           m_key_sig_events.count() > 0 || texts(m_texts) || texts(m_markers) || texts(m_rights_notices) ||
           texts(m_instrument_names) || texts(m_cue_points) || texts(m_lyrics);
}
