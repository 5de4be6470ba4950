#include "gui/app/y.h"
#include "gui/grid/z.h"
