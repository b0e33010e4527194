#include <cstdlib>
#include <optional>
#include <string>

#include "platform/desktop_contrast.h"
#include "platform/program_output.h"

namespace {

// Each program must answer at once; a hanging desktop service must not
// keep the window from starting.
constexpr int kAnswerTimeMs = 1500;

bool gnomeAsks()
{
    const std::optional<std::string> output = programOutput(
        {"gsettings", "get", "org.gnome.desktop.a11y.interface", "high-contrast"}, kAnswerTimeMs);
    return output && gsettingsSaysHighContrast(*output);
}

bool portalAsks()
{
    // Without a session bus gdbus would try to start one.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0')
        return false;
    const std::optional<std::string> output = programOutput(
        {"gdbus", "call", "--session", "--timeout", "1", "--dest", "org.freedesktop.portal.Desktop",
         "--object-path", "/org/freedesktop/portal/desktop", "--method",
         "org.freedesktop.portal.Settings.Read", "org.freedesktop.appearance", "contrast"},
        kAnswerTimeMs);
    return output && portalSaysHighContrast(*output);
}

}  // namespace

DesktopContrastReading readDesktopContrast()
{
    DesktopContrastReading reading;
    reading.asked = gnomeAsks() || portalAsks();
    return reading;
}
