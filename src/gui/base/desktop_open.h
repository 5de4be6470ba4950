#pragma once
// A file, folder or web address handed to the desktop's opener ("xdg-open"), with word
// back when nothing opens it: there is no opener, or the opener finds no program for the
// target.
#include <functional>
#include <string>

// `no_program` runs on the main thread once it is known that nothing opens the target: at
// once when there is no opener, else when the opener gives up (within seconds). An opener
// still running after that has found a program.
void open_on_desktop(const std::string& target, std::function<void()> no_program);
