#include "core/model/upward.h"
#include "gui/document/CVorbelDoc.h"   // window code
