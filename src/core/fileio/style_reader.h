#pragma once
// The reader of the style records: the token handler of the load kinds 2-12 (style
// store, band style, musician, groove/transition, riff, voicing table, bank, voicing,
// meta event stream, meta event) and 15-18 (the musicians' settings blocks), plugged
// into the token stream through its style file hooks.
#include <cstdint>

class CLoadTarget;
class CTaggedFile;
struct TAGGED_READ_STATE;

int read_style_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& state, uint16_t token, int kind);
// Sets the scratch settings blocks to their defaults at the start of a read.
void begin_style_read(TAGGED_READ_STATE& state);

// Plugs the style writers and this reader into every song's token stream; songs are
// saved and opened with their style store only once this has run. Idempotent.
void install_style_file_hooks();
