/*
 * Works out whole zoom factors from 1 to 16, maps window pixels back to picture pixels and keeps a
 * chosen zoom in a one-line file. Scale factors and the X resource value are trimmed and parsed by
 * one strict number reader, and dpi and scale factors share one rounding step. Nothing here holds
 * state between calls; bad input gives 1, an empty optional, a step of 0 or a point of -1, -1.
 */
#include "screen/window_zoom.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/folders.h"
#include "screen/key_translation.h"
#include "screen/text_screen.h"

namespace {

constexpr double kBaseDpi = 96.0;
constexpr int kLargestZoom = 16;  // far beyond any screen; keeps sizes in range

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The whole trimmed text must be the number, so "2x" is refused. from_chars also accepts "inf" and
// "nan", hence the finiteness test.
std::optional<double> positiveNumber(std::string_view text)
{
    text = trimmed(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value <= 0)
        return std::nullopt;
    return value;
}

int wholeZoom(double scale)
{
    // The nearest whole zoom, halves up: a desktop at 150 % shows the window
    // at 2x rather than smaller than everything else. A little slack, so
    // 143.99 dpi from a rounded scale still counts as 150 %.
    const double whole = std::floor(scale + 0.5 + 1e-6);
    // Clamped while still a double, because converting a value too large for int is undefined.
    return static_cast<int>(std::clamp(whole, 1.0, static_cast<double>(kLargestZoom)));
}

}  // namespace

int zoomForDpi(double dpi)
{
    if (!std::isfinite(dpi) || dpi <= 0)
        return 1;
    return wholeZoom(dpi / kBaseDpi);
}

std::optional<int> zoomForScaleText(std::string_view text)
{
    const std::optional<double> scale = positiveNumber(text);
    if (!scale)
        return std::nullopt;
    return wholeZoom(*scale);
}

std::optional<double> xftDpiFromResources(std::string_view resources)
{
    constexpr std::string_view kName = "Xft.dpi";
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        // The npos case needs its own branch: npos + 1 wraps to 0, which would return the same
        // text and loop forever.
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        line = trimmed(line);
        if (line.substr(0, kName.size()) != kName)
            continue;
        line = trimmed(line.substr(kName.size()));
        if (line.empty() || line.front() != ':')
            continue;
        // The first matching line decides; when its value is no positive number, later lines are
        // not tried.
        return positiveNumber(line.substr(1));
    }
    return std::nullopt;
}

int largestFittingZoom(int areaWidth, int areaHeight)
{
    if (areaWidth <= 0 || areaHeight <= 0)
        return 1;
    // Integer division drops partial steps: 1920 x 1080 gives min(3, 3) = 3.
    return std::clamp(std::min(areaWidth / kScreenWidth, areaHeight / kScreenHeight), 1,
                      kLargestZoom);
}

int fittingZoom(int wanted, int areaWidth, int areaHeight)
{
    return std::clamp(wanted, 1, largestFittingZoom(areaWidth, areaHeight));
}

int zoomStepForKey(int usbKey, int character, bool ctrl)
{
    if (!ctrl)
        return 0;
    if (usbKey == UsbKey::KeypadPlus || usbKey == UsbKey::Equals || character == '+')
        return 1;
    if (usbKey == UsbKey::KeypadMinus || usbKey == UsbKey::Minus || character == '-')
        return -1;
    return 0;
}

PicturePoint picturePointAt(int windowX, int windowY, int zoom)
{
    // Negatives are refused before dividing, since -1 / 2 truncates to 0 and would land on the
    // first column.
    if (zoom < 1 || windowX < 0 || windowY < 0)
        return {};
    const int x = windowX / zoom;
    const int y = windowY / zoom;
    if (x >= kScreenWidth || y >= kScreenHeight)
        return {};
    return {x, y};
}

std::optional<int> readRememberedZoom(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (!in || !std::getline(in, text))
        return std::nullopt;
    // getline leaves the '\r' of a CRLF line end, which would otherwise fail the check that all
    // text was consumed.
    text = std::string(trimmed(text));
    int zoom = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), zoom);
    if (error != std::errc() || end != text.data() + text.size() || zoom < 1 || zoom > kLargestZoom)
        return std::nullopt;
    return zoom;
}

// Returns false without writing when the folder cannot be made.
bool rememberZoom(const std::filesystem::path& file, int zoom)
{
    // The program's own folder may not be there yet on a first start.
    return makePrivateFolder(file.parent_path()) &&
           writeFileAtomically(file, std::to_string(zoom) + "\n");
}
