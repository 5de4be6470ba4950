#pragma once
#include "base/error_codes.h"
#include "app/ui/CMainApp.h"   // the shell, above the model
