#include "ui/command_ids.h"   // window folder outside the order
