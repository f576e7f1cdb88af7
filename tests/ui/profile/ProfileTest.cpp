// The profile: its fields, the radius change and the address book's saves as the development
// backend records them.
#include <gtest/gtest.h>

#include "Services/OrdersApi.h"
#include "_support/WorkspaceFixture.h"
#include "engine/headless/HeadlessRuntime.h"
#include "models/UserModel.h"
#include "ui/profile/FieldsContainer.h"
#include "ui/profile/InputField.h"
#include "ui/profile/ProfileView.h"
#include "ui/valueChanger/ChangerView.h"

using nlohmann::json;

namespace {

class ProfileFields : public ::testing::Test {
  protected:
    std::unique_ptr<engine::HeadlessRuntime> rt = bareRuntime();
};

TEST_F(ProfileFields, AFieldShowsItsHintValueLoadingAndErrorAndTheContainerFollows) {
    auto container = FieldsContainer::create();
    auto name = InputField::create("Name", true, false);
    auto address = InputField::create("Address", false, true);
    address->setHint("Add service radius");
    container->add(name);
    container->add(address);
    int taps = 0, updates = 0;
    address->setOnClickAction([&] { ++taps; });
    container->setOnUpdateCallback([&] { ++updates; });

    EXPECT_TRUE(address->showsHint());
    EXPECT_EQ(address->shownText(), "Add service radius");
    EXPECT_FALSE(address->showsPencil()) << "a plus while the hint shows";
    // The second field starts below the first one's height plus the gap, so a change in the first
    // field's height moves it.
    EXPECT_DOUBLE_EQ(address->y(), name->getHeight() + FieldsContainer::kGap);

    address->setLoading(true);
    EXPECT_EQ(address->shownText(), "Loading..");
    address->tap();
    EXPECT_EQ(taps, 0) << "blocked while loading";
    // Loading also blocked taps; this call opens them again, and the value then takes the place of
    // the loading text.
    address->allowTouch(true);
    address->setValue("25 Willow Way, Springfield IL 62704");
    EXPECT_TRUE(address->showsPencil());
    address->tap();
    EXPECT_EQ(taps, 1);

    // A long name wraps and pushes the next field down; an error line does the same.
    const double before = address->y();
    // Twenty times a 15-character phrase makes 300 characters, enough to wrap over several lines.
    std::string longName;
    for (int i = 0; i < 20; ++i) longName += "Augusta Rivera ";
    name->setValue(longName);
    // The container was not told to lay out again: setting the value alone moved the next field.
    EXPECT_GT(address->y(), before);
    // Taken before the error is shown, so the growth measured next comes from the error line
    // alone.
    const double tall = address->getHeight();
    address->showError("Connection Error");
    EXPECT_GT(address->getHeight(), tall);
    // The container ends at the bottom of its last field, with no gap added after it.
    EXPECT_EQ(container->getHeight(), address->y() + address->getHeight());
    address->setValue("Home");
    EXPECT_FALSE(address->errorShown()) << "a value hides the error";
    EXPECT_GT(updates, 0);

    container->resetAll();
    EXPECT_TRUE(name->showsHint());
    EXPECT_TRUE(address->showsHint());
    // Ratings are rounded to one decimal, so 4.75 reads 4.8, and a whole number keeps its zero.
    EXPECT_EQ(ProfileView::ratingText(4.75), "4.8");
    EXPECT_EQ(ProfileView::ratingText(5), "5.0");
}

class ProfileScreen : public Workspace {
  protected:
    ProfileView& openProfile() {
        auto* view = open<ProfileView>(kProfileScene);
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Enters a value in the changer and confirms what it asks.
    void enterRadius(const std::string& text) {
        auto* changer = dynamic_cast<ChangerView*>(rt->composer().currentScene());
        ASSERT_NE(changer, nullptr);
        changer->field()->setText(text);
        changer->end();
        rt->settle();
    }
};

TEST_F(ProfileScreen, TheRadiusGoesToTheServerWithin5To30AndIsReadBack) {
    ASSERT_TRUE(startSignedIn(serverArgs()));
    ProfileView& view = openProfile();
    // Fields are reached by position: 0 is the name, 3 the radius and 4 the address.
    EXPECT_EQ(view.field(0).shownText(), "Gus Rivera");
    EXPECT_EQ(view.field(3).shownText(), "12.5 miles");
    EXPECT_EQ(view.field(4).shownText(), "Home");
    EXPECT_EQ(view.rating().text(), ProfileView::ratingText(*globalUserModel->rating()));

    view.changeRadius();
    rt->settle();
    ASSERT_EQ(current(), kChangerScene);
    // 4 lies below the range, 31 and 30.5 above it, and the last is empty. The changer stays open
    // after each refusal, since the next value is entered without opening it again.
    for (const char* refused : {"4", "31", "30.5", ""}) {
        enterRadius(refused);
        EXPECT_EQ(alertTitle(), "Error") << refused;
        ASSERT_TRUE(press("Error", 1));
    }
    EXPECT_TRUE(logged("updateUser.php").empty()) << "nothing sent for a refused value";
    // The upper limit itself is allowed, so the range includes its ends.
    enterRadius("30");
    ASSERT_TRUE(press("Service Radius Confirmation", 1));
    EXPECT_EQ(current(), kProfileScene);
    EXPECT_EQ(view.field(3).shownText(), "30 miles");
    const auto sent = logged("updateUser.php");
    ASSERT_EQ(sent.size(), 1u);
    // This request carries its values in the query, not in a form as the address requests do.
    EXPECT_EQ(sent[0]["query"]["column"], "ServiceRadius");
    EXPECT_EQ(sent[0]["query"]["new"], "30");
    EXPECT_EQ(sent[0]["query"]["user"], std::to_string(*globalUserModel->id()));

    // Unchanged: back to the profile, nothing sent.
    view.changeRadius();
    rt->settle();
    // Compared as a number, "30.00" equals the stored 30, so it counts as unchanged and asks
    // nothing.
    enterRadius("30.00");
    EXPECT_EQ(current(), kProfileScene);
    EXPECT_EQ(logged("updateUser.php").size(), 1u);
}

TEST_F(ProfileScreen, EachAddressSaveSendsTheFormAndTheFieldFollowsTheServer) {
    ASSERT_TRUE(startSignedIn(serverArgs()));
    ProfileView& view = openProfile();
    AddressModule& book = view.addresses();
    bool closed = false;
    // Runs when a save has gone through; the flag is reset before the later saves so that each one
    // has to set it anew.
    auto close = [&] { closed = true; };

    // Built without an id, as the address does not exist on the server yet.
    book.add(AddressModel(json{{"name", "Studio"},
                               {"address", "9 Maple Ave"},
                               {"address2", "Unit 3"},
                               {"city", "Springfield"},
                               {"state", "IL"},
                               {"zipcode", "62702"},
                               {"is_default", false}}),
             close);
    rt->settle();
    EXPECT_TRUE(closed);
    EXPECT_EQ(view.field(4).shownText(), "Studio") << "the added one, not the first";
    const auto added = logged("users/address/new");
    ASSERT_EQ(added.size(), 1u);
    const json& form = added[0]["form"];
    EXPECT_EQ(form["user_id"], std::to_string(*globalUserModel->id()));
    EXPECT_EQ(form["name"], "Studio");
    EXPECT_EQ(form["address"], "9 Maple Ave");
    EXPECT_EQ(form["address2"], "Unit 3");
    EXPECT_EQ(form["zipcode"], "62702");
    // False is sent as an empty text, while the update further down sends true as "true".
    EXPECT_EQ(form["is_default"], "");

    // The list as the server has it now: the new one last, the default still first.
    std::vector<AddressModel> list;
    // A separate controller asks the server again, so the list does not depend on what the profile
    // holds.
    AddressController lister;
    lister.getAddressesList(
        *globalUserModel, [&](std::vector<AddressModel> a, RequestId) { list = std::move(a); },
        nullptr);
    rt->settle();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].name(), std::optional<std::string>("Studio"));

    // Made the default: sent with its id, the field reloads to the first address.
    AddressModel studio(list[2].get_raw());
    // Starting from the server's record keeps the id in it, which the update sends as address_id.
    json changed = studio.get_raw();
    changed["is_default"] = true;
    closed = false;
    book.change(AddressModel(changed), close);
    rt->settle();
    EXPECT_TRUE(closed);
    const auto updates = logged("users/address/update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0]["form"]["address_id"], std::to_string(*studio.id()));
    EXPECT_EQ(updates[0]["form"]["is_default"], "true");
    EXPECT_EQ(view.field(4).shownText(), "Home");

    // Deleting the default leaves the list the server reports: another one is the default.
    closed = false;
    book.remove(studio, close);
    rt->settle();
    EXPECT_TRUE(closed);
    // The id has to be that of the added address; the last entry in the log is the deletion just
    // made.
    EXPECT_EQ(logged("users/address/delete").back()["form"]["address_id"],
              std::to_string(*studio.id()));
    lister.getAddressesList(
        *globalUserModel, [&](std::vector<AddressModel> a, RequestId) { list = std::move(a); },
        nullptr);
    rt->settle();
    ASSERT_EQ(list.size(), 2u);
    // Positions count from one: 1 stands for list[0], which the next line shows to be the default.
    EXPECT_EQ(preselectedPosition(list, nullptr), 1) << "the server made Home the default again";
    EXPECT_TRUE(list[0].is_default());
    EXPECT_EQ(view.field(4).shownText(), "Home");
}

TEST_F(ProfileScreen, WithoutAddressesTheFieldLoadsThenOffersToAddOne) {
    ASSERT_TRUE(startSignedIn({}, "tech@demo.quillora"));
    // Remove tech's one address first.
    std::vector<AddressModel> list;
    AddressController c;
    c.getAddressesList(
        *globalUserModel, [&](std::vector<AddressModel> a, RequestId) { list = std::move(a); },
        nullptr);
    rt->settle();
    // No callbacks are given, so the deletions are merely started here; the settle after the loop
    // lets them finish before the profile opens.
    for (const AddressModel& a : list) c.deleteAddress(a, nullptr, nullptr);
    rt->settle();

    // Entered without settling, so the loading state can be seen before the address reply is
    // handled.
    gotoScene(kProfileScene);
    auto* view = dynamic_cast<ProfileView*>(rt->composer().currentScene());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->field(4).shownText(), "Loading..");
    // Touch stays blocked until the list is known, as a tap could not yet tell whether there are
    // addresses to show.
    EXPECT_FALSE(view->field(4).touchAllowed());
    rt->settle();
    EXPECT_EQ(view->field(4).shownText(), "Add service radius");
    EXPECT_TRUE(view->field(4).touchAllowed());
    // The field can be tapped even with nothing to choose from, and leads to a list that says it
    // is empty.
    view->field(4).tap();
    rt->settle();
    EXPECT_EQ(run("expect-text \"No addresses found\"\n"), "");
}

TEST_F(ProfileScreen, AFailedReloadSaysSoAndLeavesForTheDashboard) {
    // The fault is limited to users/me, so the failure falls on the profile's reload while signing
    // in still succeeds.
    ASSERT_TRUE(startSignedIn({"--fault", "status500=1,only=users/me"}));
    openProfile();
    ASSERT_EQ(alertTitle(), "Error");
    // The indicator must be off while the alert is still up, before the user has answered it.
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    ASSERT_TRUE(press("Error", 1));
    // The profile is left when the alert is dismissed, not as soon as the reload fails.
    EXPECT_EQ(current(), kDashboardScene);
}

}  // namespace
