#include "gui/tracks/CTracksView.h"   // a view, above the document windows
