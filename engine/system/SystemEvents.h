#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Life-cycle events: the app started, went to the background, came back, is leaving, or was
// opened with a link (url).
enum class LifeCycle { Start, Suspend, Resume, Exit, Open };
struct SystemEvent {
    LifeCycle type = LifeCycle::Start;
    std::string url;
};

// Key events: keyName such as "back", "a", "enter" (the platform's names), pressed or let go.
enum class KeyPhase { Down, Up };
struct KeyEvent {
    std::string keyName;
    KeyPhase phase = KeyPhase::Down;
};

// Listeners for the app's life-cycle and keys. A key listener returns true when it consumed the
// key; an unconsumed "back" key leaves the app (the platform's default).
class SystemEvents {
  public:
    using SystemListener = std::function<void(const SystemEvent&)>;
    using KeyListener = std::function<bool(const KeyEvent&)>;

    std::uint64_t addSystemListener(SystemListener fn);
    std::uint64_t addKeyListener(KeyListener fn);
    void remove(std::uint64_t id);

    void dispatchSystem(const SystemEvent& e);
    // Returns whether a listener consumed the key.
    bool dispatchKey(const KeyEvent& e);

  private:
    std::uint64_t next_ = 1;
    std::vector<std::pair<std::uint64_t, SystemListener>> system_;
    std::vector<std::pair<std::uint64_t, KeyListener>> keys_;
};

}  // namespace engine
