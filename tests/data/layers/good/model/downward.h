#pragma once
#include "base/error_codes.h"
#include "Sequencer32/engine_records.h"
#include <vector>
