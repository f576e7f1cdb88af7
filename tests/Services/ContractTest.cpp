// Every call against the development backend: the path, the fields and the headers that arrive,
// read back from its request log.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DevServer.h"
#include "Services/globalService.h"
#include "Services/userService.h"
#include "_support/LoopPump.h"
#include "_support/ServicesFixture.h"

using nlohmann::json;
using Form = std::map<std::string, std::string>;

namespace {

// Makes the client calls against one development server shared by the suite, waits on the real
// event loop for the replies, then reads the server's request log to see what arrived. Server and
// log outlive the single test, so changed data and earlier log lines stay; the tests index the log
// by path and the last line for a path wins. Each test gets a fresh ServiceState aimed at the
// server, and signIn() has to come before calls that need a token. The constants are ids in the
// server's data, and the expected forms repeat them as text.
constexpr int kGuru = 2, kCustomerUser = 5, kSite = 1, kLocation = 1;
// Assigning, declining, cancelling and rushing each have an order of their own, because the calls
// are issued together and one change could otherwise upset another.
constexpr int kNewOrder = 1, kNewOrderToDecline = 2, kWaiting = 5, kPickedUp = 8, kRush = 11,
              kOutbound = 13;

// Holds the characters that form encoding must escape: a bare "&" would end the field, a bare "+"
// would be read as a blank and a bare "%" would start an escape. The two bytes of the accented
// letter and the line feed test text beyond plain ASCII.
const std::string kTyped = "50% off & more = \"best\" + caf\xC3\xA9\nline two";

// Expects one JSON value per line; json::parse throws on an empty or broken line, which fails the
// test. A log that cannot be opened gives an empty list.
std::vector<json> readLog(const std::string& path) {
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// Turns one part of a log line, "form" or "query", into a map that compares directly with an
// expected Form. The part must be present and its values must be strings, as get<std::string>()
// throws on other types.
Form formOf(const json& line, const char* part = "form") {
    Form out;
    for (const auto& [k, v] : line[part].items()) out[k] = v.get<std::string>();
    return out;
}

// Starting the server once per suite keeps it and the log in static members, while the state is
// built and dropped around each test.
class Contract : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        logDir = new QTemporaryDir();
        // The directory has to exist before the server starts, because the server is handed the
        // log path as an argument.
        logPath = logDir->path().toStdString() + "/requests.log";
        server = new quillora::test::DevServer({"--log", logPath});
    }
    static void TearDownTestSuite() {
        // The server goes first: deleting the QTemporaryDir removes the directory that holds its
        // log.
        delete server;
        delete logDir;
    }
    void SetUp() override { state.emplace(server->baseUrl()); }
    void TearDown() override { state.reset(); }

    // Signs the demo provider in through AuthModule.
    void signIn(const std::string& email = "guru@demo.quillora") {
        bool done = false;
        // Each of the four callbacks sets done, so the wait ends whatever the outcome, but just
        // the one with a message fails the test. A sign-in that ends without a user therefore
        // returns normally, and the caller must check globalUserModel.
        AuthModule::getInstance().loginUser(email, "demo1234",
                                            {[&] { done = true; }, [&] { done = true; },
                                             [&](const std::string& m) {
                                                 ADD_FAILURE() << m;
                                                 done = true;
                                             },
                                             [&] { done = true; }});
        // ASSERT_TRUE leaves signIn() but not the calling test, which is why tests check the user
        // or the token again afterwards. Waiting here also matters because the callbacks refer to
        // the local done.
        ASSERT_TRUE(loop.pumpUntil([&] { return done; }));
    }

    testsupport::RealLoop loop;
    std::optional<svctest::ServiceState> state;
    static quillora::test::DevServer* server;
    static QTemporaryDir* logDir;
    static std::string logPath;
};
quillora::test::DevServer* Contract::server = nullptr;
QTemporaryDir* Contract::logDir = nullptr;
std::string Contract::logPath;

TEST_F(Contract, EveryEndpointSendsItsPathFieldsAndHeaders) {
    signIn();
    ASSERT_TRUE(globalUserModel);
    ASSERT_TRUE(AuthModule::getInstance().token());
    OrdersApi& api = OrdersApi::init();

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The upload reads its file from disk, so a real PNG is put in the state's directory first.
    ASSERT_TRUE(picture.save(QString::fromStdString(state->dir() + "/photo.png"), "PNG"));

    // The path is relative to /api/v1/, form is the complete set of fields that must arrive, and
    // call starts the request with the callback it is given. Paths must be unique: replies is
    // keyed by path, so a duplicate would keep its size below that of cases and the wait would
    // time out.
    struct Case {
        std::string path;
        Form form;
        std::function<RequestId(ApiCallback)> call;
    };
    // The null address2 must be missing from both address requests, while the false is_default
    // arrives as an empty string.
    const json address = {{"name", "Home & Co"},   {"address", "1 A St"}, {"address2", nullptr},
                          {"city", "Springfield"}, {"state", "IL"},       {"zipcode", "62701"},
                          {"is_default", false}};
    const std::vector<Case> cases = {
        {"orders/new",
         {{"user_id", "5"},
          {"location_id", "1"},
          {"name", "Weekly wash"},
          {"pickup_time", "1767000000"},
          {"dropoff_time", "1767100000"},
          {"special_instructions", kTyped},
          {"send_notification", ""},
          {"source", "Quillora App"}},
         [&](ApiCallback cb) {
             // The source passed here must not arrive: newOrder() sends its own value in its
             // place.
             return api.newOrder(kCustomerUser, kLocation,
                                 {{"name", "Weekly wash"},
                                  {"pickup_time", 1767000000},
                                  {"dropoff_time", 1767100000},
                                  {"special_instructions", kTyped},
                                  {"send_notification", false},
                                  {"source", "Other"}},
                                 cb);
         }},
        {"orders/view",
         {{"order_id", "8"}},
         [&](ApiCallback cb) { return api.getOrder(kPickedUp, cb); }},
        {"orders/bycustomer",
         {{"customer_id", "1"}},
         [&](ApiCallback cb) { return api.getOrdersByCustomer(1, cb); }},
        {"orders/byprovider",
         {{"provider_id", "2"}},
         [&](ApiCallback cb) { return api.getOrdersByProvider(kGuru, cb); }},
        {"orders/unassigned",
         {{"location_id", "1"}},
         [&](ApiCallback cb) { return api.getNewOrders(kLocation, cb); }},
        {"orders/update",
         {{"order_id", "13"}, {"dropoff_time", "1767200000"}},
         [&](ApiCallback cb) {
             // Just the option given goes out beside order_id; the order's other fields are not
             // sent as empty values, which could be taken for changes.
             return api.updateOrder(kOutbound, {{"dropoff_time", 1767200000}}, cb);
         }},
        {"orders/all",
         {{"site_id", "1"}, {"page", "1"}},
         [&](ApiCallback cb) { return api.getAllOrders(kSite, 1, cb); }},
        {"orders/modifyitem",
         {{"order_id", "8"},
          {"orderitem_id", "999"},
          {"quantity", "2.5"},
          {"custom_price", "3.25"}},
         [&](ApiCallback cb) {
             // The option named price is sent as custom_price, and fractions keep their decimals:
             // 2.5 arrives as "2.5".
             return api.modifyItem(kPickedUp, 999, {{"quantity", 2.5}, {"price", 3.25}}, cb);
         }},
        {"orders/additem",
         {{"order_id", "8"}, {"service_id", "2"}, {"quantity", "3"}},
         [&](ApiCallback cb) {
             // A whole number is sent without a decimal part, so 3 arrives as "3".
             return api.addOrderItem(kPickedUp, 2, {{"quantity", 3}}, cb);
         }},
        {"orders/removeitem",
         {{"order_id", "8"}, {"orderitem_id", "999"}},
         [&](ApiCallback cb) { return api.removeOrderItem(kPickedUp, 999, cb); }},
        {"orders/assignprovider",
         {{"order_id", "1"}, {"provider_id", "2"}},
         [&](ApiCallback cb) { return api.assignProvider(kNewOrder, kGuru, cb); }},
        {"orders/decline",
         {{"order_id", "2"}, {"provider_id", "2"}, {"reason", kTyped}},
         [&](ApiCallback cb) { return api.declineOrder(kNewOrderToDecline, kGuru, kTyped, cb); }},
        {"orders/finalize",
         {{"order_id", "999"}},
         [&](ApiCallback cb) { return api.finalizeOrder(999, cb); }},
        {"orders/rush",
         {{"user_id", "2"}, {"order_id", "11"}, {"rush_status", "2"}},
         [&](ApiCallback cb) { return api.rushOrder(kGuru, kRush, 2, cb); }},
        {"orders/notes",
         {{"order_id", "8"}, {"provider_only", ""}},
         [&](ApiCallback cb) { return api.getNotes(kPickedUp, false, cb); }},
        {"orders/notes/new",
         {{"order_id", "8"}, {"user_id", "2"}, {"note", kTyped}},
         [&](ApiCallback cb) { return api.newNote(kPickedUp, kGuru, kTyped, cb); }},
        {"orders/cancel",
         {{"order_id", "5"}, {"reason", kTyped}},
         [&](ApiCallback cb) { return api.cancelOrder(kWaiting, kTyped, cb); }},
        {"services/list",
         {{"site_id", "1"}, {"location_id", "1"}, {"include_price", "true"}},
         [&](ApiCallback cb) {
             // True is sent as the word "true", unlike false, which the cases with
             // send_notification and provider_only expect as an empty string.
             return api.getServices(kSite, {{"location_id", kLocation}, {"include_price", true}},
                                    cb);
         }},
        {"sites/logo",
         {{"site_id", "1"}},
         [&](ApiCallback cb) { return api.getBrandIconURL(kSite, cb); }},
        {"training/list",
         {{"provider_id", "2"}},
         [&](ApiCallback cb) { return api.getTutorials(kGuru, cb); }},
        {"wallet/cashout",
         {{"provider_id", "2"}},
         [&](ApiCallback cb) { return api.walletCashout(kGuru, cb); }},
        {"wallet/transactions",
         {{"provider_id", "2"}},
         [&](ApiCallback cb) { return api.walletTransactions(kGuru, cb); }},
        {"users/recentclients",
         {{"provider_id", "2"}},
         [&](ApiCallback cb) { return api.getClientsList(kGuru, cb); }},
        {"users/me", {}, [&](ApiCallback cb) { return api.getUser(cb); }},
        {"users/times/list",
         {{"user_id", "2"}},
         [&](ApiCallback cb) { return api.getProviderTimes(kGuru, cb); }},
        {"users/times/update",
         {{"user_id", "2"}, {"add_times", "[]"}, {"delete_times", "[]"}},
         [&](ApiCallback cb) {
             // Empty lists must arrive as the text "[]" and not be dropped as absent.
             return api.updateProviderTimes(kGuru, json::array(), json::array(), cb);
         }},
        {"times/list2",
         {{"site_id", "1"}, {"location_id", "1"}},
         [&](ApiCallback cb) { return api.getTimesList(kSite, kLocation, cb); }},
        {"users/address/delete",
         {{"address_id", "999"}},
         [&](ApiCallback cb) { return api.deleteAddress(999, cb); }},
        {"users/address/list",
         {{"user_id", "2"}},
         [&](ApiCallback cb) { return api.getAddressesList(kGuru, cb); }},
        {"users/address/new",
         {{"user_id", "2"},
          {"name", "Home & Co"},
          {"address", "1 A St"},
          {"city", "Springfield"},
          {"state", "IL"},
          {"zipcode", "62701"},
          {"is_default", ""}},
         [&](ApiCallback cb) { return api.newAddress(kGuru, address, cb); }},
        {"users/address/update",
         {{"user_id", "2"},
          {"address_id", "999"},
          {"name", "Home & Co"},
          {"address", "1 A St"},
          {"city", "Springfield"},
          {"state", "IL"},
          {"zipcode", "62701"},
          {"is_default", ""}},
         [&](ApiCallback cb) { return api.updateAddress(kGuru, 999, address, cb); }},
    };

    std::map<std::string, json> replies;
    for (const Case& c : cases) {
        // The requests are started without waiting for one another, so replies may come in any
        // order. The path is copied into the callback to file each reply under its own call.
        c.call([&replies, path = c.path](const json& reply, RequestId) { replies[path] = reply; });
    }
    std::optional<json> upload;
    // The upload stands outside the table because its body is a file and its fields are in the
    // query, so the checks for form posts do not fit it.
    api.uploadFile({"photo.png", state->dir(), "image/png"}, "Order", kPickedUp,
                   [&](const json& reply, RequestId) { upload = reply; });
    // The log is read after this wait, when each request has been answered and so has reached the
    // server.
    ASSERT_TRUE(loop.pumpUntil([&] { return replies.size() == cases.size() && upload; }, 10000));

    // Values typed with "&", "=", "+", "%" and a line feed arrive as typed.
    EXPECT_EQ(replies["orders/notes/new"]["status"], "ok") << replies["orders/notes/new"].dump();
    EXPECT_EQ(replies["orders/cancel"]["status"], "ok") << replies["orders/cancel"].dump();
    // The other checks look at what was sent; this one shows that the reply belongs to the order
    // asked for.
    EXPECT_EQ(replies["orders/view"]["result"]["order_id"], kPickedUp);
    EXPECT_EQ(replies["users/address/new"]["status"], "ok") << replies["users/address/new"].dump();
    EXPECT_EQ((*upload)["status"], "ok") << upload->dump();

    std::map<std::string, json> logged;
    // A later line replaces an earlier one with the same path, so lines left by a test that ran
    // before do not count once this test has made the same call.
    for (const json& line : readLog(logPath)) logged[line["path"].get<std::string>()] = line;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Checked before the lookup below, because operator[] on the map would quietly add a null
        // entry for a path that never arrived.
        ASSERT_TRUE(logged.count("/api/v1/" + c.path));
        const json& line = logged["/api/v1/" + c.path];
        EXPECT_EQ(line["method"], "POST");
        EXPECT_EQ(formOf(line), c.form);
        // The fields must travel in the body alone, with nothing repeated in the URL.
        EXPECT_EQ(formOf(line, "query"), Form{});
        EXPECT_EQ(line["headers"]["X-QV-App"], "Quillora v305");
        EXPECT_EQ(line["headers"]["Content-Type"], "application/x-www-form-urlencoded");
        EXPECT_EQ(line["headers"]["Accept-Language"], "en-US");
        // This is the server's own finding on the token, and user_id is the account it matched, so
        // the header is shown to work and not just to be present.
        EXPECT_EQ(line["token"], "valid");
        EXPECT_EQ(line["user_id"], kGuru);
    }
    const json& up = logged["/api/v1/uploads/new"];
    EXPECT_EQ(formOf(up, "query"),
              (Form{{"attachment_type", "Order"}, {"attachment_related", "8"}}));
    EXPECT_EQ(up["headers"]["Content-Type"], "image/png");
    EXPECT_EQ(up["token"], "valid");
    const json& login = logged["/api/v1/users/login"];
    // This line comes from signIn() at the top of the test. The log masks the password, so stars
    // are compared, and the token is "none" because signing in happens before there is one.
    EXPECT_EQ(formOf(login), (Form{{"email", "guru@demo.quillora"},
                                   {"password", "********"},
                                   {"source", "DRIVER_APP"}}));
    EXPECT_EQ(login["token"], "none");
}

TEST_F(Contract, OlderServicesPasswordResetAndImages) {
    std::optional<json> globalsRecord;
    // A null record is stored as the string "none", so the wait still ends and the is_object()
    // check then fails with a readable value instead of a timeout.
    globalService::getAllGlobals(
        [&](const json* record, const json&) { globalsRecord = record ? *record : json("none"); });
    std::optional<json> reset;
    UserApi::init().resetPassword("guru@demo.quillora",
                                  [&](const json& reply, RequestId) { reset = reply; });
    auto container = engine::Group::create();
    // The path is appended directly, so baseUrl() has to end in a slash. A child in the container
    // is the sign that the image was shown.
    ImageApi::init().downloadImage(server->baseUrl() + "images/sites/1/logo.png", "logo.png",
                                   state->dir(), true, container);
    ASSERT_TRUE(
        loop.pumpUntil([&] { return globalsRecord && reset && container->numChildren() > 0; }));
    ASSERT_TRUE(globalsRecord->is_object()) << globalsRecord->dump();
    // The field arrives as a decoded array, not as the JSON text the service gets.
    EXPECT_EQ((*globalsRecord)["QVVersions"], json::array({305}));
    EXPECT_EQ((*reset)["status"], "ok") << reset->dump();

    // Signing in comes after the first three requests on purpose: their log lines are later
    // checked for having no Authorization header.
    signIn();
    std::optional<std::optional<double>> changed;
    // Without an id the call would send 0, and the query check at the end, which expects user 2,
    // would fail.
    userService::updateUser(
        globalUserModel->id().value_or(0), [&](std::optional<double> r) { changed = r; },
        "ServiceRadius", 12.5);
    ASSERT_TRUE(loop.pumpUntil([&] { return changed.has_value(); }));
    EXPECT_EQ(*changed, 1.0);

    std::map<std::string, json> logged;
    // The log is read after the update has been answered, so that this one pass covers the
    // requests made before and after signing in.
    for (const json& line : readLog(logPath)) logged[line["path"].get<std::string>()] = line;
    EXPECT_EQ(logged["/api/global/getAllGlobals.php"]["method"], "GET");
    EXPECT_EQ(logged["/api/global/getAllGlobals.php"]["headers"].count("Authorization"), 0u);
    EXPECT_EQ(formOf(logged["/api/v1/users/password/request"]),
              (Form{{"email", "guru@demo.quillora"}}));
    EXPECT_EQ(logged["/api/v1/users/password/request"]["headers"].count("Authorization"), 0u);
    // This older service sends its fields in the query, and 12.5 must arrive as "12.5" without
    // added digits.
    EXPECT_EQ(formOf(logged["/api/user/updateUser.php"], "query"),
              (Form{{"user", "2"}, {"column", "ServiceRadius"}, {"new", "12.5"}}));
}

TEST_F(Contract, SignInOutcomesWithTheRealBackend) {
    // A customer account is turned away without an error message, since signIn() would have
    // reported one. What shows the refusal is that neither a user nor a token is left.
    signIn("customer@demo.quillora");
    EXPECT_FALSE(globalUserModel);
    EXPECT_FALSE(AuthModule::getInstance().token());

    signIn("tech@demo.quillora");
    ASSERT_TRUE(globalUserModel);
    EXPECT_EQ(globalUserModel->site_id(), 2);
    ASSERT_TRUE(AuthModule::getInstance().token());

    // The stored site token signs in again on the next start.
    AuthModule::resetInstance();
    // Dropping the AuthModule instance does not clear this separate global, so it is reset by
    // hand. The user can then come back only through the stored login.
    globalUserModel.reset();
    // Two flags let the wait end on a refusal as well; the check on loggedIn then tells the
    // outcomes apart.
    bool loggedIn = false, invalid = false;
    AuthModule::getInstance().autoLoginUser({[&] { loggedIn = true; }, [&] { invalid = true; }});
    ASSERT_TRUE(loop.pumpUntil([&] { return loggedIn || invalid; }));
    EXPECT_TRUE(loggedIn);

    // A token the server does not know: the refresh fails and the user stays.
    AuthModule::getInstance().saveStoredLogin("tech@demo.quillora", "not-a-token");
    std::optional<std::string> failure;
    // The success callback does nothing, so a refresh that wrongly succeeded would show up as a
    // timeout of the wait.
    AuthModule::getInstance().refreshUser({[] {}, [&](const std::string& m) { failure = m; }});
    ASSERT_TRUE(loop.pumpUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(*failure, "Your session has expired: the access token is not valid.");
    // The model set by the automatic sign-in must survive the failed refresh.
    EXPECT_TRUE(globalUserModel);
}

}  // namespace
