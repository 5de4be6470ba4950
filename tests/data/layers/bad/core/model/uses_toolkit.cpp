#include <wx/window.h>   // window code in a core folder of the order
