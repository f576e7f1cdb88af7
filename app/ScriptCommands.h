#pragma once

// The driver commands that speak the app's own language, for scripts and their readers:
//   sign-in EMAIL PASSWORD   from the welcome screen through the login screen, then settles
//                            (the script checks where that led: the dashboard, or an error)
void addAppScriptCommands();
