#pragma once
// Help > View Readme: "Readme.txt" of the program folder in the desktop's viewer, or,
// where no desktop opener exists or it cannot open the file, in the help viewer.
#include <string>

class CReadmeViewer {
public:
    // Opens the file; when the desktop's opener fails later, the help viewer shows it then.
    void view(const std::string& readme);
};
