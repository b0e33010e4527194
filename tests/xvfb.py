"""A private X server for window tests: Xvfb on a free display, xdotool for
keys, ImageMagick's import for screenshots, and the window manager's close
request sent straight to a window (there is no window manager under Xvfb).

Usage:
    with XvfbSession() as x:
        proc = subprocess.Popen([...], env=x.environment(extra))
        window = x.wait_for_window("Wexel")
        x.type_text(window, "abc"); x.press(window, "Return")
        pixels = x.screenshot(window)   # Screenshot: pixels.at(x, y) -> 0xRRGGBB
        x.close_window(window)          # like the title bar's close button
"""

import ctypes
import os
import shutil
import subprocess
import time

import fixtures

DEFAULT_TIMEOUT = 20.0


class XvfbError(RuntimeError):
    pass


def tools_missing():
    """Names of the programs these tests need that are not installed."""
    return [tool for tool in ("Xvfb", "xdotool", "import", "xwininfo") if shutil.which(tool) is None]


def wait_until(condition, timeout=DEFAULT_TIMEOUT, pause=0.05, what="condition"):
    """Polls `condition` until it returns something true, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise XvfbError("timed out waiting for " + what)
        time.sleep(pause)


class Screenshot:
    """The pixels of one window, read back as 0xRRGGBB."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return (self.rgb[i] << 16) | (self.rgb[i + 1] << 8) | self.rgb[i + 2]

    def colours_in(self, left, top, right, bottom):
        """The set of colours in the rectangle, end points included."""
        return {self.at(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)}


class _ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33


class XvfbSession:
    def __init__(self, width=800, height=600):
        self.width = width
        self.height = height
        self.display = None
        self._server = None
        self._cover_display = None

    # ---- server ---------------------------------------------------------------

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        # Xvfb picks a free display number itself and writes it to the pipe
        # once it accepts connections.
        read_end, write_end = os.pipe()
        try:
            self._server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.stop()
            raise XvfbError("Xvfb did not start")
        self.display = ":" + number

    def stop(self):
        if self._cover_display is not None:
            xlib, display = self._cover_display
            xlib.XCloseDisplay(display)
            self._cover_display = None
        if self._server is not None:
            fixtures.stop_process(self._server)
            self._server = None

    def environment(self, extra=None):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        if extra:
            env.update(extra)
        return env

    # ---- xdotool ----------------------------------------------------------------

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.environment(),
                                capture_output=True, text=True, timeout=DEFAULT_TIMEOUT)
        if check and result.returncode != 0:
            raise XvfbError("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr.strip()))
        return result.stdout

    def find_windows(self, name):
        out = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % name, check=False)
        return [int(line) for line in out.split()]

    def wait_for_window(self, name, timeout=DEFAULT_TIMEOUT):
        windows = wait_until(lambda: self.find_windows(name), timeout, what="window " + name)
        window = windows[0]
        self.xdotool("windowfocus", "--sync", window)
        return window

    def window_exists(self, window):
        result = subprocess.run(["xwininfo", "-id", str(window)], env=self.environment(),
                                capture_output=True, text=True, timeout=DEFAULT_TIMEOUT)
        return result.returncode == 0 and "IsViewable" in result.stdout

    def type_text(self, window, text):
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("type", "--delay", 20, text)

    def press(self, window, *keys):
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("key", "--delay", 20, *keys)

    # ---- pictures -------------------------------------------------------------------

    def screenshot(self, window):
        size = subprocess.run(["xwininfo", "-id", str(window)], env=self.environment(),
                              capture_output=True, text=True, timeout=DEFAULT_TIMEOUT).stdout
        width = int(size.split("Width:")[1].split()[0])
        height = int(size.split("Height:")[1].split()[0])
        rgb = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"],
                             env=self.environment(), capture_output=True,
                             timeout=DEFAULT_TIMEOUT, check=True).stdout
        if len(rgb) != width * height * 3:
            raise XvfbError("screenshot of %d bytes for %dx%d" % (len(rgb), width, height))
        return Screenshot(width, height, rgb)

    def wait_for_pixel(self, window, x, y, colour, timeout=DEFAULT_TIMEOUT):
        """Screenshots until pixel (x, y) has `colour`; returns that screenshot."""
        def matching():
            shot = self.screenshot(window)
            return shot if shot.at(x, y) == colour else None
        return wait_until(matching, timeout, pause=0.1,
                          what="pixel (%d, %d) to become %06X" % (x, y, colour))

    # ---- the close button -------------------------------------------------------------

    def close_window(self, window):
        """Sends WM_DELETE_WINDOW, which is what a window manager sends when
        the title bar's close button is clicked."""
        xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.POINTER(_XEvent)]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

        display = xlib.XOpenDisplay(self.display.encode())
        if not display:
            raise XvfbError("cannot open display " + self.display)
        try:
            event = _XEvent()
            event.xclient.type = _CLIENT_MESSAGE
            event.xclient.window = window
            event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            event.xclient.data[1] = 0  # CurrentTime
            if not xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
                raise XvfbError("XSendEvent failed")
            xlib.XFlush(display)
        finally:
            xlib.XCloseDisplay(display)

    # ---- the desktop's settings and the stacking of windows ----------------------------

    def _xlib(self):
        xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                         ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                         ctypes.c_char_p, ctypes.c_int]
        xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                    ctypes.POINTER(ctypes.c_uint)]
        xlib.XFree.argtypes = [ctypes.c_void_p]
        xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
        xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                             ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                             ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        xlib.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = xlib.XOpenDisplay(self.display.encode())
        if not display:
            raise XvfbError("cannot open display " + self.display)
        return xlib, display

    def set_resources(self, text):
        """Sets the X resource database (RESOURCE_MANAGER on the root window),
        as `xrdb` does: "Xft.dpi:\\t192\\n" is a desktop at 200 %."""
        xlib, display = self._xlib()
        try:
            data = text.encode()
            name = xlib.XInternAtom(display, b"RESOURCE_MANAGER", 0)
            string = xlib.XInternAtom(display, b"STRING", 0)
            xlib.XChangeProperty(display, xlib.XDefaultRootWindow(display), name, string, 8,
                                 0, data, len(data))  # PropModeReplace
            xlib.XSync(display, 0)
        finally:
            xlib.XCloseDisplay(display)

    def stacking_order(self):
        """The top-level windows from the bottom to the top."""
        xlib, display = self._xlib()
        try:
            root, parent = ctypes.c_ulong(), ctypes.c_ulong()
            children = ctypes.POINTER(ctypes.c_ulong)()
            count = ctypes.c_uint()
            xlib.XQueryTree(display, xlib.XDefaultRootWindow(display), ctypes.byref(root),
                            ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
            order = [children[i] for i in range(count.value)]
            if children:
                xlib.XFree(children)
            return order
        finally:
            xlib.XCloseDisplay(display)

    def cover_all(self):
        """Opens a plain window over the whole screen, on top of every other;
        it stays until the session ends. Returns its id."""
        xlib, display = self._xlib()
        window = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display), 0, 0,
                                          self.width, self.height, 0, 0, 0)
        xlib.XMapRaised(display, window)
        xlib.XSync(display, 0)
        self._cover_display = (xlib, display)  # closing the display would destroy it
        return window

    def window_size(self, window):
        size = subprocess.run(["xwininfo", "-id", str(window)], env=self.environment(),
                              capture_output=True, text=True, timeout=DEFAULT_TIMEOUT).stdout
        return (int(size.split("Width:")[1].split()[0]), int(size.split("Height:")[1].split()[0]))


import unittest  # noqa: E402

# Scheme 1: the boxes' dark edge, drawn last on the form.
FORM_BEVEL_DARK = 0x9C9E76


@unittest.skipIf(tools_missing(), "missing: %s" % ", ".join(tools_missing()))
@unittest.skipUnless(os.path.exists(fixtures.binary()), "program not built")
class WindowTestCase(unittest.TestCase):
    """A test of the real window: for each test a sandbox (`self.box`, a
    fixtures.Sandbox) and a private X server of `screen` pixels (`self.x`).
    The programs started are ended (if still running) in tearDown, before
    the cleanups stop the X server and the test's servers."""

    screen = (800, 600)

    def setUp(self):
        self.process = None
        self.processes = []
        self.box = fixtures.Sandbox()
        self.addCleanup(self.box.cleanup)
        self.x = XvfbSession(*self.screen)
        self.x.start()
        self.addCleanup(self.x.stop)

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()

    def environment(self, variables=None, without=()):
        """The program's environment: the X session, the sandbox's folders,
        no editor named by VISUAL or EDITOR, `variables` on top and
        `without` taken out."""
        env = self.x.environment(self.box.variables())
        for variable in ("VISUAL", "EDITOR", *without):
            env.pop(variable, None)
        env.update(variables or {})
        return env

    def launch(self, variables=None, stdout=subprocess.PIPE, without=()):
        """Starts the program (fixtures.binary()) in the sandbox and the X
        session as `self.process`, and returns it."""
        self.process = subprocess.Popen([fixtures.binary()], cwd=self.box.start,
                                        env=self.environment(variables, without), stdout=stdout,
                                        stderr=subprocess.PIPE)
        self.processes.append(self.process)
        return self.process

    def start_window(self, variables=None, stdout=subprocess.PIPE):
        """Starts the program as `launch` does and waits until the form
        stands: the server box's dark left edge (scheme 1) is drawn last.
        Returns the window."""
        self.launch(variables, stdout)
        window = self.x.wait_for_window("Wexel")
        self.x.wait_for_pixel(window, 158, 40, FORM_BEVEL_DARK)
        return window

    def end_with(self, code=0, timeout=30):
        """Waits for the program to end with `code`; returns its standard
        error."""
        try:
            _, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.fail("the program did not end")
        self.assertEqual(self.process.returncode, code, err)
        return err
