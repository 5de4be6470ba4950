#include "document/ui/CVorbelDoc.h"   // window code
