#include "app/ui/y.h"
#include "views/grid/z.h"
