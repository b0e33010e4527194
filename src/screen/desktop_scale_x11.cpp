#include "screen/desktop_scale.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <optional>

#include "screen/window_zoom.h"

namespace {

// Desktops keep their font scale in the resource database of the display
// (xrdb), also under XWayland.
std::optional<double> xftDpi()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return std::nullopt;
    Display* display = XOpenDisplay(name);
    if (display == nullptr)
        return std::nullopt;
    std::optional<double> dpi;
    if (const char* resources = XResourceManagerString(display))
        dpi = xftDpiFromResources(resources);
    XCloseDisplay(display);
    return dpi;
}

}  // namespace

int desktopZoom()
{
    for (const char* variable : {"GDK_SCALE", "QT_SCALE_FACTOR"}) {
        if (const char* value = std::getenv(variable)) {
            if (std::optional<int> zoom = zoomForScaleText(value))
                return *zoom;
        }
    }
    if (std::optional<double> dpi = xftDpi())
        return zoomForDpi(*dpi);
    return 1;
}
