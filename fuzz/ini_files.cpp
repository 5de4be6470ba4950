// Feeds arbitrary bytes to the readers of the ini and layout files. The first byte picks
// the file: an ini file as such, "Settings.ini", the two colour schemes, the event list
// and track layouts, the print settings or the harmony presets. Every file reads into
// values or defaults, never more.
#include "fuzz_support.h"

#include "core/base/CAppSettings.h"
#include "core/base/CIniFile.h"
#include "core/base/color_scheme_files.h"
#include "core/grid/CGridLayouts.h"
#include "core/document/CHarmonyPresets.h"
#include "core/measures/CPrintSettings.h"
#include "core/grid/CTrackLayouts.h"
#include "core/styles/composer_settings.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    if (size == 0) return 0;
    const uint8_t kind = data[0] % 8;
    ++data;
    --size;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    switch (kind) {
    case 0: {
        CIniFile ini;
        ini.read(fuzz::write_input("file.ini", data, size));
        (void)ini.to_text();
        break;
    }
    case 1: {
        CAppSettings settings;
        settings.load(fuzz::write_input(CAppSettings::FILE_NAME, data, size));
        break;
    }
    case 2: import_measures_color_scheme(fuzz::write_input("scheme.mcs", data, size)); break;
    case 3: import_tracks_color_scheme(fuzz::write_input("scheme.tcs", data, size)); break;
    case 4: {
        CGridLayouts layouts;
        layouts.parse_text(text);
        (void)layouts.to_text();
        break;
    }
    case 5: {
        CTrackLayouts layouts;
        layouts.parse_text(text);
        (void)layouts.to_text();
        break;
    }
    case 6: {
        CPrintSettings print;
        print.load(fuzz::write_input("Print.ini", data, size));
        break;
    }
    default: {
        fuzz::write_input(CHarmonyPresets::FILE_NAME, data, size);
        CHarmonyPresets presets;
        presets.set_folder(fuzz::folder());
        presets.load();
        HARMONY_COMPOSER_SETTINGS block{};
        const std::vector<std::string> items = presets.combo_items();
        for (std::size_t i = 1; i < items.size(); ++i) presets.read_preset(items[i], block);
        break;
    }
    }
    return 0;
}
