#pragma once
// Boxes the program raises by itself rather than in answer to a command (the welcome
// message, start-up's question for the MIDI ports) come one after the other: each waits
// until no modal dialog is open, in the order they were asked for. Raised at once, the
// second would open on top of the first, inside its modal loop.
#include <functional>

// Runs show now when no modal dialog is open and none is waiting, else after the last
// one closes.
void show_when_no_dialog_is_open(std::function<void()> show);
