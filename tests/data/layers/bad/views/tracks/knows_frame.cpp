#include "document/ui/CVorbelDoc.h"
#include "app/ui/CMainFrame.h"   // the frame: ask the shell services
