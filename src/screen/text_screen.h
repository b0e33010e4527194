// The 72 x 22 character-cell screen: cell store, 576 x 352 pixel buffer,
// key queue, held keys and mouse. Plain C++: the SDL window only shows the
// pixel buffer and feeds events in; in command-line mode every write is
// also echoed to the console as VT escape sequences.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using Color = uint32_t;  // 0xRRGGBB

constexpr int kScreenColumns = 72;
constexpr int kScreenRows = 22;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kScreenWidth = kScreenColumns * kCellWidth;  // 576
constexpr int kScreenHeight = kScreenRows * kCellHeight;   // 352

// Key codes: one byte, or byte 255 followed by a PC scan code.
namespace Key {
inline const std::string Up = "\xFFH";
inline const std::string Down = "\xFFP";
inline const std::string Left = "\xFFK";
inline const std::string Right = "\xFFM";
inline const std::string Home = "\xFFG";
inline const std::string End = "\xFFO";
inline const std::string PageUp = "\xFFI";
inline const std::string PageDown = "\xFFQ";
inline const std::string Insert = "\xFFR";
inline const std::string Delete = "\xFFS";
inline const std::string F1 = "\xFF;";
inline const std::string F2 = "\xFF<";
inline const std::string F3 = "\xFF=";
inline const std::string Close = "\xFFk";
// The keypad's minus: it types "-", but never into an untouched box, where
// a stray press would replace the whole value.
inline const std::string KeypadMinus = "\xFFJ";
inline const std::string Enter = "\r";
inline const std::string Escape = "\x1B";
inline const std::string Backspace = "\b";
inline const std::string Tab = "\t";
inline const std::string Paste = "\x16";
// The one-key stand-ins for the Insert commands (Ctrl+P, Ctrl+Z, Ctrl+T,
// Ctrl+E), for keyboards without Insert.
inline const std::string CtrlP = "\x10";
inline const std::string CtrlZ = "\x1A";
inline const std::string CtrlT = "\x14";
inline const std::string CtrlE = "\x05";
}  // namespace Key

constexpr int kScanAlt = 56;
constexpr int kScanF4 = 62;
constexpr int kScanLeftShift = 42;
constexpr int kScanRightShift = 54;

struct MouseState {
    int x = -1;
    int y = -1;
    int buttons = -1;  // bit 0 left, bit 1 right, bit 2 middle; -1 outside the window
};

class TextScreen {
  public:
    TextScreen();
    ~TextScreen();  // resets the console's colours when one is attached
    TextScreen(const TextScreen&) = delete;
    TextScreen& operator=(const TextScreen&) = delete;

    // ---- Program side (the program thread) --------------------------------
    void moveCursor(int row, int column);  // 0 keeps that coordinate
    int cursorRow() const;
    int cursorColumn() const;
    void setColors(Color foreground, Color background);
    void setForeground(Color foreground);
    void setBackground(Color background);
    void write(std::string_view text);
    void writeLine(std::string_view text);
    void clearScreen();
    unsigned char charAt(int row, int column) const;    // 0 outside the grid
    std::string pollKey();                              // "" when nothing is queued
    void discardQueuedKey(const std::string& keyCode);  // drops every queued copy
    std::size_t queuedKeyCount() const;
    // Drops the first copy of `keyCode` queued behind the first `skip` keys;
    // true when there was one.
    bool takeQueuedKeyAfter(std::size_t skip, const std::string& keyCode);
    bool isKeyDown(int scanCode) const;
    bool isShiftDown() const;
    MouseState pollMouse() const;
    void pause(int milliseconds);
    void drawLine(float x1, float y1, float x2, float y2, Color color);
    std::string readClipboard();  // the clipboard's text in the 8-bit set, "" when none

    // ---- Backend side (any thread) -----------------------------------------
    void queueKey(const std::string& keyCode);
    void setKeyDown(int scanCode, bool down);
    void setShiftDown(bool down);
    void setMouse(int x, int y, int buttons);
    void setClipboardReader(std::function<std::string()> reader);
    // Copies the pixel buffer when it changed since `seenGeneration`; returns
    // the current generation.
    uint64_t copyPixelsIfChanged(uint64_t seenGeneration, std::vector<Color>& out) const;
    // Called (under the screen's lock, so it must only post a wake-up) on the
    // first pixel change after each copyPixelsIfChanged.
    void setChangeNotifier(std::function<void()> notifier);
    // A second start asks for the window in front. The window's handler
    // must only post a wake-up; false when no window is there to ask.
    void setFrontRequestHandler(std::function<void()> handler);
    bool requestFront();

    // Command-line mode: writes, colours, cursor moves and clears are echoed
    // to this stream as VT sequences (nullptr: none). PlainText, for output
    // that is not a terminal: each write that is not all blanks on a line
    // of its own, and no escape sequences at all.
    enum class ConsoleKind { Terminal, PlainText };
    void attachConsole(std::ostream* console, ConsoleKind kind = ConsoleKind::Terminal);

    // ---- Read-back for tests -------------------------------------------------
    Color pixelAt(int x, int y) const;
    Color foregroundAt(int row, int column) const;
    Color backgroundAt(int row, int column) const;
    bool wrapPending() const;

  private:
    struct Cell {
        unsigned char ch = ' ';
        Color foreground = 0;
        Color background = 0;
    };

    void putByte(unsigned char ch);
    void paintCell(int row, int column);
    void scrollUp(int lines);
    void newLine();
    void markChanged();
    void echo(const std::string& sequence);
    void echoText(const std::string& text);
    void echoCursor();

    mutable std::mutex mutex_;
    std::condition_variable keyArrived_;
    std::vector<Cell> cells_;
    std::vector<Color> pixels_;
    uint64_t generation_ = 1;
    std::function<void()> changeNotifier_;
    mutable bool changeNotified_ = false;
    int row_ = 1;
    int column_ = 1;
    bool wrapPending_ = false;
    Color foreground_ = 0xFFFFFF;
    Color background_ = 0x000000;
    std::deque<std::string> keys_;
    bool keyDown_[128] = {};
    bool shiftDown_ = false;
    MouseState mouse_;
    std::function<std::string()> clipboardReader_;
    std::function<void()> frontRequestHandler_;
    std::ostream* console_ = nullptr;
    ConsoleKind consoleKind_ = ConsoleKind::Terminal;
};
