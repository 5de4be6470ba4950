#pragma once
// Help > Go To ... Web Site and Check For Program Update: the address handed to the
// desktop's opener; where no opener exists, or it fails, a box says so and gives the
// address, as View Readme falls back to the help viewer.
#include <string>

// `what` names the page in the box ("The web site").
void open_web_address(const std::string& address, const std::string& what);
