// Saved addresses: the controller's answers, the module's rule that only the latest word
// reaches the field, the address book popup and the entry form.
#include <gtest/gtest.h>

#include "_support/ServicesFixture.h"
#include "_support/WorkspaceFixture.h"
#include "core/Globals.h"
#include "engine/driver/Driver.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "modules/address/AddressController.h"
#include "modules/address/AddressModule.h"
#include "ui/addressInput/InputPopup.h"
#include "ui/common/AddressSelector/SelectAddressPopupView.h"
#include "ui/common/InputPopup.h"

using nlohmann::json;

namespace {

// The defaults give an unnamed address that is not the default one, with id 0. City, state and zip
// code are fixed, so two places differ only in what the caller passes, and the title of an unnamed
// one ends in "Columbus OH 43210".
json place(const char* street, const char* name = "", bool isDefault = false, int id = 0) {
    return {{"id", id},           {"name", name},  {"address", street},  {"address2", ""},
            {"city", "Columbus"}, {"state", "OH"}, {"zipcode", "43210"}, {"is_default", isDefault}};
}

std::vector<AddressModel> models(std::initializer_list<json> records) {
    std::vector<AddressModel> out;
    for (const json& r : records) out.emplace_back(r);
    return out;
}

// Positions count from one. The order of choice is a given address that matches, then the default,
// then the first; an empty list also answers 1, so a caller cannot take the result as proof that a
// row exists.
TEST(AddressBook, ThePreselectedRow) {
    const auto list = models({place("1 A St"), place("2 B St"), place("3 C St", "", true)});
    // Name and id differ from the listed "2 B St" on purpose: the match goes by isEquals, which
    // ignores both.
    const AddressModel second(place("2 B St", "other name", false, 99));
    const AddressModel unknown(place("9 Z St"));
    struct Case {
        std::vector<AddressModel> addresses;
        const AddressModel* given;
        int expected;
    };
    const Case cases[] = {
        {{}, nullptr, 1},
        {list, nullptr, 3},   // the default, though not first
        {list, &second, 2},   // a given address that matches wins (the name does not count)
        {list, &unknown, 3},  // one that matches nothing leaves the default
        {models({place("1 A St"), place("2 B St")}), nullptr, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preselectedPosition(c.addresses, c.given), c.expected)
            << c.addresses.size() << " " << (c.given ? c.given->address().value_or("") : "-");
}

// problemOf gives the text to show, or nullopt when the record may be sent. The state must have
// exactly two characters; street, city and zip code must be present; name and second line may be
// empty.
TEST(AddressForm, WhatIsRefusedBeforeAnythingIsSent) {
    using addressInput::AddressView;
    const json good = place("1 A St");
    struct Case {
        const char* key;
        json value;
        std::optional<std::string> problem;
    };
    // "ÖH" is three bytes in UTF-8 but two characters, so it passes only if characters are
    // counted. An empty state gets the state text, not the missing one, and a null zip code is
    // treated like an empty one.
    const Case cases[] = {
        {"state", "OH", std::nullopt},
        {"state", "O", AddressView::kStateText},
        {"state", "OHI", AddressView::kStateText},
        {"state", "", AddressView::kStateText},
        {"state", "ÖH", std::nullopt},
        {"address", "", AddressView::kMissingText},
        {"city", "", AddressView::kMissingText},
        {"zipcode", "", AddressView::kMissingText},
        {"zipcode", nullptr, AddressView::kMissingText},
        {"address2", "", std::nullopt},
        {"name", "", std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so exactly one field differs from a good address.
        json r = good;
        r[c.key] = c.value;
        EXPECT_EQ(AddressView::problemOf(r), c.problem) << c.key << "=" << c.value.dump();
    }
}

// Runs the address calls against canned replies. A test fills replies, keyed by the end of the
// request path, and then lets time pass with settle() before it looks at the results.
class AddressCalls : public svctest::ResponderTest {
  protected:
    UserModel user{json{{"id", 7}, {"role", "Guru"}}};
    // Replies by path end, each with its delay.
    std::map<std::string, std::pair<std::string, double>> replies;
    void SetUp() override {
        svctest::ResponderTest::SetUp();
        // The map is read when a request goes out, not here, so a test can change a reply or its
        // delay between two calls. A path without an entry gets an error answer, which makes an
        // unplanned request show up as a failure.
        answer = [this](const engine::net::Sent& s) {
            for (const auto& [path, reply] : replies)
                if (s.url.ends_with(path)) {
                    auto r = replyWith(reply.first);
                    r.delayMs = reply.second;
                    return r;
                }
            return replyWith(R"({"status":"error","message":"unexpected"})");
        };
    }
    std::size_t sentTo(const std::string& path) const {
        std::size_t n = 0;
        // The bool adds 1 for a match and 0 otherwise.
        for (const auto& s : sent) n += s.url.ends_with(path);
        return n;
    }
};

TEST_F(AddressCalls, StatusOkOr200SucceedsAndAFailureGivesItsMessage) {
    AddressController c;
    // "junk" is no address record and is dropped without failing the call: three entries come in,
    // two models come out.
    replies["users/address/list"] = {
        json{{"status", "ok"}, {"result", json::array({place("1 A St"), "junk", place("2 B St")})}}
            .dump(),
        0};
    // Success is written in two ways, the text "ok" and the number 200, and both must reach the
    // success callback.
    replies["users/address/delete"] = {R"({"status":200})", 0};
    replies["users/address/new"] = {R"({"status":"error","msg":"Zip code unknown."})", 0};
    std::size_t listed = 0;
    json deleted;
    std::string failure;
    // The three calls go out in this order, and the checks on sent rely on it: list is 0, delete
    // is 1, add is 2.
    c.getAddressesList(
        user, [&](std::vector<AddressModel> a, RequestId) { listed = a.size(); }, nullptr);
    c.deleteAddress(
        AddressModel(place("1 A St", "", false, 4)),
        [&](const json& result, RequestId) { deleted = result; }, nullptr);
    c.addAddress(user, AddressModel(place("1 A St")), nullptr,
                 [&](const std::string& m, RequestId) { failure = m; });
    settle(10);
    EXPECT_EQ(listed, 2u);
    // With no "result" key in the answer, the callback receives the complete envelope instead.
    EXPECT_EQ(deleted, json({{"status", 200}})) << "the whole answer, though it has no result";
    EXPECT_EQ(failure, "Zip code unknown.");
    // The model's id 4 travels as address_id, in text, since form fields carry no types.
    EXPECT_EQ(svctest::parseForm(sent[1].body)["address_id"], "4");
    const auto added = svctest::parseForm(sent[2].body);
    EXPECT_EQ(added.at("user_id"), "7");
    EXPECT_EQ(added.at("zipcode"), "43210");
}

// Field updates can come from a reload, an addition or a choice. The newest one wins, whatever
// order the answers arrive in.
TEST_F(AddressCalls, OnlyTheLatestWordReachesTheField) {
    AddressModule module{nullptr};
    std::vector<std::string> shown;
    int starts = 0;
    // The callbacks are, in order: loading started, address to show (null for none), and failure
    // message.
    module.subscribeFieldUpdate(
        {[&] { ++starts; },
         [&](const AddressModel* a) { shown.push_back(a ? a->get_title() : "(none)"); },
         [&](const std::string& m) { shown.push_back("error: " + m); }});
    // A slow reload, overtaken by an addition.
    replies["users/address/list"] = {
        json{{"status", "ok"}, {"result", json::array({place("1 A St", "Home")})}}.dump(), 300};
    replies["users/address/new"] = {
        json{{"status", "ok"}, {"result", place("5 E St", "Depot", false, 12)}}.dump(), 20};
    // The reload goes out first but answers after 300 ms, the addition after 20 ms. By the time
    // the list with "Home" arrives it is out of date and must not replace "Depot".
    module.refresh(user);
    bool closed = false;
    module.add(AddressModel(place("5 E St", "Depot")), [&] { closed = true; });
    // The first addition is still waiting for its answer, so this one must send nothing.
    module.add(AddressModel(place("5 E St", "Depot")), [&] { closed = true; });
    // 400 ms is longer than the slow reply, so the late list really has arrived when the checks
    // run.
    settle(400);
    EXPECT_EQ(sentTo("users/address/new"), 1u) << "a second save while the first is out";
    EXPECT_TRUE(closed);
    EXPECT_EQ(shown, std::vector<std::string>{"Depot"}) << "the old list is dropped";
    EXPECT_EQ(starts, 1);

    // A choice stands until the next reload; a reload shows the first address again.
    module.choose(AddressModel(place("8 H St")));
    replies["users/address/list"].second = 0;
    module.refresh(user);
    settle(10);
    EXPECT_EQ(shown.back(), "Home");
    // The entry before the last is the choice. It has no name, so its title is the one-line
    // address.
    EXPECT_EQ(shown[shown.size() - 2], "8 H St, Columbus OH 43210");

    // An empty list shows nothing; a failed one its message.
    replies["users/address/list"] = {R"({"status":"ok","result":[]})", 0};
    module.refresh(user);
    settle(10);
    EXPECT_EQ(shown.back(), "(none)");
    replies["users/address/list"] = {R"({"status":"error","message":"Try later."})", 0};
    module.refresh(user);
    settle(10);
    EXPECT_EQ(shown.back(), "error: Try later.");
}

// A refused change tells the popup, leaves the close action uncalled and ends the busy state, so
// the user can correct the form and save again.
TEST_F(AddressCalls, AFailedChangeKeepsTheFormOpenAndSaysWhy) {
    AddressModule module{nullptr};
    std::string popupFailure;
    module.subscribePopupActions({[&](const std::string& m) { popupFailure = m; }});
    replies["users/address/update"] = {R"({"status":"error","message":"Not yours."})", 0};
    replies["users/address/delete"] = {R"({"status":"ok","result":{"deleted":true}})", 0};
    replies["users/address/list"] = {
        json{{"status", "ok"}, {"result", json::array({place("2 B St", "", true, 3)})}}.dump(), 0};
    std::vector<std::string> shown;
    // The start and failure callbacks are null here, and the reload must get by without them.
    module.subscribeFieldUpdate(
        {nullptr, [&](const AddressModel* a) { shown.push_back(a ? a->get_title() : "-"); },
         nullptr});
    module.refresh(user);
    settle(10);
    bool closed = false;
    module.change(AddressModel(place("1 A St", "", true, 4)), [&] { closed = true; });
    settle(10);
    EXPECT_EQ(popupFailure, "Not yours.");
    EXPECT_FALSE(closed);
    EXPECT_FALSE(module.isBusy());
    // Index 0 is the list request from refresh(), so the update is at 1.
    EXPECT_EQ(svctest::parseForm(sent[1].body)["address_id"], "4");
    EXPECT_EQ(svctest::parseForm(sent[1].body)["is_default"], "true");

    // Deleting reloads the field with what the server now holds.
    module.remove(AddressModel(place("1 A St", "", true, 4)), [&] { closed = true; });
    settle(10);
    EXPECT_TRUE(closed);
    EXPECT_EQ(shown.back(), "2 B St, Columbus OH 43210");
    // One list request came from refresh() and one from the delete. The failed change caused none.
    EXPECT_EQ(sentTo("users/address/list"), 2u);
}

// The popups in a headless runtime.
class AddressPopups : public ::testing::Test {
  protected:
    // The popups must be registered before anything opens them, and the base scene gives the
    // overlays something to lie on. The driver comes last because it works on the finished
    // runtime.
    void SetUp() override {
        rt = bareRuntime();
        ui::registerInputPopup(rt->composer());
        addressInput::registerAddressInput(rt->composer());
        rt->composer().registerScene("base", [] { return std::make_unique<engine::Scene>(); });
        rt->composer().gotoScene("base");
        rt->settle();
        driver = std::make_unique<engine::Driver>(*rt, out, quillora::test::shotsDir("workspace"));
    }
    // The driver goes first: it works on the runtime and writes to out, which is declared after it
    // and would otherwise be destroyed before it. Alerts are kept outside the runtime, so one left
    // open would reach the next test.
    void TearDown() override {
        driver.reset();
        engine::native::clearAlerts();
        rt.reset();
    }
    // Gives an empty string on success and the driver's output on failure, so comparing with ""
    // prints the reason when a script fails. The buffer is emptied first to keep earlier scripts
    // out of that text.
    std::string run(const std::string& script) {
        out.str("");
        return driver->runText(script) == 0 ? "" : out.str();
    }
    // Null when no popup is open or when it is of another kind, so tests check the pointer before
    // using it.
    ui::SelectAddressPopupView* selector() {
        return dynamic_cast<ui::SelectAddressPopupView*>(ui::currentPopupView());
    }
    addressInput::InputPopup* entry() {
        return dynamic_cast<addressInput::InputPopup*>(rt->composer().overlayScene());
    }
    // The index counts from one, like the result of preselectedPosition.
    void open(std::vector<AddressModel> addresses, int index) {
        AddressSelectorRequest r;
        r.addresses = std::move(addresses);
        r.index = index;
        r.onSelect = [this](const AddressModel& a) { events.push_back("select " + a.get_title()); };
        // The handler keeps the close action instead of calling it, so the form stays open until
        // the test plays the server's part through closeEntry. An addition is logged as JSON
        // because its test inspects single fields.
        r.onAdd = [this](const AddressModel& a, CloseAction close) {
            events.push_back("add " + a.get_raw().dump());
            closeEntry = std::move(close);
        };
        r.onUpdate = [this](const AddressModel& a, CloseAction close) {
            events.push_back("update " + a.get_title());
            closeEntry = std::move(close);
        };
        r.onDelete = [this](const AddressModel& a, CloseAction close) {
            events.push_back("delete " + a.get_title());
            closeEntry = std::move(close);
        };
        ui::openAddressSelector(std::move(r));
        rt->settle();
    }

    std::unique_ptr<engine::HeadlessRuntime> rt;
    std::unique_ptr<engine::Driver> driver;
    std::ostringstream out;
    std::vector<std::string> events;
    CloseAction closeEntry;
};

TEST_F(AddressPopups, TheBookPicksTheIndexedRowOrTheFirst) {
    // Eighty wide letters cannot fit the row, which forces the name to be cut and end in "...".
    const std::string longName(80, 'N');
    // Index 5 is past the end of three rows, and the first row is taken instead.
    open(models({place("1 A St", longName.c_str()), place("2 B St"), place("3 C St", "Work")}), 5);
    ASSERT_NE(selector(), nullptr);
    const auto& rows = selector()->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(selector()->selected(), rows[0].get()) << "index 5 of three";
    ASSERT_NE(rows[0]->nameText(), nullptr);
    EXPECT_TRUE(rows[0]->nameText()->text().ends_with("..."));
    EXPECT_EQ(rows[1]->nameText(), nullptr) << "no name: the address alone";
    // Without a name the address sits alone at 50, the middle of a row of the least height, 100.
    EXPECT_DOUBLE_EQ(rows[1]->addressText().y(), 50);
    EXPECT_GE(rows[1]->getHeight(), 100);
    EXPECT_GT(rows[1]->y(), rows[0]->y() + rows[0]->getHeight());
    EXPECT_EQ(run("expect-text \"Select an Address\"\ntap \"3 C St\"\nshot address-selector\n"),
              "");
    EXPECT_EQ(selector()->selected(), rows[2].get());
    // Tapping a row only marks it. The tick reports the marked address and closes the overlay,
    // hence no event is expected before this call.
    selector()->tick();
    rt->settle();
    EXPECT_EQ(events, std::vector<std::string>{"select Work"});
    EXPECT_EQ(rt->composer().getSceneName("overlay"), "");
}

TEST_F(AddressPopups, AnEmptyBookSaysSoAndItsTickDoesNothing) {
    open({}, 1);
    ASSERT_NE(selector(), nullptr);
    EXPECT_EQ(run("expect-text \"No addresses found\"\n"), "");
    // With no row there is nothing to select, so the tick must neither call onSelect nor close the
    // popup.
    selector()->tick();
    rt->settle();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(rt->composer().getSceneName("overlay"), kInputPopupScene);
}

TEST_F(AddressPopups, ThePlusOpensAnEmptyFormThatRefusesHalfAnAddress) {
    open(models({place("1 A St")}), 1);
    EXPECT_EQ(run("tap plus.png\nsettle\n"), "");
    ASSERT_NE(entry(), nullptr) << "the entry overlay took the list's place";
    auto& form = entry()->form();
    EXPECT_FALSE(form.deleteShown());
    EXPECT_FALSE(form.defaultSwitch().isOn());
    for (const auto& f : form.fields()) EXPECT_EQ(f->text(), "");
    // The first word after "type" picks the field and the second is its new text. The state "I" is
    // one character short, so the tick brings up an alert instead of an event.
    EXPECT_EQ(run("type \"1111 Home Rd.\" \"40 Elm St\"\ntype Columbus Springfield\n"
                  "type 43210 62701\ntype OH I\ntap tick.png\n"),
              "");
    ASSERT_NE(engine::native::topAlert(), nullptr);
    EXPECT_EQ(engine::native::topAlert()->message, addressInput::AddressView::kStateText);
    // The state is now right, but a street of one space must count as missing: the text is trimmed
    // before it is checked.
    EXPECT_EQ(run("alert Okay\ntype OH IL\ntype \"1111 Home Rd.\" \" \"\ntap tick.png\n"), "");
    ASSERT_NE(engine::native::topAlert(), nullptr);
    EXPECT_EQ(engine::native::topAlert()->message, addressInput::AddressView::kMissingText);
    EXPECT_TRUE(events.empty()) << "nothing sent";
    EXPECT_EQ(run("alert Okay\ntype \"1111 Home Rd.\" \"40 Elm St \"\ntype \"Home Address\" "
                  "Shop\nshot address-form\ntap tick.png\n"),
              "");
    ASSERT_EQ(events.size(), 1u);
    // The first four characters are the "add " that the handler put in front. The street was typed
    // with a trailing space and must arrive without it.
    const json sentRecord = json::parse(events[0].substr(4));
    EXPECT_EQ(sentRecord["address"], "40 Elm St");
    EXPECT_EQ(sentRecord["zipcode"], "62701");
    EXPECT_EQ(sentRecord["state"], "IL");
    EXPECT_EQ(sentRecord["name"], "Shop");
    EXPECT_EQ(sentRecord["is_default"], false);
    // A new address has no id yet, and the record must not contain a made-up one.
    EXPECT_FALSE(sentRecord.contains("id"));
    EXPECT_NE(entry(), nullptr) << "the module closes it once the server took it";
    ASSERT_TRUE(closeEntry);
    closeEntry();
    rt->settle();
    EXPECT_EQ(entry(), nullptr);
}

TEST_F(AddressPopups, ThePencilOpensTheAddressWithItsDeleteButton) {
    open(models({place("1 A St"), place("2 B St", "Depot", true, 8)}), 2);
    ASSERT_NE(selector(), nullptr);
    // The pencil has no text to tap by, so the script taps a point: 800 - 160 - 45 = 595 across
    // the row and half way down, converted from the row's own coordinates to those of the screen
    // content.
    const engine::Point p = selector()->rows()[1]->localToContent(
        {800.0 - 160 - 45, selector()->rows()[1]->getHeight() / 2});
    EXPECT_EQ(run("tap-at " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nsettle\n"), "");
    ASSERT_NE(entry(), nullptr);
    auto& form = entry()->form();
    EXPECT_TRUE(form.deleteShown());
    EXPECT_TRUE(form.defaultSwitch().isOn());
    // Field 0 is the name, 1 the street and 5 the zip code; the checks depend on that order.
    EXPECT_EQ(form.fields()[0]->text(), "Depot");
    EXPECT_EQ(form.fields()[1]->text(), "2 B St");
    EXPECT_EQ(form.fields()[5]->text(), "43210");
    EXPECT_EQ(form.id(), 8);

    // "No" keeps the form and calls nothing; "Yes" hands the row's address over.
    EXPECT_EQ(run("tap delete_icon.png\nexpect-alert Warning\nalert No\n"), "");
    EXPECT_TRUE(events.empty());
    EXPECT_NE(entry(), nullptr);
    // The handler does not call the close action, so the form is still up for the backdrop tap
    // that follows.
    EXPECT_EQ(run("tap delete_icon.png\nalert Yes\n"), "");
    EXPECT_EQ(events, std::vector<std::string>{"delete Depot"});
    // The backdrop closes the form without saving.
    events.clear();
    EXPECT_EQ(run("tap-at 400 1300\nsettle\n"), "");
    EXPECT_EQ(entry(), nullptr);
    EXPECT_TRUE(events.empty());
}

}  // namespace
