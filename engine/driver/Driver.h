#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

// A command the app adds to the script language, made of the driver's own commands: each line
// of body runs in turn with every "$PARAMETER" replaced by that argument (as one word). The
// script's output shows the command as one line, with the arguments of secret parameters as
// "***". For instance
//   addScriptCommand({"greet", {"NAME"}, "type 1 $NAME\nsubmit 1", {}});
// lets a script say `greet "Ann Lee"` for `type 1 "Ann Lee"` then `submit 1`.
struct ScriptCommand {
    std::string name;
    std::vector<std::string> parameters;
    std::string body;
    std::vector<std::string> secret;  // parameters whose arguments the output hides
};
// Adds (or replaces) a command for every later script; the driver's own names cannot be taken.
void addScriptCommand(ScriptCommand command);

class DrivenRuntime;
class DisplayObject;
class Runtime;

// What the driver needs from native views and alerts (nativeViewHooks() gives the engine's;
// a command whose hook is missing fails with a clear message).
struct DriverNativeHooks {
    // FIELD is a placeholder text or a 1-based position among visible fields.
    std::function<std::string(const std::string& field, const std::string& text)> type;
    std::function<std::string(const std::string& field)> submit;
    std::function<std::string(const std::string& button)> pressAlertButton;
    std::function<std::string()> topAlertTitle;
    // Whether a visible native view (field, label) shows the text.
    std::function<bool(const std::string& text)> showsText;
    std::function<std::vector<std::string>()> dump;
};

// Runs a script of commands against the running app, one command a line (see the README):
// wait, settle, tap, press, tap-at, drag, type, submit, alert, back, suspend, resume, exit, link,
// expect-scene, expect-text, expect-no-text, expect-alert, expect-url, expect-object,
// expect-no-object, expect-left, shot, dump; and those the app adds (addScriptCommand).
// Prints one line per command; stops at the first failure with "FAIL line N: ...". While a
// native alert is open, tap, tap-at, drag, type and submit fail and touch nothing: the alert
// is modal. The same script runs headless (app time is virtual) and in the window (real time,
// the real window's input and pictures): the runtime answers through DrivenRuntime.
class Driver {
  public:
    Driver(DrivenRuntime& runtime, std::ostream& out, std::string shotsDir);

    void setNativeHooks(DriverNativeHooks hooks) { native_ = std::move(hooks); }
    // Runs the whole script; returns 0 on success (after printing PASS), 1 on failure.
    int runScript(const std::string& path);
    int runText(const std::string& script);

    // Splits a line into words; double quotes group; inside them \" is a quote, \n a line feed
    // and \\ a backslash.
    static std::vector<std::string> split(const std::string& line, std::string* error);

    // Finds the topmost visible object showing text (a text, a label, or an image whose
    // file path ends with text); nullptr when there is none.
    DisplayObject* findShowing(const std::string& text) const;
    bool anyTextContains(const std::string& text) const;
    // A visible object (group or not) on screen whose name is exactly this.
    bool anyObjectNamed(const std::string& name) const;

  private:
    friend struct DriverCommands;  // the commands' table (DriverCommands.cpp)

    void tapAt(double x, double y);
    // The dump command: the visible tree, one object a line, then the native views.
    void printVisible();

    DrivenRuntime& driven_;
    Runtime& rt_;
    std::ostream& out_;
    std::string shotsDir_;
    DriverNativeHooks native_;
    int touchId_ = 100;
};

}  // namespace engine
