#pragma once
// What the item pages of the style editor share: moving list rows and numbers between
// their controls and their values, and reading a typed number the way the class
// library's data exchange does (its message, the focus back in the field).
#include "gui/controls/CTemplateForm.h"

#include <initializer_list>
#include <string>
#include <vector>

// Replaces a CColorComboBox's items and selects the row (-1 none), without events.
void fill_list(CTemplateForm& form, int id, const std::vector<std::string>& items, int row);
int list_row(const CTemplateForm& form, int id);
void select_list_row(CTemplateForm& form, int id, int row);
std::string list_text(const CTemplateForm& form, int id);
bool is_checked(const CTemplateForm& form, int id);
void set_checked(CTemplateForm& form, int id, bool on);
void show_items(CTemplateForm& form, std::initializer_list<int> ids, bool show);
// The field's text read as an unsigned or a signed number. A bad text shows the class
// library's message, gives the field the focus and returns false.
bool read_unsigned_field(CTemplateForm& form, int id, unsigned& value);
bool read_int_field(CTemplateForm& form, int id, int& value);
// The text of an edit or a value edit, and setting it without a change event.
std::string field_text(const CTemplateForm& form, int id);
void set_field_text(CTemplateForm& form, int id, const std::string& text);

class CStylePage;
// The tree shows the selected node's page anew once the running handler has returned
// (the page asking for it is gone then).
void remake_page_later(CStylePage& page);
