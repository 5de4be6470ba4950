#include "gui/base/CResourceManager.h"
#include "gui/app/CResourceManager.h"   // the shell
#include "core/song/CSong.h"               // a control knows no song
