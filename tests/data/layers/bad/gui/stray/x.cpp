#include "gui/base/command_ids.h"   // window folder outside the order
