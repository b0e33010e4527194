/*
 * Checks the zoom rules with tables of inputs and expected results, looped over so that a failing
 * row prints its input. The numeric and text rules are called directly, without a window; only the
 * remembered zoom touches the disk, in a test folder. Rows sit mostly on the edges where a result
 * changes, so a change to rounding, limits or parsing shows up here.
 */
#include "screen/window_zoom.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/key_translation.h"
#include "test_support/test_folder.h"

// 143.5 / 96 is about 1.495 and rounds down to 1, while 144 / 96 is exactly 1.5 and rounds up to
// 2. The 1e9 row reaches the upper limit of 16.
TEST(WindowZoom, DesktopDpiGivesTheNearestWholeZoom)
{
    const struct {
        double dpi;
        int zoom;
    } cases[] = {
        {96, 1},  {120, 1}, {143.5, 1}, {144, 2},  // 150 % is 2x
        {168, 2}, {192, 2}, {239.9, 2}, {240, 3},
        {288, 3}, {384, 4}, {72, 1},  // below the base: never smaller than 1x
        {0, 1},   {-96, 1}, {1e9, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomForDpi(c.dpi), c.zoom) << c.dpi;
}

// "0.5" is a valid scale that rounds to 1, whereas "0" and "-2" are refused outright. "nan" and
// "inf" do parse as doubles, so they cover the separate finiteness check.
TEST(WindowZoom, ToolkitScaleText)
{
    const struct {
        const char* text;
        std::optional<int> zoom;
    } cases[] = {
        {"2", 2},
        {"1.5", 2},
        {"1.25", 1},
        {"2.75", 3},
        {" 3 ", 3},
        {"0.5", 1},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-2", std::nullopt},
        {"twee", std::nullopt},
        {"2x", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomForScaleText(c.text), c.zoom) << '"' << c.text << '"';
}

// Covers a match between other resources, a last line without a newline and blanks before the
// colon. "Xft.dpiX" shares the prefix but must not match, because a colon has to follow the name.
TEST(WindowZoom, XftDpiFoundAmongResources)
{
    const struct {
        const char* resources;
        std::optional<double> dpi;
    } cases[] = {
        {"Xft.dpi:\t192\n", 192.0},
        {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144.0},
        {"Xft.dpi: 96", 96.0},
        {"Xft.dpi :\t120\n", 120.0},
        {"Xft.dpiX:\t192\n", std::nullopt},
        {"Xft.antialias:\t1\n", std::nullopt},
        {"Xft.dpi:\tveel\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"", std::nullopt},
    };
    // Exact comparison of doubles is fine here, as the expected values are whole numbers.
    for (const auto& c : cases)
        EXPECT_EQ(xftDpiFromResources(c.resources), c.dpi) << c.resources;
}

// 1151 / 576 is 1 in integer division, so one missing pixel costs a full zoom step.
TEST(WindowZoom, ZoomHeldToWhatFitsTheScreen)
{
    const struct {
        int wanted, width, height, zoom;
    } cases[] = {
        {2, 1920, 1080, 2},                    // 1152 x 704 fits
        {3, 1920, 1080, 3},                    // 1728 x 1056 fits
        {4, 1920, 1080, 3},                    // 2304 wide does not
        {3, 1366, 768, 2},                     // the height decides
        {2, 1151, 2000, 1},                    // one pixel too narrow for 2x
        {2, 800, 600, 1},   {2, 400, 300, 1},  // not even 1x fits: still 1x
        {0, 3840, 2160, 1},                    // never below 1x
        {9, 0, 0, 1},                          // no screen size known
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittingZoom(c.wanted, c.width, c.height), c.zoom)
            << c.wanted << " on " << c.width << "x" << c.height;
}

// The rows pair the last pixel inside with the first one outside: at zoom 2, 1151 / 2 is 575 and
// still inside, 1152 / 2 is 576 and outside. Zoom 0 must give -1, -1 instead of dividing by zero.
TEST(WindowZoom, WindowPixelToPicturePixel)
{
    const struct {
        int x, y, zoom;
        int pictureX, pictureY;
    } cases[] = {
        {0, 0, 1, 0, 0},          {575, 351, 1, 575, 351}, {576, 0, 1, -1, -1},
        {0, 352, 1, -1, -1},      {1, 1, 2, 0, 0},         {2, 3, 2, 1, 1},
        {1151, 703, 2, 575, 351}, {1152, 10, 2, -1, -1},   {10, 704, 2, -1, -1},
        {-1, 5, 2, -1, -1},       {300, 100, 3, 100, 33},  {5, 5, 0, -1, -1},
    };
    for (const auto& c : cases) {
        const PicturePoint point = picturePointAt(c.x, c.y, c.zoom);
        EXPECT_EQ(point.x, c.pictureX) << c.x << "," << c.y << " at " << c.zoom;
        EXPECT_EQ(point.y, c.pictureY) << c.x << "," << c.y << " at " << c.zoom;
    }
}

// The steps build on each other in one file: nothing there, a first write, then an overwrite. The
// writes use ASSERT because the reads after them mean nothing if they failed.
TEST(WindowZoom, RememberedZoomRoundTripAndUnreadableContentIgnored)
{
    TestFolder folder;
    const std::filesystem::path file = folder.path() / kZoomFileName;
    EXPECT_EQ(readRememberedZoom(file), std::nullopt);  // none yet
    ASSERT_TRUE(rememberZoom(file, 3));
    EXPECT_EQ(readRememberedZoom(file), 3);
    ASSERT_TRUE(rememberZoom(file, 1));
    EXPECT_EQ(readRememberedZoom(file), 1);

    // "2.5" stops the integer parser at the dot, and 99 parses but lies above the limit of 16.
    for (const char* content : {"", "0\n", "-2\n", "2.5\n", "twee\n", "99\n", "\x01\xff"}) {
        writeWholeFile(file, content);
        EXPECT_EQ(readRememberedZoom(file), std::nullopt) << content;
    }
    writeWholeFile(file, "2\r\n");  // edited by hand on Windows
    EXPECT_EQ(readRememberedZoom(file), 2);
}

// Keypad rows with character 0 show that the physical key alone is enough; the RightBracket and
// Slash rows show the same for the character alone. Without Ctrl the same keys give 0.
TEST(WindowZoom, ZoomKeys)
{
    const struct {
        int usbKey, character;
        bool ctrl;
        int step;
    } cases[] = {
        {UsbKey::Equals, '=', true, 1},       {UsbKey::KeypadPlus, 0, true, 1},
        {UsbKey::Minus, '-', true, -1},       {UsbKey::KeypadMinus, 0, true, -1},
        {UsbKey::RightBracket, '+', true, 1},  // a layout with "+" on a key of its own
        {UsbKey::Slash, '-', true, -1},       {UsbKey::Equals, '=', false, 0},
        {UsbKey::KeypadPlus, 0, false, 0},    {UsbKey::Minus, '-', false, 0},
        {UsbKey::A + 21, 'v', true, 0},  // Ctrl+V pastes
        {UsbKey::Keypad0, 0, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomStepForKey(c.usbKey, c.character, c.ctrl), c.step)
            << c.usbKey << " " << c.character << " " << c.ctrl;
}
