#pragma once
// How the controls report to their owners: a window message with an id the owner
// chose (0 means none), posted as the program's one message event type, so an owner
// binds EVT_ENGINE_MESSAGE and switches on message(). A message for a window that is
// destroyed before it is handled is dropped with the window's queue.
#include "gui/base/engine_messages.h"

#include <cstdint>

class wxMouseEvent;
class wxWindow;

// Queues (message, wparam, lparam) to the window; nothing for a null window or message 0.
void post_window_message(wxWindow* target, std::uint32_t message, plat::WParam wparam, plat::LParam lparam);
// The same delivered at once, before the call returns (a sent message).
void send_window_message(wxWindow* target, std::uint32_t message, plat::WParam wparam, plat::LParam lparam);

// The classic mouse key flags of a mouse event.
inline constexpr unsigned MK_LBUTTON = 0x1;
inline constexpr unsigned MK_RBUTTON = 0x2;
inline constexpr unsigned MK_SHIFT = 0x4;
inline constexpr unsigned MK_CONTROL = 0x8;
inline constexpr unsigned MK_MBUTTON = 0x10;
unsigned mouse_key_flags(const wxMouseEvent& event);
