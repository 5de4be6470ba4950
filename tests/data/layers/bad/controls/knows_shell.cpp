#include "ui/CResourceManager.h"
#include "app/ui/CResourceManager.h"   // the shell
#include "song/CSong.h"               // a control knows no song
