#pragma once
// The one table from help context numbers to the help book's pages: every context a
// window, dialog, page or menu command asks for, each with "page.htm" or "page.htm#part".
#include <span>

struct HELP_PAGE {
    int context;
    const char* page;
};

std::span<const HELP_PAGE> help_page_table();

// The page of a context; null for a context without one.
const char* find_help_page(int context);
