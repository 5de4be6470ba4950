#pragma once
// Posted window messages between the engine (timer and input threads) and the
// program's windows. A window handle is a 32-bit id the program registers; the
// program installs one poster that queues a (handle, message, wparam, lparam)
// event to the UI thread. Posting never blocks; a handle that is not (or no
// longer) registered makes post_message return false and the message is dropped.
#include "core/platform/platform_api.h"

#include <cstdint>
#include <string>

namespace plat {

using WindowHandle = uint32_t;   // 0 = no window
using WParam = uintptr_t;
using LParam = intptr_t;

// Called on any thread. Must not block. Returns false when the message was not queued.
using PosterFn = bool (*)(void* ctx, WindowHandle wnd, uint32_t msg, WParam wp, LParam lp);

VPLAT_API WindowHandle register_window(void* window);   // the program's window object, opaque here
VPLAT_API void unregister_window(WindowHandle wnd);     // later posts to it are dropped
VPLAT_API void* window_from_handle(WindowHandle wnd);   // nullptr when unknown
VPLAT_API void set_poster(PosterFn fn, void* ctx);       // nullptr removes the poster
VPLAT_API bool post_message(WindowHandle wnd, uint32_t msg, WParam wp, LParam lp);

// Message boxes the engine or core may show. The program installs a real box;
// until then (and in tests) the text goes to standard error and the result is MB_OK_RESULT.
enum BoxKind : int { BOX_WARNING = 0, BOX_INFORMATION = 1, BOX_ERROR = 2 };
inline constexpr int MB_OK_RESULT = 1;
using MessageBoxFn = int (*)(const std::string& caption, const std::string& text, int kind);
VPLAT_API void set_message_box_hook(MessageBoxFn fn);
VPLAT_API int message_box(const std::string& caption, const std::string& text, int kind);

}  // namespace plat
