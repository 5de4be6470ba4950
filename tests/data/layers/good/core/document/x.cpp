#include "core/document/x.h"
#include "core/model/downward.h"
