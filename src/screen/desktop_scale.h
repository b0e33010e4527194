// The desktop's scale as a whole-number zoom of the window (Linux, X11).
#pragma once

// The toolkits' scale variables (GDK_SCALE, then QT_SCALE_FACTOR) where the
// person set them, else the X resource Xft.dpi (96 dpi is 1x, 192 dpi 2x),
// else 1.
int desktopZoom();
