#include "_support/OrderFixture.h"

#include <QImage>

#include <ctime>

#include "Services/OrdersApi.h"
#include "core/SceneNames.h"
#include "engine/native/NativeField.h"
#include "engine/net/Http.h"
#include "engine/widget/PickerWheel.h"
#include "modules/session/UserSession.h"
#include "ui/common/DateTimePopupView.h"
#include "ui/common/InputPopup.h"
#include "ui/common/KeptAlert.h"
#include "ui/order/OrderView.h"
#include "ui/order/info/InfoTab.h"
#include "ui/order/info/NotePopupView.h"
#include "ui/order/info/NoteRules.h"
#include "ui/order/info/TextItem.h"

namespace ordertest {
namespace {

using ui::info::InfoTab;
using ui::info::NotePopupView;

// A backend of its own whose faults the test changes while it runs (--control).
class FaultyBackend {
  public:
    // The server is built on the first call and then shared by the later tests of the process.
    // Faults set by one test would therefore reach the next one, which is why TearDown clears
    // them.
    static FaultyBackend& get() {
        static FaultyBackend backend;
        return backend;
    }
    const std::string& url() const { return server_.baseUrl(); }

  private:
    quillora::test::DevServer server_{{"--control"}};
};

class InfoTabs : public OrderScreens {
  protected:
    // Clearing the faults is itself a request that needs rt to settle, so it happens before the
    // base class tears down. rt is checked first because a test may end before the app was
    // started, and tests on the ordinary backend have nothing to clear.
    void TearDown() override {
        if (rt && faulty_) setFaults("");
        OrderScreens::TearDown();
    }

    // Signs the demo provider in against the backend with faults and opens the order's info
    // tab.
    void openOnFaultyBackend(int order) {
        // Set before the sign-in, so the faults are cleared even if a later step of the test
        // fails.
        faulty_ = true;
        startAs("guru@demo.quillora", FaultyBackend::get().url());
        openInfo(order);
    }
    // Entries in extra replace the defaults of the same name or add new ones, such as a ready
    // "model". The ASSERT ends only this helper, not the calling test, which runs on after a
    // failure here.
    void openInfo(int order, json extra = json::object()) {
        json params = {{"order_id", order}, {"tab", 2}, {"scene", kDashboardScene}};
        params.update(extra);
        go(kOrderScene, params);
        ASSERT_EQ(screen()->currentTab(), 2);
    }
    // Sends the fault list to the backend and waits until it has been accepted, so that the next
    // request already meets the new faults. An empty list switches them off again.
    void setFaults(const std::string& list) {
        engine::net::Request r;
        r.method = "POST";
        r.url = FaultyBackend::get().url() + "control/faults";
        r.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        // The list goes into the form body unescaped, so it must not contain characters such as &
        // or + that a form would read differently.
        r.body = "faults=" + list;
        bool done = false;
        engine::net::request(r, [&](const engine::net::Event& e) {
            EXPECT_FALSE(e.isError) << e.response;
            EXPECT_EQ(e.status, 200) << e.response;
            done = true;
        });
        // The callback writes to a local variable, so the answer has to arrive before this
        // function returns.
        rt->settle();
        ASSERT_TRUE(done);
    }

    // Null when the order scene does not exist. The other helpers use the result unchecked, so
    // call them only while the order screen is there.
    OrderView* screen() const {
        return dynamic_cast<OrderView*>(rt->composer().getScene(kOrderScene));
    }
    InfoTab* tab() const { return dynamic_cast<InfoTab*>(screen()->tab(2)); }
    // Null when no popup is up, and also when the current popup is of another kind, such as the
    // time picker.
    NotePopupView* editor() const { return dynamic_cast<NotePopupView*>(ui::currentPopupView()); }
    // Leaves the editor open with the text typed but not sent. The first advance gives the popup
    // time to open before it is looked up.
    void openEditorAndType(const std::string& text) {
        tab()->openNoteEditor();
        rt->advance(300);
        ASSERT_TRUE(editor());
        editor()->textBox()->userType(text);
        rt->advance(20);
    }
    // A missing row and a row without text both give "", so compare against a value known not to
    // be empty where the difference matters.
    std::string rowText(const std::string& tag) const {
        auto item = std::dynamic_pointer_cast<ui::info::TextItem>(tab()->rows()->getItem(tag));
        return item ? item->textObject()->text() : "";
    }
    // Compares with the notes the list holds, not with the text it draws, because the drawn text
    // of a long note is cut.
    bool listShows(const std::string& note) const {
        for (const NoteModel& n : tab()->notesList()->items())
            if (n.note() == note) return true;
        return false;
    }

    bool faulty_ = false;
};

TEST_F(InfoTabs, ANoteOfTheServersLongestLengthArrivesWholeAndALongerOneIsRefusedFirst) {
    startAs("guru@demo.quillora");
    openInfo(kGuruNew);
    // Every character that form encoding could break, 20000 characters in all.
    std::string note = "& = + % \" ' \xF0\x9F\x98\x80 \xC3\xA9\r\n\n";
    while (ui::info::characterCount(note) < ui::info::kNoteMaxLength) note += "x";
    // Remembers where the request log stands, so that sentTo() below sees only what this test
    // sends from here on.
    const std::size_t before = logSize();
    // One character over the limit: the note already has exactly kNoteMaxLength characters and the
    // "!" is the extra one.
    openEditorAndType(note + "!");
    editor()->tick();
    EXPECT_EQ(alertTitle(), ui::info::kNoteTooLongTitle);
    engine::native::pressAlertButton(1);
    rt->settle();
    // The length is checked on the device, so the refused note must not have produced a request.
    EXPECT_TRUE(sentTo("orders/notes/new", before).empty());

    // userType replaces the whole text, so the "!" from the first try is gone and the length is
    // exactly at the limit.
    editor()->textBox()->userType(note);
    rt->advance(20);
    editor()->tick();
    rt->settle();
    const auto sent = sentTo("orders/notes/new", before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(formOf(sent[0])["note"] == note);  // (no print of 20000 characters)
    EXPECT_EQ(sent[0]["status"], 200);
    EXPECT_EQ(ui::currentPopupView(), nullptr);  // sent: the editor closed
    EXPECT_TRUE(ui::info::unsentNote(std::to_string(kGuruNew)).empty());
    EXPECT_TRUE(listShows(note));  // read back from the backend
}

TEST_F(InfoTabs, AFailedNoteKeepsItsTextAndCanBeSentAgain) {
    openOnFaultyBackend(kGuruPromoted);
    // An answer that is no envelope fails like a refusal: the editor keeps the text.
    setFaults("garbage=1,only=notes/new");
    const std::string text = "Buzzer is broken, knock";
    openEditorAndType(text);
    editor()->tick();
    rt->settle();
    EXPECT_EQ(alertTitle(), "Error");
    engine::native::pressAlertButton(1);
    rt->settle();
    ASSERT_TRUE(editor());
    EXPECT_FALSE(editor()->isBusy());
    EXPECT_EQ(editor()->textBox()->text(), text);
    EXPECT_FALSE(engine::native::activityIndicatorOn());

    setFaults("");
    editor()->tick();
    rt->settle();
    EXPECT_EQ(ui::currentPopupView(), nullptr);
    EXPECT_TRUE(listShows(text));
}

// A note that gets no answer is kept on the phone, shown waiting, and lands by itself once the
// network is back; the editor's text is no longer unsent.
TEST_F(InfoTabs, ANoteWithoutNetworkWaitsOnThePhoneAndLandsByItself) {
    openOnFaultyBackend(kGuruPromoted);
    setFaults("drop=1,only=notes/new");
    const std::string text = "Dog in the yard, ring first";
    openEditorAndType(text);
    editor()->tick();
    rt->settle();
    EXPECT_EQ(alertTitle(), "Error");
    EXPECT_EQ(engine::native::topAlert()->message, "Connection Error\n" + ui::kKeptLine);
    engine::native::pressAlertButton(1);
    rt->settle();
    EXPECT_EQ(ui::currentPopupView(), nullptr);
    EXPECT_EQ(ui::info::unsentNote(std::to_string(kGuruPromoted)), "");
    EXPECT_EQ(run("expect-object \"note waiting\"\nexpect-text \"" + text + "\"\n"), "");
    EXPECT_EQ(run("shot note-waiting\n"), "");
    setFaults("");
    rt->advance(outbox::Outbox::kRetryMs[0]);
    rt->settle();
    EXPECT_EQ(run("expect-no-object \"note waiting\"\n"), "");
    EXPECT_TRUE(listShows(text));
}

TEST_F(InfoTabs, AnswersArrivingAfterTheProviderLeftChangeNothing) {
    openOnFaultyBackend(kGuruRush);
    // A failure that arrives on the dashboard: the provider stays there and is told which
    // order's note did not go; the text is kept for later. (A note that gets no answer at all is
    // kept in the outbox instead: ANoteWithoutNetworkWaitsOnThePhoneAndLandsByItself.)
    setFaults("garbage=1,delay=300,only=notes/new");
    openEditorAndType("Front desk has the key");
    editor()->tick();
    rt->advance(50);
    go(kDashboardScene);
    rt->settle();
    EXPECT_EQ(current(), kDashboardScene);
    EXPECT_EQ(alertTitle(), "Error");
    ASSERT_TRUE(engine::native::topAlert());
    EXPECT_NE(engine::native::topAlert()->message.find("A note for Order #" +
                                                       std::to_string(kGuruRush) + " was not sent"),
              std::string::npos)
        << engine::native::topAlert()->message;
    EXPECT_EQ(run("shot note-failed-elsewhere\n"), "");
    ASSERT_TRUE(engine::native::pressAlertButton(1));
    EXPECT_EQ(current(), kDashboardScene);
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    EXPECT_EQ(ui::info::unsentNote(std::to_string(kGuruRush)), "Front desk has the key");

    // A time change answered after the provider moved on: no re-entry, no alert.
    setFaults("status500=1,delay=300,only=orders/update");
    openInfo(kGuruRush);
    data_obj["order_container"]["timeChangeConfirmed"] = true;
    tab()->changeTime("pickup_time");
    rt->advance(300);
    auto* picker = dynamic_cast<ui::DateTimePopupView*>(ui::currentPopupView());
    ASSERT_TRUE(picker);
    picker->strip()->selectTime(screen()->model()->pickup_time() + 86400);
    picker->tick();
    rt->advance(50);
    go(kDashboardScene);
    rt->settle();
    EXPECT_EQ(current(), kDashboardScene);
    EXPECT_EQ(alertTitle(), "");
    EXPECT_FALSE(engine::native::activityIndicatorOn());
}

TEST_F(InfoTabs, ARefusedTimeChangeLeavesTheTimesAsTheServerHasThem) {
    openOnFaultyBackend(kGuruPickedUp);
    const std::string shown = rowText("pickup");
    const double start = screen()->model()->pickup_time();
    setFaults("status500=1,only=orders/update");
    data_obj["order_container"]["timeChangeConfirmed"] = true;
    tab()->changeTime("pickup_time");
    rt->advance(300);
    auto* picker = dynamic_cast<ui::DateTimePopupView*>(ui::currentPopupView());
    ASSERT_TRUE(picker);
    picker->strip()->selectTime(start + 2 * 86400);
    picker->tick();
    rt->settle();
    EXPECT_EQ(alertTitle(), "Error");
    EXPECT_EQ(current(), kOrderScene);
    EXPECT_EQ(screen()->currentTab(), 2);
    EXPECT_EQ(screen()->model()->pickup_time(), start);
    EXPECT_EQ(rowText("pickup"), shown);
    engine::native::pressAlertButton(1);
    rt->settle();
    // The screen was entered again: the next change asks the client question again.
    setFaults("");
    tab()->changeTime("pickup_time");
    rt->advance(300);
    picker = dynamic_cast<ui::DateTimePopupView*>(ui::currentPopupView());
    ASSERT_TRUE(picker);
    picker->strip()->selectTime(start + 86400);
    picker->tick();
    rt->advance(100);
    EXPECT_EQ(alertTitle(), InfoTab::kConfirmTitle);
    engine::native::pressAlertButton(2);
    rt->settle();
    engine::native::pressAlertButton(1);
    rt->settle();
}

TEST_F(InfoTabs, AWindowOutsideTheWheelsHoursStaysPutWhenThePickerIsTickedUntouched) {
    ownBackend();
    startAs("guru@demo.quillora");
    openInfo(kGuruWaiting);
    // The server holds the pickup at 5am of its day (set on another device).
    const std::time_t start = static_cast<std::time_t>(screen()->model()->pickup_time());
    std::tm day{};
    localtime_r(&start, &day);
    day.tm_hour = 5;
    day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    const double fiveAm = static_cast<double>(std::mktime(&day));
    bool moved = false;
    OrdersApi::init().updateOrder(kGuruWaiting, {{"pickup_time", fiveAm}},
                                  [&](const json&, RequestId) { moved = true; });
    rt->settle();
    ASSERT_TRUE(moved);
    openInfo(kGuruWaiting);
    ASSERT_EQ(screen()->model()->pickup_time(), fiveAm);
    const std::string shown = rowText("pickup");

    const std::size_t from = logSize();
    tab()->changeTime("pickup_time");
    rt->advance(300);
    auto* picker = dynamic_cast<ui::DateTimePopupView*>(ui::currentPopupView());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->wheel()->getValues().at(0).value, "5 - 6am");
    picker->tick();
    rt->settle();
    // Nothing to ask the client about, nothing sent, the window where it was.
    EXPECT_EQ(alertTitle(), "");
    EXPECT_TRUE(sentTo("orders/update", from).empty());
    EXPECT_EQ(screen()->model()->pickup_time(), fiveAm);
    EXPECT_EQ(rowText("pickup"), shown);
}

TEST_F(InfoTabs, LeavingWithAnUnsentNoteAsksFirst) {
    startAs("guru@demo.quillora");
    openInfo(kGuruWaiting);
    openEditorAndType("Half a thought");
    // Hiding the editor does not drop the text: it stays stored as unsent, and that is what makes
    // leaving ask.
    ui::currentPopupView()->hide();  // a tap beside the editor
    rt->settle();
    screen()->goBack();
    rt->advance(100);
    EXPECT_EQ(alertTitle(), InfoTab::kUnsentTitle);
    engine::native::pressAlertButton(2);  // Stay
    rt->settle();
    EXPECT_EQ(current(), kOrderScene);
    // The back key asks as well, once while the question is up.
    EXPECT_EQ(run("back\nexpect-alert \"" + InfoTab::kUnsentTitle + "\"\nback\nalert Stay\n"), "");
    // Two back presses were answered by a single Stay. Had the second press raised its own alert,
    // one would still be counted here.
    EXPECT_EQ(engine::native::alertCount(), 0u);
    EXPECT_EQ(current(), kOrderScene);
    screen()->goBack();
    rt->advance(100);
    engine::native::pressAlertButton(1);  // Leave
    rt->settle();
    EXPECT_EQ(current(), kDashboardScene);
    // The text waits for the next visit.
    openInfo(kGuruWaiting);
    // The editor is a new one after the screen was left, so the text can only come from the stored
    // unsent copy.
    tab()->openNoteEditor();
    rt->advance(300);
    EXPECT_EQ(editor()->textBox()->text(), "Half a thought");
    // Leaving by the back key: the screen below on the stack.
    ui::currentPopupView()->hide();
    rt->settle();
    EXPECT_EQ(run("back\nalert Leave\n"), "");
    rt->settle();
    EXPECT_NE(current(), kOrderScene);
}

TEST_F(InfoTabs, AnOrderWithoutAPickupAddressShowsAnEmptyAddressAndNoDirections) {
    startAs("guru@demo.quillora");
    // Enters on another tab first to get a complete order record from the backend. The copy
    // without its addresses is then handed back in as the model.
    go(kOrderScene, {{"order_id", kGuruWaiting}, {"tab", 1}, {"scene", kDashboardScene}});
    json record = screen()->model()->toRecord();
    record.erase("address");
    record.erase("delivery_address");
    openInfo(kGuruWaiting, {{"model", record}});
    EXPECT_EQ(tab()->headBar()->lines().at(1)->text(), "Pickup: ");
    EXPECT_FALSE(tab()->mapButton()->isEnabled());
    // The count is taken before the tap, so the check holds whatever was opened earlier: tapping
    // the disabled map button must add nothing.
    const std::size_t opened = rt->openedURLs().size();
    EXPECT_EQ(run("tap map.png"), "");
    EXPECT_EQ(rt->openedURLs().size(), opened);
}

TEST_F(InfoTabs, TwoPhotosUnderWayAtOnceArriveAsTwoPhotos) {
    openOnFaultyBackend(kGuruOutbound);
    setFaults("delay=400,only=uploads/");
    const std::size_t before = tab()->notesList()->photos().size();
    for (int i = 0; i < 2; ++i) {
        tab()->openNoteEditor();
        rt->advance(300);
        editor()->pick("library");
        rt->advance(100);
        editor()->tick();
        rt->advance(300);
    }
    // The first on its way, the second behind it: one order's changes go in turn.
    session::UserSession* session = session::UserSession::current();
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->outbox().waitingFor(kGuruOutbound).size(), 2u);
    rt->settle();
    EXPECT_TRUE(tab()->outbox().photos(kGuruOutbound).empty());
    EXPECT_TRUE(session->outbox().waitingFor(kGuruOutbound).empty());
    const auto& photos = tab()->notesList()->photos();
    ASSERT_EQ(photos.size(), before + 2);
    // The two newest photos, as the backend serves them, are two different pictures.
    std::vector<QImage> served;
    for (const NoteModel& n : tab()->notesList()->items())
        if (n.is_image() && served.size() < 2) {
            bool done = false;
            engine::net::Request r;
            r.url = n.url().value_or("");
            std::string bytes;
            engine::net::request(r, [&](const engine::net::Event& e) {
                bytes = e.response;
                done = true;
            });
            rt->settle();
            ASSERT_TRUE(done);
            served.push_back(QImage::fromData(QByteArray(bytes.data(), bytes.size())));
        }
    ASSERT_EQ(served.size(), 2u);
    EXPECT_FALSE(served[0].isNull());
    EXPECT_FALSE(served[1].isNull());
    EXPECT_NE(served[0], served[1]);
}

}  // namespace
}  // namespace ordertest
