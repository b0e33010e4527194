// Whole-number zoom of the window: the 576 x 352 picture shown with every
// pixel repeated 1, 2, 3... times. The choices here are plain numbers, so
// both windows (SDL, Win32) share them and tests need no window.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The program's own file that remembers the person's zoom between runs.
inline constexpr const char* kZoomFileName = "wexel.zoom";

// A desktop at 96 dpi is 1x; 144 dpi (150 %) and 192 dpi give 2x. The
// nearest whole number, halves up, never below 1.
int zoomForDpi(double dpi);

// A toolkit scale factor (GDK_SCALE, QT_SCALE_FACTOR: "2", "1.5"), rounded
// as zoomForDpi; nothing
// when the text is no positive number.
std::optional<int> zoomForScaleText(std::string_view text);

// The value of "Xft.dpi" in an X resource database text (lines such as
// "Xft.dpi:\t192"); nothing when it is absent or no positive number.
std::optional<double> xftDpiFromResources(std::string_view resources);

// The largest zoom whose window fits in an area of the given size; 1 when
// not even that fits (the window is never smaller than 1x).
int largestFittingZoom(int areaWidth, int areaHeight);

// `wanted` held to 1..largestFittingZoom.
int fittingZoom(int wanted, int areaWidth, int areaHeight);

// Ctrl+Plus gives +1, Ctrl+Minus -1, anything else 0. `usbKey` is the
// physical key (screen/key_translation.h), `character` what it types
// unshifted in the person's layout: the "=" key that carries "+", "+" where
// it is a key of its own, and the keypad's + and -.
int zoomStepForKey(int usbKey, int character, bool ctrl);

// A window pixel to the picture's pixel at `zoom`: -1 outside the picture.
struct PicturePoint {
    int x = -1;
    int y = -1;
};
PicturePoint picturePointAt(int windowX, int windowY, int zoom);

// The zoom remembered in `file`; nothing when there is none or its content
// is no zoom (an unreadable file is ignored, not an error).
std::optional<int> readRememberedZoom(const std::filesystem::path& file);

// Remembers `zoom` in `file`, written atomically. False when that failed.
bool rememberZoom(const std::filesystem::path& file, int zoom);
