#include "ui/command_ids.h"
#include "base/error_codes.h"
#include "styles/style_records.h"
