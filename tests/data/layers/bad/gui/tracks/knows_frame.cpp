#include "gui/document/CVorbelDoc.h"
#include "gui/app/CMainFrame.h"   // the frame: ask the shell services
