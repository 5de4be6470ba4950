#pragma once
// Connects the style tools of the style library to the style file readers and writers,
// which live above it.
void install_style_tool_file_hooks();
