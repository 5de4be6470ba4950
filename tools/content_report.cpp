// The content report: what a musician would hear in the shipped band styles and groove
// libraries, measured (tools/content_report/content_report.h says how).
// Usage: content_report [--no-render] [--styles | --grooves] [--content FOLDER]
//   --no-render  leaves out the loudness of each track (the slow part), rendered with
//                TimGM6mb and FluidR3 where found ($VORBEL_FLUIDR3_SF2 names a FluidR3_GM.sf2
//                that is not installed)
//   --styles     only the band styles; --grooves only the groove libraries
//   --content    another generated content folder (make_default_content's output)
//                than the build's
#include "content_report/content_report.h"

#include "core/midi/device_files.h"
#include "shipped_tables.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    content_report::REPORT_OPTIONS options;
    options.content_dir = VORBEL_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--no-render")) options.render = false;
        else if (!std::strcmp(argv[i], "--styles")) options.grooves = false;
        else if (!std::strcmp(argv[i], "--grooves")) options.band_styles = false;
        else if (!std::strcmp(argv[i], "--content") && i + 1 < argc) options.content_dir = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--no-render] [--styles | --grooves] [--content FOLDER]\n", argv[0]);
            return 2;
        }
    }
    // The shipped device table too: without one the export writes no program changes.
    if (!load_shipped_tables() || read_devices_file(g_devices_file_path) != 0) {
        std::fprintf(stderr, "the shipped style patch, voicing or device table is missing\n");
        return 1;
    }
    try {
        content_report::print_report(options, std::cout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
