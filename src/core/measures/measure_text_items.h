#pragma once
// The part name and the comments of a measure: the text shown for the measure and the
// change of it as one undo step.
#include <cstdint>
#include <string>

class CSong;
class CTextEventList;
class CUndoManager;

enum class MeasureTextKind { part_name, comments };

// The list of the kind in the song.
CTextEventList& measure_text_list(CSong& song, MeasureTextKind kind);
// The text of the measure's item (the first one in [start, start + length)), else "".
std::string measure_text(CSong& song, MeasureTextKind kind, std::uint32_t start, std::uint32_t length);
// Stores the trimmed answer for the measure: replaces, removes (empty answer) or adds the
// item, with the undo item "Edit ...", "Delete ..." or "Add ...". An empty answer on a
// measure without an item changes nothing. True when the song changed.
bool set_measure_text(CSong& song, CUndoManager* undo, MeasureTextKind kind, std::uint32_t start,
                      std::uint32_t length, const std::string& answer);
