/*
 * Releases the arrays inside style records from the bottom level up, with the wider functions
 * composed of the narrower ones and the null checks left to the innermost calls.
 */
#include "core/styles/style_item_free.h"

#include "core/base/message_boxes.h"

void free_riff_events(RIFF* riff) {
    if (riff) riff->events.clear();
}

void free_riff(RIFF* riff) { free_riff_events(riff); }

// Leaves riff_pool alone, so its entries still hold indexes into the emptied array until
// free_riff_pool or build_riff_pool runs.
void free_vorbin_style_riffs(VORBIN_STYLE* v) {
    if (v) v->riffs.clear();
}

void free_riff_pool(VORBIN_STYLE* v) {
    if (v) v->riff_pool.clear();
}

void free_vorbin_style(VORBIN_STYLE* v) {
    free_riff_pool(v);
    free_vorbin_style_riffs(v);
}

void free_musician_grooves(MUSICIAN_STYLE* m) {
    if (m) m->grooves.clear();
}

void free_musician_transitions(MUSICIAN_STYLE* m) {
    if (m) m->transitions.clear();
}

void free_musician_style_pool(MUSICIAN_STYLE* m, int type) {
    if (!m) return;
    if (type == 0) m->groove_pool.clear();
    else if (type == 1) m->trans_pool.clear();
    else warning_box("Invalid musician style pool type.");
}

void free_musician_style_pools(MUSICIAN_STYLE* m) {
    free_musician_style_pool(m, 0);
    free_musician_style_pool(m, 1);
}

void free_musician_style(MUSICIAN_STYLE* m) {
    free_musician_grooves(m);
    free_musician_transitions(m);
    free_musician_style_pools(m);
}

void free_band_style(BAND_STYLE* b) {
    if (b) b->musicians.clear();
}
