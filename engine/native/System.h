#pragma once

#include <string>
#include <vector>

namespace engine::native {

// The system's busy indicator, drawn above everything. The screen stays interactive.
void setActivityIndicator(bool on);
bool activityIndicatorOn();

// Hands a URL to the system. Only http, https, tel, sms and mailto are opened; anything else
// is refused (false) with a log line.
bool openURL(const std::string& url);
// The SMS composer with its recipients and text.
bool showSMSPopup(const std::vector<std::string>& to, const std::string& body);

// A notification of the system's (outside the app's screen: the desktop's notification
// service in the window). False, with a log line, where there is none to tell.
bool showNotification(const std::string& title, const std::string& text);

}  // namespace engine::native
