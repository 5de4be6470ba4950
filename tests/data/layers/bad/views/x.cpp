#include "core/base/error_codes.h"   // neither half
