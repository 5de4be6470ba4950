#include "views/tracks/CTracksView.h"   // a view, above the document windows
