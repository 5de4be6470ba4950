#include "fileio/CMidiImportTrack.h"

CMidiImportTrack::CMidiImportTrack() { m_key_sig_events.set_hold(true); }

bool CMidiImportTrack::has_channel_events() const { return m_channel_events.count() > 1; }

bool CMidiImportTrack::has_content() const {
    auto texts = [](const CTextEventList& l) { return l.get_size() > 0; };
    return m_channel_events.count() > 0 || m_tempo_events.count() > 0 || m_time_sig_events.count() > 0 ||
           m_key_sig_events.count() > 0 || texts(m_texts) || texts(m_markers) || texts(m_rights_notices) ||
           texts(m_instrument_names) || texts(m_cue_points) || texts(m_lyrics);
}
