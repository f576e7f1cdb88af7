#pragma once

namespace engine {
class Composer;
}

// Registers every screen of the app under its scene name.
void registerAppScenes(engine::Composer& composer);
