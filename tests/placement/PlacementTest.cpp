// Window placement: the stored keys round trip, the restore rule, and places off every screen.
#include "placement/ScreenFit.h"
#include "placement/widgets/Placemnt.h"
#include "platform/Profile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Gives each test its own folder and a profile on a file in it. TPlacement writes to and reads
// from that profile, and the tests look at the same object, so stored keys can be checked without
// going through the program.
class PlacementTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override { profile.load(); }
    // The fallback is no number, so a key that was never written cannot pass for a stored one.
    std::string read(const char *key) const { return profile.readString("Win", key, "(none)"); }

    // Must stay ahead of the profile, whose initializer asks the folder for the file path.
    TempFolder folder;
    Profile profile{folder.file("Horavox.ini")};
};

} // namespace

// Writes the placement of one window, checks the raw keys, and restores it into a second window
// through the same profile.
TEST_F(PlacementTest, WhatIsStoredAndWhatComesBack)
{
    struct Case
    {
        const char *name;
        QRect place;
        bool maximized;
        // The stored keys.
        int showCmd;
        // Right and bottom are the edges just past the window, left + width and top + height: 120
        // + 300 = 420 and 90 + 160 = 250. QRect::right() would give 419.
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"normal", QRect(120, 90, 300, 160), false, 1, 120, 90, 420, 250},
        {"negative coordinates", QRect(-40, -10, 200, 100), false, 1, -40, -10, 160, 90},
        {"maximized", QRect(100, 100, 200, 100), true, 3, 100, 100, 300, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setGeometry(c.place);
        if (c.maximized)
            window.setWindowState(Qt::WindowMaximized);
        TPlacement placement(&window, &profile, "Win");
        placement.writePlacement();
        EXPECT_EQ(read("PlaceShowCmd"), std::to_string(c.showCmd));
        EXPECT_EQ(read("PlaceNormPosL"), std::to_string(c.left));
        EXPECT_EQ(read("PlaceNormPosT"), std::to_string(c.top));
        EXPECT_EQ(read("PlaceNormPosR"), std::to_string(c.right));
        EXPECT_EQ(read("PlaceNormPosB"), std::to_string(c.bottom));

        QWidget again;
        TPlacement restore(&again, &profile, "Win");
        restore.RestorePlacement();
        // Tag is 1 after a stored place was applied and 0 when there was none to use.
        EXPECT_EQ(restore.Tag, 1);
        EXPECT_EQ(again.isMaximized(), c.maximized);
        // A maximized window takes its size from the screen, so only a normal one can be compared.
        if (!c.maximized) {
            EXPECT_EQ(again.geometry(), c.place);
        }
    }
}

TEST_F(PlacementTest, NothingStoredOrRightNotBeyondLeftKeepsTheDesignedPlace)
{
    // Nothing at all, a width of zero and a negative width: none of them describes a window that
    // could be shown.
    for (const char *stored :
         {"", "PlaceNormPosL=300\nPlaceNormPosR=300\n", "PlaceNormPosL=300\nPlaceNormPosR=100\n"}) {
        SCOPED_TRACE(stored);
        folder.write("Horavox.ini", std::string("[Win]\n") + stored);
        // SetUp() loaded the profile before this text was written, so it has to be loaded again.
        profile.load();
        QWidget window;
        window.setGeometry(268, 144, 204, 104);
        TPlacement placement(&window, &profile, "Win");
        placement.RestorePlacement();
        EXPECT_EQ(placement.Tag, 0);
        EXPECT_EQ(window.geometry(), QRect(268, 144, 204, 104));
    }
}

// The stored place is 204 by 104 at x = 3000. It must be moved wholly onto the screen and keep
// that size.
TEST_F(PlacementTest, APlaceOffEveryScreenComesBackOntoOne)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    folder.write("Horavox.ini",
                 "[Win]\nPlaceNormPosL=3000\nPlaceNormPosT=200\nPlaceNormPosR=3204\nPlaceNormPosB=304\n");
    profile.load();
    QWidget window;
    TPlacement placement(&window, &profile, "Win");
    placement.RestorePlacement();
    EXPECT_TRUE(screen.contains(window.geometry())) << window.geometry().x();
    EXPECT_EQ(window.size(), QSize(204, 104));
}

// Tests the fitting on plain rectangles of left, top, right and bottom, so monitor layouts can be
// tried that the test machine does not have.
TEST(ScreenFit, KeepsWhatShowsAndBringsBackWhatDoesNot)
{
    const std::vector<ScreenRect> one{{0, 0, 1280, 800}};
    const std::vector<ScreenRect> two{{0, 0, 1280, 800}, {1280, 0, 2560, 1024}};
    struct Case
    {
        const char *name;
        ScreenRect window;
        std::vector<ScreenRect> screens;
        ScreenRect expected;
    };
    // A window that shows even in part is left alone. One that does not is moved just far enough:
    // 204 wide on a 1280 screen goes to 1280 - 204 = 1076, and 104 high on 800 goes to 696, with
    // the other axis untouched. Only a window larger than the screen is cut to it, and with no
    // screens known nothing changes.
    const Case cases[] = {
        {"on the screen", {100, 100, 304, 204}, one, {100, 100, 304, 204}},
        {"partly off, left and above", {-50, -20, 154, 84}, one, {-50, -20, 154, 84}},
        {"wholly right of the screen", {3000, 200, 3204, 304}, one, {1076, 200, 1280, 304}},
        {"wholly below", {100, 900, 304, 1004}, one, {100, 696, 304, 800}},
        {"left of everything", {-600, 100, -396, 204}, one, {0, 100, 204, 204}},
        {"larger than the screen", {0, 0, 5000, 5000}, one, {0, 0, 1280, 800}},
        {"on the second monitor", {1500, 500, 1704, 604}, two, {1500, 500, 1704, 604}},
        {"second monitor unplugged", {1500, 500, 1704, 604}, one, {1076, 500, 1280, 604}},
        {"no screens known", {3000, 200, 3204, 304}, {}, {3000, 200, 3204, 304}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitOnScreens(c.window, c.screens), c.expected) << c.name;
}
