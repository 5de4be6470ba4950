/*
 * Answers what a decoded track holds and makes its meta lists on demand.
 */
#include "core/fileio/CMidiImportTrack.h"

// A lone entry in m_channel_events does not count as content; a split chunk is recognised by
// m_by_channel instead.
bool CMidiImportTrack::has_channel_events() const { return m_channel_events.count() > 1 || !m_by_channel.empty(); }

// Tests m_meta directly, because calling meta() would allocate the lists.
bool CMidiImportTrack::has_content() const { return has_channel_events() || (m_meta && m_meta->has_content()); }

CMidiImportTrack::Meta& CMidiImportTrack::meta() {
    if (!m_meta) m_meta = std::make_unique<Meta>();
    return *m_meta;
}

bool CMidiImportTrack::Meta::has_content() const {
    auto filled = [](const CTextEventList& l) { return l.get_size() > 0; };
    return tempo_events.count() > 0 || time_sig_events.count() > 0 || key_sig_events.count() > 0 || filled(texts) ||
           filled(markers) || filled(rights_notices) || filled(instrument_names) || filled(cue_points) || filled(lyrics);
}
