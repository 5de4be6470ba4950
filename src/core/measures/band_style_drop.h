#pragma once
// A band style change dragged on the chord sheet to another measure: moved, or copied as
// a new reference to its band style or as an independent copy of the band style.
#include "core/model/event32.h"

#include <cstdint>
#include <functional>
#include <string>

class CSong;
class CUndoManager;

enum class BandStyleDrop { nothing, missing_style, dropped, failed };

// `dragged` is the change as it was pressed (a copy: the removals shift the list). The
// target measure starts at `target`. A drop on the change's own measure does nothing. An
// independent copy asks `ask_name` for the new band style's name (blank: "New Band
// Style"); when the copy fails the drop is undone and `failed` returned.
BandStyleDrop drop_band_style_change(CSong& song, CUndoManager* undo, const EVENT32& dragged, std::uint32_t target,
                                     bool copy, bool independent,
                                     const std::function<bool(std::string& name)>& ask_name);
