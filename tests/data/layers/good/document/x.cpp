#include "document/x.h"
#include "model/downward.h"
