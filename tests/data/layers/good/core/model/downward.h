#pragma once
#include "core/base/error_codes.h"
#include "core/Sequencer32/engine_records.h"
#include <vector>
