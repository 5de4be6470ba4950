#pragma once
// The Go To command's position: "measure.beat.tick" (':' separates as well), with one
// to three whole numbers. Each field is held as value edits hold theirs: the measure
// from 1 to the last one a clock can reach (past the song's end is a position), the beat
// to the measure's beats, the tick to the beat's ticks.
#include <cstdint>
#include <optional>
#include <string>

class CSong;

inline constexpr const char* GO_TO_POSITION_TEXT = "Please enter a position as measure.beat.tick, such as 1.1.000.";

// The clock of the position, or nothing when the text is no position.
std::optional<uint32_t> go_to_clock(CSong& song, const std::string& text);
