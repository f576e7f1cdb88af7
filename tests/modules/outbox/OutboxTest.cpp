#include "modules/outbox/Outbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "_support/ServicesFixture.h"
#include "core/DateText.h"
#include "engine/json/Json.h"
#include "modules/outbox/ReadBack.h"

using nlohmann::json;
using outbox::Kind;
using outbox::Outbox;
using Got = outbox::Outcome::Kind;

namespace {

// A server of one order in memory. down: nothing reaches it; losing: it makes the change, then
// the reply is lost on the way back (the app cannot tell); refusing: every change is refused;
// stalled: changes hang on their way and never arrive.
class OutboxTest : public svctest::ResponderTest {
  protected:
    enum class Net { Up, Down, Losing, Refusing, Stalled, TokenGone };

    void SetUp() override {
        ResponderTest::SetUp();
        setWallClock([] { return 1'700'000'000.0; });
        folder = state.dir() + "/users/7";
        answer = [this](const engine::net::Sent& s) { return serve(s); };
    }
    void TearDown() override {
        setWallClock(nullptr);
        ResponderTest::TearDown();
    }

    engine::net::Reply serve(const engine::net::Sent& s) {
        std::string path = s.url.substr(s.url.find("api/v1/") + 7);
        path = path.substr(0, path.find('?'));
        const auto form =
            svctest::parseForm(s.kind == engine::net::Sent::Kind::Upload ? "" : s.body);
        const bool reads = path == "orders/view" || path == "orders/notes";
        if (net == Net::Down) return failure(engine::net::Failure::NotSent);
        if (net == Net::Stalled && !reads) {
            engine::net::Reply r = failure(engine::net::Failure::Unknown);
            r.delayMs = 1e9;  // on its way when the app ends
            return r;
        }
        if (net == Net::TokenGone)
            return svctest::ResponderTest::replyWith(
                engine::json::encode({{"status", "error"}, {"message", kTokenRefusedText}}));
        if (net == Net::Refusing && !reads)
            return svctest::ResponderTest::replyWith(
                R"({"status":"error","message":"This order was reassigned."})");
        json result = json::object();
        if (path == "orders/view") {
            result = {{"id", 12}, {"order_status", {{"name", statusName}}}, {"images", images}};
        } else if (path == "orders/notes") {
            result = notes;
        } else {
            applied.push_back(path + (form.count("status") ? " " + form.at("status") : "") +
                              (form.count("note") ? " " + form.at("note") : ""));
            if (form.count("status")) statusName = form.at("status");
            if (form.count("note"))
                notes.push_back({{"note", form.at("note")}, {"creation_time", "1700000000"}});
            if (path == "uploads/new") {
                images.push_back({{"id", 40 + images.size()}, {"uploaded", "1700000000"}});
                result = images.back();
            }
        }
        if (net == Net::Losing && !reads) return failure(engine::net::Failure::Unknown);
        engine::net::Reply r = svctest::ResponderTest::replyWith(
            engine::json::encode({{"status", "ok"}, {"result", result}}));
        r.delayMs = replyDelayMs;
        return r;
    }
    static engine::net::Reply failure(engine::net::Failure f) {
        engine::net::Reply r;
        r.networkError = true;
        r.failure = f;
        return r;
    }
    // The answers of submit, by change.
    outbox::Answer record() {
        return [this](const outbox::Outcome& o) { outcomes.push_back(o.kind); };
    }
    std::vector<std::string> sentPaths() const {
        std::vector<std::string> out;
        for (const auto& s : sent) out.push_back(s.url.substr(s.url.find("api/v1/") + 7));
        return out;
    }
    json onDisk() const {
        std::ifstream in(folder + "/outbox.json");
        std::stringstream text;
        text << in.rdbuf();
        return json::parse(text.str(), nullptr, false);
    }

    std::string folder;
    Net net = Net::Up;
    double replyDelayMs = 0;
    std::string statusName = "New";
    json notes = json::array();
    json images = json::array();
    std::vector<std::string> applied;
    std::vector<Got> outcomes;
};

// A dead zone: every change is kept on disk, a new start finds them, and once the network is
// back they land in the order made, each once; nothing waits afterwards.
TEST_F(OutboxTest, KeptChangesSurviveANewStartAndLandInOrderOnce) {
    net = Net::Down;
    {
        Outbox box(folder);
        box.submit(outbox::statusStep(12, "Pickup Complete", 2, "Pick-up Complete"), record());
        box.submit(outbox::note(12, 7, "Gate code 4411"), record());
        box.submit(outbox::availability(7, json::array({1700010000}), json::array()), record());
        settle();
        EXPECT_EQ(outcomes, (std::vector<Got>{Got::Queued, Got::Kept, Got::Kept}));
        EXPECT_EQ(box.waitingCount(), 3u);
        EXPECT_TRUE(box.offline());
    }  // the app ends
    EXPECT_EQ(onDisk()["changes"].size(), 3u);

    Outbox again(folder);
    ASSERT_EQ(again.waitingCount(), 3u);
    std::vector<std::string> heard;
    again.addListener([&](const Outbox::Notice& n) {
        if (n.event == Outbox::Event::Applied) heard.push_back(n.change.label);
    });
    net = Net::Up;
    again.sendNow();
    settle();
    EXPECT_EQ(applied,
              (std::vector<std::string>{"orders/update Pickup Complete",
                                        "orders/notes/new Gate code 4411", "users/times/update"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"Pick-up Complete", "Note “Gate code 4411”",
                                               "Availability"}));
    EXPECT_EQ(again.waitingCount(), 0u);
    EXPECT_TRUE(onDisk()["changes"].empty());
    EXPECT_LT(loop.nextDue(), 0) << "no retry timer while nothing waits";
}

// After an attempt that may have reached the server (the reply was lost, or the app was killed
// while it was out) the order is read back first, and a change already there is not sent
// again; one that did not land still goes.
TEST_F(OutboxTest, AnUnsureChangeIsReadBackAndNeverAppliedTwice) {
    net = Net::Losing;
    Outbox box(folder);
    box.submit(outbox::statusStep(12, "Pickup Complete", 2, "Pick-up Complete"), record());
    box.submit(outbox::note(12, 7, "Ring twice"), record());
    settle();
    EXPECT_EQ(applied.size(), 1u);  // the step landed; its reply did not come back
    net = Net::Up;
    settle(Outbox::kRetryMs[0]);
    EXPECT_EQ(applied, (std::vector<std::string>{"orders/update Pickup Complete",
                                                 "orders/notes/new Ring twice"}));
    EXPECT_EQ(sentPaths(),
              (std::vector<std::string>{"orders/update", "orders/view", "orders/notes/new"}));
    EXPECT_EQ(box.waitingCount(), 0u);

    // Killed while a note was out: the server made it, the app never heard. The next start
    // finds it unsure and reads back.
    sent.clear();
    applied.clear();
    replyDelayMs = 1000;
    {
        Outbox killed(folder);
        killed.submit(outbox::note(12, 7, "Back door"), record());
        settle();
    }
    engine::net::cancelAll();
    replyDelayMs = 0;
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_TRUE(onDisk()["changes"][0]["unsure"].get<bool>());
    Outbox next(folder);
    next.sendNow();
    settle();
    EXPECT_EQ(applied.size(), 1u) << "the note was there already";
    EXPECT_EQ(sentPaths().back(), "orders/notes");
    EXPECT_EQ(next.waitingCount(), 0u);
}

// A later refusal is kept in the list until dismissed and does not stop what follows; changes
// of an order wait behind its earlier ones; a waiting change can be discarded.
TEST_F(OutboxTest, RefusedChangesStayUntilDismissedAndOthersGoOn) {
    net = Net::Down;
    Outbox box(folder);
    box.submit(outbox::statusStep(12, "Pickup Complete", 2, "Pick-up Complete"), record());
    const auto dropped = box.submit(outbox::note(12, 7, "Not this one"), record());
    box.submit(outbox::availability(7, json::array(), json::array({1700010000})), record());
    settle();
    EXPECT_TRUE(box.discard(dropped));
    std::vector<std::string> refused;
    box.addListener([&](const Outbox::Notice& n) {
        if (n.event == Outbox::Event::Refused) refused.push_back(n.change.refusal);
    });
    net = Net::Refusing;
    settle(Outbox::kRetryMs[0]);
    EXPECT_EQ(refused, (std::vector<std::string>{"This order was reassigned.",
                                                 "This order was reassigned."}));
    EXPECT_EQ(box.waitingCount(), 0u);
    ASSERT_EQ(box.refusedCount(), 2u);
    EXPECT_EQ(box.changes()[0].state, outbox::State::Refused);
    EXPECT_TRUE(box.dismiss(box.changes()[0].id));
    EXPECT_EQ(box.changes().size(), 1u);
    EXPECT_EQ(Outbox(folder).refusedCount(), 1u) << "the list survives a start";

    // A refusal of the token refuses no change that waits: it waits for the next sign-in.
    net = Net::Down;
    const auto waits = box.submit(outbox::note(14, 7, "Kept for later"), record());
    settle();
    net = Net::TokenGone;
    box.sendNow();
    settle();
    ASSERT_TRUE(box.find(waits));
    EXPECT_EQ(box.find(waits)->state, outbox::State::Waiting);
    EXPECT_TRUE(box.discard(waits));
    net = Net::Refusing;

    // A first attempt that is refused goes back to its screen; nothing is kept.
    outcomes.clear();
    box.submit(outbox::note(13, 7, "x"), record());
    settle();
    EXPECT_EQ(outcomes, (std::vector<Got>{Got::Refused}));
    EXPECT_EQ(box.changes().size(), 1u);
}

// The retry timer backs off while the network stays away, an answer elsewhere sends at once,
// and no timer is left once nothing waits.
TEST_F(OutboxTest, RetriesBackOffAndAnAnswerElsewhereSendsAtOnce) {
    net = Net::Down;
    Outbox box(folder);
    box.submit(outbox::note(12, 7, "Side gate"), record());
    settle();
    double at = loop.now();
    for (double delay : {Outbox::kRetryMs[0], Outbox::kRetryMs[1], Outbox::kRetryMs[2]}) {
        EXPECT_DOUBLE_EQ(loop.nextDue() - at, delay);
        settle(delay);
        at = loop.now();
    }
    EXPECT_EQ(sentPaths().size(), 4u);
    net = Net::Up;
    box.networkBack();  // moments after the last attempt: left to the timer
    settle();
    EXPECT_EQ(box.waitingCount(), 1u);
    settle(Outbox::kNetworkBackGapMs);
    box.networkBack();
    settle();
    EXPECT_EQ(box.waitingCount(), 0u);
    EXPECT_LT(loop.nextDue(), 0);
}

// A photo is copied into the user's folder (the picked file may go), sent from there, and its
// copy goes once it has landed. An image that an earlier photo of the order became is not taken
// for a later unsure one's (here: the app was killed while the second was on its way).
TEST_F(OutboxTest, PhotosAreKeptInTheUsersFolderUntilTheyLand) {
    const std::string picked = state.dir() + "/picked.jpg";
    std::ofstream(picked) << "\xFF\xD8jpeg";
    net = Net::Losing;
    std::string copy;
    {
        Outbox box(folder);
        ASSERT_TRUE(box.submitPhoto(12, picked, json::array(), record()));
        ASSERT_TRUE(box.submitPhoto(12, picked, json::array(), record()));
        std::filesystem::remove(picked);
        settle();
        ASSERT_EQ(box.waitingCount(), 2u);
        copy = box.photoPath(box.changes()[1]);
        EXPECT_EQ(copy.rfind(folder, 0), 0u);
        EXPECT_TRUE(std::filesystem::exists(copy));
        net = Net::Stalled;
        settle(Outbox::kRetryMs[0]);  // the first is read back and found; the second goes out
        EXPECT_EQ(box.waitingCount(), 1u);
    }
    engine::net::cancelAll();
    EXPECT_EQ(images.size(), 1u);
    net = Net::Up;
    Outbox box(folder);
    box.sendNow();
    settle();
    EXPECT_EQ(images.size(), 2u) << "the second photo was taken for the first";
    EXPECT_EQ(box.waitingCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(box.submitPhoto(12, picked, json::array(), record())) << "the file is gone";
}

TEST_F(OutboxTest, DraftsAreKeptPerOrderAndDiscardAllLeavesNothing) {
    {
        Outbox box(folder);
        box.setDraft(12, "Half typed");
        box.setDraft(13, "x");
        box.setDraft(13, "");
    }
    Outbox box(folder);
    EXPECT_EQ(box.draft(12), "Half typed");
    EXPECT_EQ(box.draft(13), "");
    box.discardAll();
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(Outbox(folder).draft(12), "");
}

// What tells the outbox a change already landed, kind by kind.
TEST(OutboxReadBack, LandedRules) {
    using outbox::Change;
    auto at = [](Change c) {
        c.madeAt = 1'700'000'000;
        return c;
    };
    const json order = {
        {"order_status", {{"name", "In Progress"}}},
        {"force_rush_status", 0},
        {"pickup_time", "1700003600"},
        {"orderitems", {{{"id", 5}, {"service_id", 3}, {"quantity", 2.5}, {"price", 10}}}},
        {"images", {{{"id", 40}, {"uploaded", "1700000100"}}}}};
    const json notes = {{{"note", "Ring twice"}, {"creation_time", "1699999900"}},
                        {{"note", "Old"}, {"creation_time", "1600000000"}}};
    const json times = {{"simple_times", {1700010000, "1700013600"}}};
    struct Case {
        const char* name;
        Change change;
        json result;
        bool landed;
    };
    const std::vector<Case> cases = {
        {"step reached", at(outbox::statusStep(1, "Pickup Complete", 2, "")), order, true},
        {"step not yet", at(outbox::statusStep(1, "Out for delivery", 4, "")), order, false},
        {"not finalized", at(outbox::finalizeStep(1, "")), order, false},
        {"same note, just written", at(outbox::note(1, 7, "Ring twice")), notes, true},
        {"same text long ago", at(outbox::note(1, 7, "Old")), notes, false},
        {"other text", at(outbox::note(1, 7, "Ring once")), notes, false},
        {"new image", at(outbox::photo(1, "p.jpg", json::array())), order, true},
        {"image known before", at(outbox::photo(1, "p.jpg", {40})), order, false},
        {"quantity there", at(outbox::itemChange(1, 5, "quantity", 2.5, "")), order, true},
        {"quantity not there", at(outbox::itemChange(1, 5, "quantity", 3, "")), order, false},
        {"price there", at(outbox::itemChange(1, 5, "price", 10, "")), order, true},
        {"item gone meanwhile", at(outbox::itemChange(1, 6, "quantity", 1, "")), order, false},
        {"service added", at(outbox::itemAdd(1, 3, "quantity", 1, "")), order, true},
        {"service not added", at(outbox::itemAdd(1, 4, "quantity", 1, "")), order, false},
        {"item still there", at(outbox::itemRemove(1, 5, "")), order, false},
        {"item removed", at(outbox::itemRemove(1, 6, "")), order, true},
        {"rush not waived", at(outbox::rushWaiver(1, 7)), order, false},
        {"pickup moved", at(outbox::timeChange(1, "pickup_time", 1700003600, "")), order, true},
        {"pickup not moved", at(outbox::timeChange(1, "pickup_time", 1700007200, "")), order,
         false},
        {"slots as saved", at(outbox::availability(7, {1700010000, 1700013600}, {1700017200})),
         times, true},
        {"a slot still on", at(outbox::availability(7, json::array(), {1700013600})), times, false},
        {"toggled on and off", at(outbox::availability(7, {1700017200}, {1700017200})), times,
         true},
    };
    for (const Case& c : cases) EXPECT_EQ(outbox::landed(c.change, c.result), c.landed) << c.name;
}

}  // namespace
