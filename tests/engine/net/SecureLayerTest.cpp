// Secure transfers asked for while the secure layer loads ahead wait for it and then go in the
// order asked; anything else goes at once.
#include "engine/net/SecureLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "_support/LoopPump.h"

using engine::net::detail::SecureLayer;

namespace {

TEST(SecureLayer, SecureTransfersWaitForItsLoadingInOrderOthersGoAtOnce) {
    testsupport::RealLoop pump;
    SecureLayer layer(nullptr);
    std::vector<int> sent;
    auto send = [&sent](int n) { return [&sent, n] { sent.push_back(n); }; };

    layer.whenReady("https://api.example/a", send(1));  // nothing loads yet: at once
    layer.loadAhead();
    layer.loadAhead();  // already loading: no second load
    ASSERT_TRUE(layer.loading());
    layer.whenReady("https://api.example/b", send(2));
    layer.whenReady("http://127.0.0.1:8080/c", send(3));
    layer.whenReady("HTTPS://api.example/d", send(4));
    EXPECT_EQ(sent, (std::vector<int>{1, 3}));

    // It ends on the app's thread, as its events are handled.
    ASSERT_TRUE(pump.pumpUntil([&] { return !layer.loading(); }, 10000));
    EXPECT_EQ(sent, (std::vector<int>{1, 3, 2, 4}));
    layer.whenReady("https://api.example/e", send(5));
    layer.loadAhead();  // loaded: nothing more to do
    EXPECT_FALSE(layer.loading());
    EXPECT_EQ(sent, (std::vector<int>{1, 3, 2, 4, 5}));
}

// The app may end while the layer still loads: it waits for the loading thread, and what was
// waiting is dropped with it.
TEST(SecureLayer, GoneWhileLoadingSendsNothing) {
    testsupport::RealLoop pump;
    bool sent = false;
    {
        auto layer = std::make_unique<SecureLayer>(nullptr);
        layer->loadAhead();
        layer->whenReady("https://api.example/a", [&sent] { sent = true; });
    }
    pump.pumpUntil([] { return false; }, 50);
    EXPECT_FALSE(sent);
}

}  // namespace
