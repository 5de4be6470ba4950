/*
 * Defines the one shared hook table; its hooks start empty.
 */
#include "gui/base/shell_hooks.h"

SHELL_HOOKS g_shell_hooks;
