/*
 * Converts between the text of dialog controls and typed values, and reads or sets the state of
 * the controls. The read_ functions store a value after their checks have passed, so a refused
 * text leaves the caller's value as it was; the ranged versions call the plain ones first. The
 * control functions find out by dynamic_cast what they were given, and a null window yields an
 * empty text, 0 or -1, or is ignored.
 */
#include "gui/controls/dialog_exchange.h"

#include "gui/controls/COwnerDrawButton.h"

#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The text without blanks at either end.
std::string_view trimmed(const std::string& text) {
    // The result points into text, so it must not outlive the caller's string.
    std::string_view s(text);
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole decimal number, sign allowed, nothing else but blanks around it.
bool parse_whole(const std::string& text, std::int64_t& out) {
    std::string_view s = trimmed(text);
    // std::from_chars refuses a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character it can't use; comparing end with the end of the text
    // refuses "12a", where it would otherwise report 12.
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool parse_real(const std::string& text, double& out) {
    std::string_view s = trimmed(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads inf and nan, which isfinite turns away.
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(out);
}

std::string between(const char* what, const std::string& min, const std::string& max) {
    return std::string("Please enter ") + what + " between " + min + " and " + max + ".";
}

}  // namespace

std::string read_text(const std::string& text, std::string& value, int max_chars) {
    // Counts characters, not UTF-8 bytes, so é is one. A max_chars of 0 or less means no limit.
    if (max_chars > 0 && wxString::FromUTF8(text).length() > static_cast<std::size_t>(max_chars))
        return "Please enter no more than " + std::to_string(max_chars) + " characters.";
    value = text;
    return {};
}

std::string read_int(const std::string& text, int& value) {
    std::int64_t v = 0;
    // Parsing in 64 bits lets 3000000000 come through whole and fail the range test instead of
    // being cut to an int.
    if (!parse_whole(text, v) || v < INT_MIN || v > INT_MAX) return "Please enter an integer.";
    value = static_cast<int>(v);
    return {};
}

std::string read_int(const std::string& text, int& value, int min, int max) {
    int v = 0;
    if (std::string error = read_int(text, v); !error.empty()) return error;
    if (v < min || v > max) return between("an integer", std::to_string(min), std::to_string(max));
    value = v;
    return {};
}

std::string read_unsigned(const std::string& text, unsigned& value) {
    std::int64_t v = 0;
    // A text of -1 is refused here before the cast could wrap it to a large value; 0 passes.
    if (!parse_whole(text, v) || v < 0 || v > UINT_MAX) return "Please enter a positive integer.";
    value = static_cast<unsigned>(v);
    return {};
}

std::string read_double(const std::string& text, double& value) {
    double v = 0;
    if (!parse_real(text, v)) return "Please enter a number.";
    value = v;
    return {};
}

std::string read_double(const std::string& text, double& value, double min, double max) {
    double v = 0;
    if (std::string error = read_double(text, v); !error.empty()) return error;
    if (v < min || v > max) return between("a number", format_number(min), format_number(max));
    value = v;
    return {};
}

std::string format_number(double value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string get_window_text(const wxWindow* window) {
    if (!window) return {};
    if (const auto* entry = dynamic_cast<const wxTextEntry*>(window)) return entry->GetValue().utf8_string();
    return window->GetLabel().utf8_string();
}

void set_window_text(wxWindow* window, const std::string& text) {
    if (!window) return;
    // ChangeValue sends no text event, unlike SetValue, so filling a field doesn't run its change
    // handlers.
    if (auto* entry = dynamic_cast<wxTextEntry*>(window)) entry->ChangeValue(wxString::FromUTF8(text));
    else window->SetLabel(wxString::FromUTF8(text));
}

int get_check_state(const wxWindow* window) {
    if (const auto* box = dynamic_cast<const wxCheckBox*>(window)) return static_cast<int>(box->Get3StateValue());
    if (const auto* button = dynamic_cast<const COwnerDrawButton*>(window)) return button->get_check();
    return 0;
}

void set_check_state(wxWindow* window, int state) {
    if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
        // State 2 is the undetermined mark; a box with two states is ticked for it instead.
        if (state == 2 && box->Is3State()) box->Set3StateValue(wxCHK_UNDETERMINED);
        else box->SetValue(state != 0);
    } else if (auto* button = dynamic_cast<COwnerDrawButton*>(window)) {
        button->set_check(state);
    }
}

int get_radio_index(const std::vector<wxWindow*>& group) {
    // Entries that are not radio buttons are passed over but keep their position: off, null, on
    // gives 2.
    for (std::size_t i = 0; i < group.size(); ++i)
        if (const auto* radio = dynamic_cast<const wxRadioButton*>(group[i]); radio && radio->GetValue())
            return static_cast<int>(i);
    return -1;
}

void set_radio_index(const std::vector<wxWindow*>& group, int index) {
    // An index outside the group, such as -1, leaves the buttons as they are.
    for (std::size_t i = 0; i < group.size(); ++i)
        if (auto* radio = dynamic_cast<wxRadioButton*>(group[i]); radio && static_cast<int>(i) == index)
            radio->SetValue(true);
}

int get_selection(const wxWindow* window) {
    if (const auto* items = dynamic_cast<const wxItemContainerImmutable*>(window)) return items->GetSelection();
    return -1;
}

void set_selection(wxWindow* window, int index) {
    auto* items = dynamic_cast<wxItemContainerImmutable*>(window);
    if (!items) return;
    // An index outside the list, such as the -1 from get_selection, clears the selection.
    if (index >= 0 && index < static_cast<int>(items->GetCount())) items->SetSelection(index);
    else items->SetSelection(wxNOT_FOUND);
}
