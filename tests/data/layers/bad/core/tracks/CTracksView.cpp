#include <wx/window.h>   // a window folder moved into the core
