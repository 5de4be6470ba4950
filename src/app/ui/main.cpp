/*
 * Generates the program's entry point, which creates and runs a CMainApp.
 */
#include "app/ui/CMainApp.h"

wxIMPLEMENT_APP(CMainApp);
