/*
 * Maps a sign-in error message to a cause, and a cause to the text shown to the user.
 */
#include "ui/login/LoginFailure.h"

// Messages are compared exactly, and any other text counts as a refusal. The security flag matters
// only for "Connection Error".
LoginFailure loginFailureOf(const std::string& message, bool serverSecureEnough) {
    if (message == "Connection Error")
        return serverSecureEnough ? LoginFailure::Connection : LoginFailure::Cleartext;
    if (message == "Unknown error") return LoginFailure::Server;
    return LoginFailure::Refused;
}

// Returns string literals, so the caller frees nothing; the final empty text covers values outside
// the enum.
const char* loginFailureText(LoginFailure failure) {
    switch (failure) {
        case LoginFailure::NoEmail:
            return "Please type your email.";
        case LoginFailure::Refused:
            return "Please check your email and password.";
        case LoginFailure::Connection:
            return "The server could not be reached. Please check your connection and try again.";
        case LoginFailure::Cleartext:
            return "The server address is not secure (https), so your password was not sent.";
        case LoginFailure::Server:
            return "The server could not sign you in just now. Please try again later.";
    }
    return "";
}
