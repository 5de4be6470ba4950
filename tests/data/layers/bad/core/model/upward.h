#pragma once
#include "core/base/error_codes.h"
#include "gui/app/CMainApp.h"   // the shell, above the model
