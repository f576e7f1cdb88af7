#pragma once

#include <map>
#include <string>

namespace ui {

// What a screen reader calls each picture that is drawn as a button without a label, by picture
// name (the file name without folder, density and extension: "images/Login/loginBtn@3x.png" is
// "loginBtn"). Pressed looks ("...OVER") are never asked for: a button is named by its look at
// rest. The composition root hands the table to the engine at start.
const std::map<std::string, std::string>& pictureNames();

}  // namespace ui
