"""The program's artwork, drawn in code: one palette, one light source, one font."""
