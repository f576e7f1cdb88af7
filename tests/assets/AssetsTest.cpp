// Every picture the screens load must be in the built resource directory, load as an image
// of a sensible size, and pressed looks must differ from their default looks.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "_support/BuildDir.h"

namespace {

// Pictures loaded by name (without a pressed partner).
const std::vector<std::string> kPictures = {
    "new-images/qv-cover.png",
    "new-images/qvs_logo_light.png",
    "new-images/washAndFoldText.png",
    "images/Splash/spinner@2x.png",
    "images/Login/line@3x.png",
    "images/Login/errorMsg@3x.png",
    "new-images/welcome/1.png",
    "new-images/welcome/2.png",
    "new-images/welcome/3.png",
    "images/tick.png",
    "images/clients_plus.png",
    "images/clients_sms.png",
    "images/clients_call.png",
    "new-images/orderButtons/cancelOrderButton.png",
    "images/search.png",
    "images/pencil_white.png",
    "images/line.png",
    "images/rush_icon.png",
    "images/rate_star_on.png",
    "images/rate_star_off.png",
    "images/Menu/Profile/lineCopy@3x.png",
    "images/add_photo.png",
    "new-images/order-box.png",
    "images/forward.png",
    "images/refresh.png",
    "images/loader.png",
    "new-images/newOrder/declineBtnGREY.png",
    "new-images/status/1.png",
    "new-images/status/2.png",
    "new-images/status/3.png",
    "new-images/status/4.png",
    "new-images/status/5.png",
    "new-images/status/6.png",
    "new-images/status/7.png",
};

// Buttons: default look and pressed look, two different files.
const std::vector<std::pair<std::string, std::string>> kButtons = {
    {"images/Create Order/backIcn@3x.png", "images/Create Order/backIcnOVER@3x.png"},
    {"images/guru/logoutBtn.png", "images/guru/logoutBtnOVER.png"},
    {"images/plus.png", "images/plusOVER.png"},
    {"images/guru/refreshBtn.png", "images/guru/refreshBtnOVER.png"},
    {"images/Login/loginBtn@3x.png", "images/Login/loginBtnOVER@3x.png"},
    {"images/Login/resetPwdBtn@3x.png", "images/Login/resetPwdBtnOVER@3x.png"},
    {"images/Welcome/login@3x.png", "images/Welcome/loginOVER@3x.png"},
    {"images/Welcome/signup@3x.png", "images/Welcome/signupOVER@3x.png"},
    {"new-images/clientContactButtons/map.png", "new-images/clientContactButtons/mapOVER.png"},
    {"new-images/clientContactButtons/call.png", "new-images/clientContactButtons/callOVER.png"},
    {"new-images/clientContactButtons/text.png", "new-images/clientContactButtons/textOVER.png"},
    {"new-images/orderButtons/plus.png", "new-images/orderButtons/plusOVER.png"},
    {"new-images/orderButtons/minus.png", "new-images/orderButtons/minusOVER.png"},
    {"new-images/orderButtons/edit.png", "new-images/orderButtons/editOVER.png"},
    {"images/rush_btn.png", "images/rush_btn_over.png"},
    {"new-images/newOrder/acceptBtn.png", "new-images/newOrder/acceptBtnOVER.png"},
    {"new-images/newOrder/declineBtn.png", "new-images/newOrder/declineBtnOVER.png"},
    {"images/delete_icon.png", "images/delete_iconOVER.png"},
    {"images/attach.png", "images/attachOVER.png"},
    {"images/basic-plus.png", "images/basic-plusOVER.png"},
    {"images/basic-cross.png", "images/basic-crossOVER.png"},
    {"new-images/wallet/transferBtn.png", "new-images/wallet/transferBtnOVER.png"},
    {"images/pencil.png", "images/pencil-over.png"},
    {"new-images/recentClients/addOrderBtn-active.png",
     "new-images/recentClients/addOrderBtn-activeOVER.png"},
    {"new-images/recentClients/addOrderBtn-disabled.png",
     "new-images/recentClients/addOrderBtn-disabledOVER.png"},
    {"new-images/dashboard/allOrders.png", "new-images/dashboard/allOrdersOVER.png"},
    {"new-images/dashboard/neworder.png", "new-images/dashboard/neworderOVER.png"},
    {"new-images/dashboard/orders.png", "new-images/dashboard/ordersOVER.png"},
    {"new-images/dashboard/clients.png", "new-images/dashboard/clientsOVER.png"},
    {"new-images/dashboard/availability.png", "new-images/dashboard/availabilityOVER.png"},
    {"new-images/dashboard/wallet.png", "new-images/dashboard/walletOVER.png"},
    {"new-images/dashboard/profile.png", "new-images/dashboard/profileOVER.png"},
    {"new-images/dashboard/supplies.png", "new-images/dashboard/suppliesOVER.png"},
    {"new-images/dashboard/help.png", "new-images/dashboard/helpOVER.png"},
    {"new-images/supportButtons/bags.png", "new-images/supportButtons/bagsOVER.png"},
    {"new-images/supportButtons/norton.png", "new-images/supportButtons/nortonOVER.png"},
    {"new-images/supportButtons/persil.png", "new-images/supportButtons/persilOVER.png"},
    {"new-images/supportButtons/vistaprint.png", "new-images/supportButtons/vistaprintOVER.png"},
    {"new-images/supportButtons/contactSupport.png",
     "new-images/supportButtons/contactSupportOVER.png"},
};

// Pictures the screens scale to their place; every other one is shown at its pixel size and so
// must fit the 800-unit-wide content area.
const std::vector<std::string> kScaledFamilies = {
    "new-images/qv-cover.png",
    "new-images/dashboard/",
    "new-images/status/",
    "new-images/supportButtons/",
};

// rfind with start position 0 can match only at the beginning, so this is a prefix test. An entry
// ending in a slash covers a whole folder, while a full file name covers that picture.
// "new-images/dashboard/wallet.png" is therefore scaled, but "new-images/wallet/transferBtn.png"
// is not.
bool scaledByScreens(const std::string& name) {
    for (const auto& family : kScaledFamilies)
        if (name.rfind(family, 0) == 0) return true;
    return false;
}

// Names are relative to the built resource directory and carry no leading slash. They must match
// the files exactly, including spaces and suffixes such as "@3x".
QString resourcePath(const std::string& name) {
    return QString::fromStdString(quillora::test::resourceDir() + "/" + name);
}

// Loads a picture and checks it is something a screen can show: a real size and some ink.
QImage loadPicture(const std::string& name) {
    // QImage does not throw when a file is missing or unreadable; it becomes a null image, which
    // the next check reports with the full path.
    QImage image(resourcePath(name));
    EXPECT_FALSE(image.isNull()) << resourcePath(name).toStdString()
                                 << " is missing or not an image";
    // An ASSERT macro cannot be used in a function that returns a value, so the failure is
    // recorded above and the null image is handed back. Callers that go on to use the pixels must
    // test for it.
    if (image.isNull()) return image;
    // A single-pixel picture would load without error, so at least two pixels are required each
    // way.
    EXPECT_GE(image.width(), 2) << name;
    EXPECT_GE(image.height(), 2) << name;
    // The width limit depends on how the picture is shown: a 1200-pixel-wide status picture passes
    // because the screens scale it, while a button of that width outside the scaled families fails
    // against 800.
    EXPECT_LE(image.width(), scaledByScreens(name) ? 2048 : 800) << name;
    EXPECT_LE(image.height(), 3000) << name;
    // One common format gives each pixel an alpha value, with 255 for pictures stored without
    // transparency, and makes the two looks of a button comparable channel by channel.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The flag stands in both loop conditions, so the scan ends at the first pixel with any
    // opacity. Only a picture whose alpha is 0 throughout is read to the end, and that one fails.
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x) inked = qAlpha(image.pixel(x, y)) > 0;
    EXPECT_TRUE(inked) << name << " is fully transparent";
    return image;
}

// Share of pixels that differ clearly between two pictures of the same size.
double differingShare(const QImage& a, const QImage& b) {
    // Both pictures must be non-empty and equal in size, because b is read at a's coordinates and
    // the result is divided by a's area. The button test makes sure of both before it calls this.
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The distance adds up the four channel differences and so runs from 0 to 1020. A
            // shift of 8 in red, green and blue gives 24 and is not counted; one step more in a
            // single channel gives 25 and is. Alpha takes part, so a look that only fades also
            // counts as different.
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                          std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
            if (d > 24) ++differing;
        }
    }
    // Converting to double first avoids integer division, which would give 0 for nearly every
    // pair, and keeps the area from overflowing an int.
    return double(differing) / (double(a.width()) * a.height());
}

// The returned image is not needed, since loadPicture records its own failures. They do not end
// the test, so one run names all the bad pictures.
TEST(Assets, EveryPictureLoads) {
    for (const auto& name : kPictures) loadPicture(name);
}

TEST(Assets, PressedLooksDifferFromDefaultLooks) {
    for (const auto& [normal, pressed] : kButtons) {
        const QImage a = loadPicture(normal);
        const QImage b = loadPicture(pressed);
        // The load failure is already on record. Going on with two null images would pass the size
        // check as 0 by 0 and then divide zero by zero.
        if (a.isNull() || b.isNull()) continue;
        // This has to stop the test, because differingShare would otherwise read outside the
        // smaller picture.
        ASSERT_EQ(a.size(), b.size()) << normal << " and " << pressed << " differ in size";
        // The share must be above 2 percent: in a 100 by 40 picture, 80 differing pixels give
        // exactly 0.02 and fail, while 81 pass.
        EXPECT_GT(differingShare(a, b), 0.02) << pressed << " looks the same as " << normal;
    }
}

}  // namespace
