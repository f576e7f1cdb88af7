#pragma once

// App-wide mutable state shared by the modules of one run.

#include <memory>

#include <nlohmann/json.hpp>

class UserModel;

// Kept in the save file.
extern nlohmann::json login_obj;
// Lives for the run: shipped data files and short-lived screen values.
extern nlohmann::json data_obj;
// The globals record fetched at start (empty object until then).
extern nlohmann::json globals;
// The signed-in provider; nullptr while signed out. Only the sign-in module sets it.
extern std::shared_ptr<UserModel> globalUserModel;

// Back to the start state: empty tables, nobody signed in (for tests).
void resetGlobals();
