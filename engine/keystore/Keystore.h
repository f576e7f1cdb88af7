#pragma once

#include <optional>
#include <string>

// Protected credential storage for secrets such as the bearer token. Secrets go to the
// desktop's secret service (qtkeychain). Where none is reachable (a headless machine, CI) or
// when the runtime asks for it, they go to a file in the documents directory that only the
// user can read (mode 0600); the switch is logged once, without any secret. The calls are
// synchronous: a keychain job is waited for with a short timeout. Secrets are never logged.
namespace engine::keystore {

struct Options {
    std::string service = "Quillora";  // the keychain's service name
    bool forceFileFallback = false;    // tests and the headless runtime
    int keychainTimeoutMs = 3000;
    std::string fallbackFileName = "keystore.json";
};

// Resets the store to these options (the next call decides again where secrets live).
void configure(const Options& options);

std::optional<std::string> get(const std::string& key);
bool set(const std::string& key, const std::string& secret);
// True when no secret is stored under key afterwards.
bool remove(const std::string& key);

// Whether the private file is in use (known after the first call).
bool usingFileFallback();

// True while a call waits for a keychain job. The wait runs a nested Qt event loop, so a runtime
// whose Qt timers drive the engine loop skips its turn meanwhile: engine events must not run
// inside the engine event that called the keystore.
bool isWaiting();

}  // namespace engine::keystore
