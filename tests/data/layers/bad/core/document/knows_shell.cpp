#include "core/app/shell_steps.h"   // the shell steps, above the document
