#pragma once

// Why a sign-in failed, as the login screen tells it under its error sign. The sign itself says
// only "Could not sign you in", which is true of every cause.

#include <string>

enum class LoginFailure {
    NoEmail,     // nothing was typed: nothing was sent
    Refused,     // the server answered and refused (a wrong password, a held account)
    Connection,  // no answer: the network or the server is down ("Connection Error")
    Cleartext,   // not sent: the address is plain http and the password would travel unprotected
    Server,      // an answer that is not the service's (HTTP 500, an HTML page)
};

// The cause of an onError message of AuthModule::loginUser. The request layer turns its own
// refusal to send a password in the clear into a network failure, so a "Connection Error" to a
// server the password may not go to is that refusal.
// ("Connection Error", secure) -> Connection; ("Connection Error", not secure) -> Cleartext;
// ("Unknown error", ...) -> Server; ("Invalid e-mail or password.", ...) -> Refused
LoginFailure loginFailureOf(const std::string& message, bool serverSecureEnough);

// The line under the error sign.
const char* loginFailureText(LoginFailure failure);
