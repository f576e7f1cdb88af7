#pragma once

// Inside the network module. The secure layer's first use loads its plugin and library and
// seeds its random numbers, about 10 ms here, on the thread that asks first, which for the
// first secure request is the app's only thread. A SecureLayer has that done on a thread of its
// own once a secure connection is to be opened ahead: secure transfers asked for meanwhile wait
// in order and go as soon as it is done, while the app goes on (drawing its first screen).
//
//   layer.loadAhead();                       // from the preconnect
//   layer.whenReady(url, [=] { send(); });   // now, or once loaded for an https url
#include <QObject>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace engine::net::detail {

class SecureLayer : public QObject {
  public:
    explicit SecureLayer(QObject* parent) : QObject(parent) {}
    ~SecureLayer() override;  // waits for the loading thread
    SecureLayer(const SecureLayer&) = delete;
    SecureLayer& operator=(const SecureLayer&) = delete;

    // Starts loading the layer on a thread of its own, unless it was loaded or is loading.
    void loadAhead();
    // Runs `send` now, or, for an https url while the layer loads, once it has loaded (in the
    // order asked).
    void whenReady(const std::string& url, std::function<void()> send);
    // Whether a transfer to url would wait now.
    bool holds(const std::string& url) const;
    bool loading() const { return state_ == State::Loading; }

  private:
    void loaded();

    enum class State { NotAsked, Loading, Loaded };
    State state_ = State::NotAsked;
    std::thread loader_;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace engine::net::detail
