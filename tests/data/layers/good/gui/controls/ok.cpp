#include "gui/base/command_ids.h"
#include "core/base/error_codes.h"
#include "core/styles/style_records.h"
