/*
 * Fills the global style tool hook table with the style file savers and loaders, so the tools that
 * call through it need not include the file layer themselves.
 */
#include "core/fileio/style_tool_file_hooks.h"

#include "core/fileio/style_files.h"
#include "core/song/style_tool_hooks.h"

void install_style_tool_file_hooks() {
    STYLE_TOOL_HOOKS& h = g_style_tool_hooks;
    h.save_band_style_file = save_band_style_file;
    h.save_drum_style_file = save_drum_style_file;
    h.save_musician_style_file = save_musician_style_file;
    h.save_groove_style_file = save_groove_style_file;
    h.save_trans_style_file = save_trans_style_file;
    h.load_band_style_file = load_band_style_file;
    h.load_voicing_table_file = load_voicing_table_file;
}
