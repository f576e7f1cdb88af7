#include "app/ScriptCommands.h"

#include "engine/driver/Driver.h"

void addAppScriptCommands() {
    // The welcome screen's "Log in", the two fields of the login screen, its button.
    engine::addScriptCommand({.name = "sign-in",
                              .parameters = {"EMAIL", "PASSWORD"},
                              .body = "tap login@3x.png\n"
                                      "settle\n"
                                      "type 1 $EMAIL\n"
                                      "type 2 $PASSWORD\n"
                                      "tap loginBtn@3x.png\n"
                                      "settle",
                              .secret = {"PASSWORD"}});
}
