/*
 * Builds the callbacks through which the driver works native fields and alerts as a user would,
 * and reads what they show. Each callback looks up the shown fields or the top alert anew when it
 * is called and keeps nothing between calls, so a field's position can change as others appear or
 * hide. Those that act return an empty string on success and a message for the script otherwise.
 */
#include "engine/driver/NativeHooks.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"

namespace engine {

using native::Alert;
using native::liveFields;
using native::pressAlertButton;
using native::topAlert;

namespace {

// Shown fields in reading order: top to bottom, then left to right.
std::vector<NativeField*> shownFields() {
    std::vector<NativeField*> out;
    for (NativeField* f : liveFields())
        if (f->isShown()) out.push_back(f);
    std::stable_sort(out.begin(), out.end(), [](NativeField* a, NativeField* b) {
        const Point pa = a->localToContent({0, 0}), pb = b->localToContent({0, 0});
        // Tops at most 1 apart count as one row, so a tiny offset does not beat the horizontal
        // order: of two fields at (200, 100.4) and (20, 100.9), the one at x 20 comes first.
        if (std::abs(pa.y - pb.y) > 1) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return out;
}

// Placeholders are tried before positions, so a field whose placeholder is "2" wins over the
// second field. If several share a placeholder, the first in reading order is taken. The error is
// set only when nullptr is returned.
NativeField* findField(const std::string& which, std::string& error) {
    const auto fields = shownFields();
    for (NativeField* f : fields)
        if (f->placeholder == which) return f;
    // The empty test is needed because all_of is true for an empty string.
    if (!which.empty() && std::all_of(which.begin(), which.end(), ::isdigit)) {
        const std::size_t n = std::stoul(which);
        // Positions start at 1: with three fields "3" gives fields[2], while "0" and "4" get the
        // message with the count.
        if (n >= 1 && n <= fields.size()) return fields[n - 1];
        error = "there are " + std::to_string(fields.size()) + " fields on screen, not " + which;
        return nullptr;
    }
    error = "no field on screen has the placeholder \"" + which + "\"";
    return nullptr;
}

}  // namespace

DriverNativeHooks nativeViewHooks() {
    DriverNativeHooks h;
    h.type = [](const std::string& which, const std::string& text) -> std::string {
        std::string error;
        NativeField* f = findField(which, error);
        if (!f) return error;
        // Tested before the focus is moved, so a refused field is left untouched.
        if (!f->isEditable) return "the field \"" + which + "\" is not editable";
        f->userFocus();
        f->userType(text);
        return "";
    };
    h.submit = [](const std::string& which) -> std::string {
        std::string error;
        NativeField* f = findField(which, error);
        if (!f) return error;
        f->userSubmit();
        return "";
    };
    h.pressAlertButton = [](const std::string& label) -> std::string {
        const Alert* a = topAlert();
        if (!a) return "no alert is shown";
        for (std::size_t i = 0; i < a->buttons.size(); ++i)
            if (a->buttons[i] == label) {
                // The native call counts buttons from 1, so the second one, at index 1, is pressed
                // as 2. The callback returns at once and doesn't read the alert again, since the
                // press may close it.
                pressAlertButton(static_cast<int>(i) + 1);
                return "";
            }
        std::string have;
        for (const auto& b : a->buttons) have += (have.empty() ? "" : ", ") + b;
        return "the alert \"" + a->title + "\" has no button \"" + label + "\" (" + have + ")";
    };
    h.topAlertTitle = []() -> std::string {
        const Alert* a = topAlert();
        // The empty string is what the driver's commands read as no open alert.
        return a ? a->title : "";
    };
    h.showsText = [](const std::string& text) {
        // A secure field is passed over even when its text matches. For an alert, the title and
        // message are searched but not the buttons.
        for (NativeField* f : shownFields())
            if (!f->isSecure && f->text().find(text) != std::string::npos) return true;
        if (const Alert* a = topAlert())
            return a->title.find(text) != std::string::npos ||
                   a->message.find(text) != std::string::npos;
        return false;
    };
    h.dump = []() {
        std::vector<std::string> lines;
        for (NativeField* f : shownFields()) {
            const Point p = f->localToContent({0, 0});
            lines.push_back(std::string(f->isMultiline() ? "text box" : "text field") + " \"" +
                            (f->isSecure ? std::string(f->text().size(), '*') : f->text()) +
                            "\" placeholder \"" + f->placeholder + "\" at " +
                            std::to_string(std::lround(p.x)) + "," +
                            std::to_string(std::lround(p.y)));
        }
        if (const Alert* a = topAlert()) {
            std::string b;
            for (const auto& x : a->buttons) b += " [" + x + "]";
            lines.push_back("alert \"" + a->title + "\" \"" + a->message + "\"" + b);
        }
        return lines;
    };
    return h;
}

}  // namespace engine
