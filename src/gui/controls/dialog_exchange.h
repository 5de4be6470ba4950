#pragma once
// The pieces of dialog data exchange: reading and checking typed values from the
// texts of controls with the class library's messages, and moving values in and out
// of the standard controls. A read returns the message for a bad text, else empty
// (and stores the value).
#include <string>
#include <vector>

class wxWindow;

std::string read_text(const std::string& text, std::string& value, int max_chars);
std::string read_int(const std::string& text, int& value);
std::string read_int(const std::string& text, int& value, int min, int max);
std::string read_unsigned(const std::string& text, unsigned& value);
std::string read_double(const std::string& text, double& value);
std::string read_double(const std::string& text, double& value, double min, double max);
// The shortest text that reads back as the same number, whatever the locale.
std::string format_number(double value);

std::string get_window_text(const wxWindow* window);
void set_window_text(wxWindow* window, const std::string& text);
int get_check_state(const wxWindow* window);
void set_check_state(wxWindow* window, int state);
int get_radio_index(const std::vector<wxWindow*>& group);
void set_radio_index(const std::vector<wxWindow*>& group, int index);
int get_selection(const wxWindow* window);
void set_selection(wxWindow* window, int index);
