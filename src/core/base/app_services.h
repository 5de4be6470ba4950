#pragma once
// Services of the application object that headless code calls. The program installs
// the real handlers at start-up; without one, a call does nothing.
#include <functional>

// Stops the engine's playback of whatever song is playing (CMainApp::stop_playback).
void app_stop_playback();
// Sounds the default system beep.
void app_default_beep();
// Saves "Settings.ini" (CMainApp::save_settings); false when it could not be written.
bool app_save_settings();

struct AppServiceHandlers {
    std::function<void()> stop_playback;
    std::function<void()> default_beep;
    std::function<bool()> save_settings = nullptr;
};
// Replaces the handlers; returns the previous ones (tests restore them).
AppServiceHandlers set_app_service_handlers(AppServiceHandlers handlers);
