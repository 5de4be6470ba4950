#pragma once
// The window titles of a song's views: the document title (with its "*" while the
// song is modified) in the pattern of the window's kind, in the normal or the
// alternate order. Long document titles and track names are cut, so a title never
// grows without bound.
#include "core/base/text_encoding.h"   // cut_utf8

#include <string>

enum class VIEW_TITLE_KIND {
    tracks,
    measures,
    chord_voicings,
    progression_style,   // `detail` is the position text of the edited change
    piano_roll,          // with a track when track_number > 0
    event_list,          // with a track when track_number > 0
    style_builder,
    style_editor,
};

inline constexpr std::size_t MAX_TITLE_DOCUMENT_CHARS = 260;
inline constexpr std::size_t MAX_TITLE_TRACK_NAME_CHARS = 255;

// `alternate` is the setting use_alternate_title_bar_format. track_number counts
// from 1; `detail` is the track name or the position text.
std::string format_view_title(VIEW_TITLE_KIND kind, const std::string& document_title, bool alternate,
                              int track_number = 0, const std::string& detail = {});
