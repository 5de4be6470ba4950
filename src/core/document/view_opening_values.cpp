/*
 * Defines the one shared instance that opener and new view use.
 */
#include "core/document/view_opening_values.h"

TRACK_VIEW_OPENING g_track_view_opening;
