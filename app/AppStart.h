#pragma once

namespace engine {
class Runtime;
struct LaunchOptions;
}  // namespace engine

// The app's start, in its fixed order: constants and directories, the shared service objects,
// local data, navigation rules and routes, then the start-up screen.
// firstScene replaces the start-up screen (the toolkit gallery for developers).
void startQuillora(engine::Runtime& runtime, const engine::LaunchOptions& options,
                   const char* firstScene = nullptr);

// Reads the settings and hands the engine the ones it uses (map tiles, geocoding, the browser
// engine); part of the start, and enough for the engine's own gallery.
void applyEngineSettings(const engine::LaunchOptions& options);

// Releases what the start made (tests that start the app more than once).
void stopQuillora();
