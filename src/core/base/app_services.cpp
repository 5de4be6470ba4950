/*
 * Passes each service call to its installed handler, if there is one; set_app_service_handlers
 * swaps the whole set, so handlers left empty are switched off.
 */
#include "core/base/app_services.h"

#include <utility>

namespace {
AppServiceHandlers g_handlers;
}

void app_stop_playback() {
    if (g_handlers.stop_playback) g_handlers.stop_playback();
}

void app_default_beep() {
    if (g_handlers.default_beep) g_handlers.default_beep();
}

bool app_save_settings() { return g_handlers.save_settings ? g_handlers.save_settings() : false; }

AppServiceHandlers set_app_service_handlers(AppServiceHandlers handlers) {
    std::swap(g_handlers, handlers);
    return handlers;
}
