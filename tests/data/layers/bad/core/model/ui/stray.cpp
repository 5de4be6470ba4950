#include "gui/base/command_ids.h"   // window code in a core folder
