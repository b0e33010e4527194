/*
 * Keeps two stores in step, a grid of character cells and the pixels painted from them, and lets a
 * program thread draw while a window thread copies the picture out and feeds input in. Text goes
 * byte by byte from write through putByte to paintCell, and pixel changes end in markChanged,
 * which raises the generation and wakes the window once per copy. One non-recursive mutex guards
 * the shared state: the private cell helpers expect it to be held, while the console echo runs
 * after it is released. The cursor is 1-based, and row 23 occurs only briefly inside a write or
 * line end before a scroll or parking brings it back.
 */
#include "screen/text_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "screen/console_output.h"
#include "platform/cp437.h"
#include "screen/glyphs.h"

namespace {

constexpr int kPauseSliceThreshold = 100;  // shorter pauses never end early

// Float pixel coordinates to whole numbers, kept in a range where the line
// walk stays short and the conversion is defined.
int toPixel(float value)
{
    // The limit is 4 * 576 = 2304 pixels either way, so a line has at most a few thousand steps.
    // Clamping does not remove NaN, so drawLine rejects non-finite values first.
    const float limited = std::clamp(value, -4.0f * kScreenWidth, 4.0f * kScreenWidth);
    return static_cast<int>(std::lround(limited));
}

}  // namespace

TextScreen::TextScreen()
    : cells_(kScreenRows * kScreenColumns), pixels_(kScreenWidth * kScreenHeight, 0x000000)
{}

TextScreen::~TextScreen()
{
    // Detaching writes the colour reset to a terminal, so the stream must outlive the screen.
    attachConsole(nullptr);
}

// ---- Cursor and colours ----------------------------------------------------

void TextScreen::moveCursor(int row, int column)
{
    {
        // The lock must end before echoCursor, which takes the same mutex again through cursorRow
        // and cursorColumn and would otherwise deadlock.
        std::lock_guard lock(mutex_);
        // Out-of-range values go to the nearest edge: row 99 becomes 22 and row -3 becomes 1.
        if (row != 0)
            row_ = std::clamp(row, 1, kScreenRows);
        if (column != 0)
            column_ = std::clamp(column, 1, kScreenColumns);
        // Cancelled even by moveCursor(0, 0): the cursor then really is on the last cell and the
        // next byte overwrites it.
        wrapPending_ = false;
    }
    echoCursor();
}

int TextScreen::cursorRow() const
{
    std::lock_guard lock(mutex_);
    return row_;
}

int TextScreen::cursorColumn() const
{
    std::lock_guard lock(mutex_);
    return column_;
}

void TextScreen::setColors(Color foreground, Color background)
{
    {
        // Colours apply to later writes, scrolls and clears; no pixel changes here, so the
        // generation stays as it is.
        std::lock_guard lock(mutex_);
        foreground_ = foreground;
        background_ = background;
    }
    echo(vtForeground(foreground) + vtBackground(background));
}

void TextScreen::setForeground(Color foreground)
{
    {
        std::lock_guard lock(mutex_);
        foreground_ = foreground;
    }
    echo(vtForeground(foreground));
}

void TextScreen::setBackground(Color background)
{
    {
        std::lock_guard lock(mutex_);
        background_ = background;
    }
    echo(vtBackground(background));
}

// ---- Writing -----------------------------------------------------------------

void TextScreen::write(std::string_view text)
{
    // An empty write must leave a parked cursor parked, so it returns before the wrap is resolved.
    if (text.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        // The previous write filled the bottom-right cell. Moving to row 23, column 1 makes the
        // loop below do the postponed scroll before it stores the first byte.
        if (wrapPending_) {
            wrapPending_ = false;
            row_ = kScreenRows + 1;
            column_ = 1;
        }
        // No byte is treated as a control code: a line feed in the text is stored and painted as a
        // glyph like the rest.
        for (char c : text) {
            if (row_ > kScreenRows)
                scrollUp(row_ - kScreenRows);
            putByte(static_cast<unsigned char>(c));
        }
        if (row_ == kScreenRows + 1 && column_ == 1) {
            // Ended in the bottom-right cell: a full screen must not scroll.
            row_ = kScreenRows;
            column_ = kScreenColumns;
            wrapPending_ = true;
        } else if (row_ > kScreenRows) {
            scrollUp(row_ - kScreenRows);
        }
    }
    // The grid keeps the 8-bit codes, while the console gets UTF-8.
    echoText(cp437ToUtf8(std::string(text)));
}

void TextScreen::writeLine(std::string_view text)
{
    write(text);
    {
        std::lock_guard lock(mutex_);
        newLine();
    }
    echo("\n");
}

// The caller holds the lock. From a parked cursor the row goes from 23 to 24, so two rows scroll:
// a full-width writeLine on row 22 ends up on row 20 with a blank row 21 below it.
void TextScreen::newLine()
{
    if (wrapPending_) {
        // The parked cursor stands for column 1 of the row below.
        wrapPending_ = false;
        row_ = kScreenRows + 1;
    }
    ++row_;
    column_ = 1;
    if (row_ > kScreenRows)
        scrollUp(row_ - kScreenRows);
}

// Needs the lock and a row within 1 to 22, since the cell index is not checked. It may leave the
// cursor on row 23, which the caller must resolve.
void TextScreen::putByte(unsigned char ch)
{
    Cell& cell = cells_[(row_ - 1) * kScreenColumns + (column_ - 1)];
    cell.ch = ch;
    cell.foreground = foreground_;
    cell.background = background_;
    paintCell(row_, column_);
    if (++column_ > kScreenColumns) {
        column_ = 1;
        ++row_;
    }
}

// Repaints all 8 x 16 pixels from the cell, so anything drawLine left inside that cell is lost.
void TextScreen::paintCell(int row, int column)
{
    const Cell& cell = cells_[(row - 1) * kScreenColumns + (column - 1)];
    const int left = (column - 1) * kCellWidth;
    const int top = (row - 1) * kCellHeight;
    for (int y = 0; y < kCellHeight; ++y) {
        // One byte holds one glyph row, and its highest bit is the leftmost pixel.
        const unsigned char bits = kGlyphs[cell.ch][y];
        Color* line = &pixels_[(top + y) * kScreenWidth + left];
        for (int x = 0; x < kCellWidth; ++x)
            line[x] = (bits & (0x80 >> x)) ? cell.foreground : cell.background;
    }
    markChanged();
}

// The caller holds the lock. Pixels are moved rather than repainted from the cells, so drawn lines
// scroll along with the text.
void TextScreen::scrollUp(int lines)
{
    lines = std::clamp(lines, 0, kScreenRows);
    if (lines == 0)
        return;
    const int keptRows = kScreenRows - lines;
    // A forward copy works on the overlapping range because the target starts before the source.
    // For one line, 21 * 72 = 1512 cells move up and the last 72 are blanked in the current
    // colours.
    std::copy(cells_.begin() + lines * kScreenColumns, cells_.end(), cells_.begin());
    std::fill(cells_.begin() + keptRows * kScreenColumns, cells_.end(),
              Cell{' ', foreground_, background_});
    const int rowPixels = kCellHeight * kScreenWidth;
    std::copy(pixels_.begin() + lines * rowPixels, pixels_.end(), pixels_.begin());
    std::fill(pixels_.begin() + keptRows * rowPixels, pixels_.end(), background_);
    // The cursor follows its text: row 23 becomes 22 after a one-line scroll.
    row_ -= lines;
    markChanged();
}

void TextScreen::clearScreen()
{
    {
        std::lock_guard lock(mutex_);
        std::fill(pixels_.begin(), pixels_.end(), background_);
        std::fill(cells_.begin(), cells_.end(), Cell{' ', foreground_, background_});
        row_ = 1;
        column_ = 1;
        wrapPending_ = false;
        markChanged();
    }
    echo(vtClearScreen());
}

unsigned char TextScreen::charAt(int row, int column) const
{
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns)
        return 0;
    std::lock_guard lock(mutex_);
    return cells_[(row - 1) * kScreenColumns + (column - 1)].ch;
}

// Integer line walk that includes both end points and changes pixels only, never cells. From (0,0)
// to (2,1), dx = 2, dy = -1 and error starts at 1; the walk sets (0,0), (1,1) and (2,1).
void TextScreen::drawLine(float x1, float y1, float x2, float y2, Color color)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    int x = toPixel(x1), y = toPixel(y1);
    const int xEnd = toPixel(x2), yEnd = toPixel(y2);
    const int dx = std::abs(xEnd - x), dy = -std::abs(yEnd - y);
    const int stepX = x < xEnd ? 1 : -1, stepY = y < yEnd ? 1 : -1;
    int error = dx + dy;

    std::lock_guard lock(mutex_);
    for (;;) {
        // Clipping is done per pixel, so a line that starts outside still appears where it crosses
        // the screen.
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
            pixels_[y * kScreenWidth + x] = color;
        if (x == xEnd && y == yEnd)
            break;
        // Both tests use the value from before either step, which lets a diagonal move change x
        // and y in one round.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
    markChanged();
}

// The caller holds the lock. Each painted cell raises the generation, but the notifier stays quiet
// until copyPixelsIfChanged clears the flag, so a long write causes one wake-up.
void TextScreen::markChanged()
{
    ++generation_;
    if (changeNotifier_ && !changeNotified_) {
        changeNotified_ = true;
        changeNotifier_();
    }
}

// ---- Keys, mouse, pause, clipboard -------------------------------------------

std::string TextScreen::pollKey()
{
    std::lock_guard lock(mutex_);
    if (keys_.empty())
        return "";
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void TextScreen::discardQueuedKey(const std::string& keyCode)
{
    std::lock_guard lock(mutex_);
    std::erase(keys_, keyCode);
}

std::size_t TextScreen::queuedKeyCount() const
{
    std::lock_guard lock(mutex_);
    return keys_.size();
}

bool TextScreen::takeQueuedKeyAfter(std::size_t skip, const std::string& keyCode)
{
    std::lock_guard lock(mutex_);
    // Also keeps the iterator below from being moved past the end. With a, b, Escape, Escape
    // queued and a skip of 2, the first Escape is removed.
    if (skip >= keys_.size())
        return false;
    const auto found =
        std::find(keys_.begin() + static_cast<std::ptrdiff_t>(skip), keys_.end(), keyCode);
    if (found == keys_.end())
        return false;
    keys_.erase(found);
    return true;
}

bool TextScreen::isKeyDown(int scanCode) const
{
    if (scanCode < 0 || scanCode > 127)
        return false;
    std::lock_guard lock(mutex_);
    return keyDown_[scanCode];
}

bool TextScreen::isShiftDown() const
{
    std::lock_guard lock(mutex_);
    // Either source is enough: the separate flag, or one of the two shift scan codes being held.
    return shiftDown_ || keyDown_[kScanLeftShift] || keyDown_[kScanRightShift];
}

MouseState TextScreen::pollMouse() const
{
    std::lock_guard lock(mutex_);
    return mouse_;
}

void TextScreen::pause(int milliseconds)
{
    if (milliseconds < 1)
        return;
    const auto duration = std::chrono::milliseconds(milliseconds);
    if (milliseconds < kPauseSliceThreshold) {
        std::this_thread::sleep_for(duration);
        return;
    }
    // Long pauses end as soon as a key waits; the key stays queued.
    std::unique_lock lock(mutex_);
    // The wait gives up the mutex so that queueKey can get in. The condition is tested before
    // sleeping too, so a key already queued ends the pause at once.
    keyArrived_.wait_for(lock, duration, [this] { return !keys_.empty(); });
}

std::string TextScreen::readClipboard()
{
    std::function<std::string()> reader;
    {
        std::lock_guard lock(mutex_);
        // The copy keeps this reader alive for the call even if another thread replaces it
        // meanwhile.
        reader = clipboardReader_;
    }
    // Called without the lock: the reader may wait for the window thread,
    // which takes the lock to repaint.
    return reader ? reader() : std::string();
}

// ---- Backend side ----------------------------------------------------------------

void TextScreen::queueKey(const std::string& keyCode)
{
    if (keyCode.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        keys_.push_back(keyCode);
    }
    keyArrived_.notify_all();
}

void TextScreen::setKeyDown(int scanCode, bool down)
{
    if (scanCode < 0 || scanCode > 127)
        return;
    std::lock_guard lock(mutex_);
    keyDown_[scanCode] = down;
}

void TextScreen::setShiftDown(bool down)
{
    std::lock_guard lock(mutex_);
    shiftDown_ = down;
}

void TextScreen::setMouse(int x, int y, int buttons)
{
    std::lock_guard lock(mutex_);
    mouse_ = MouseState{x, y, buttons};
}

void TextScreen::setClipboardReader(std::function<std::string()> reader)
{
    std::lock_guard lock(mutex_);
    clipboardReader_ = std::move(reader);
}

void TextScreen::setFrontRequestHandler(std::function<void()> handler)
{
    std::lock_guard lock(mutex_);
    frontRequestHandler_ = std::move(handler);
}

bool TextScreen::requestFront()
{
    std::lock_guard lock(mutex_);
    if (!frontRequestHandler_)
        return false;
    // Runs under the lock, so a handler that called back into the screen would deadlock.
    frontRequestHandler_();
    return true;
}

uint64_t TextScreen::copyPixelsIfChanged(uint64_t seenGeneration, std::vector<Color>& out) const
{
    std::lock_guard lock(mutex_);
    // Cleared under the same lock that covers the copy, so a later change is sure to notify again.
    // It is cleared even when nothing is copied.
    changeNotified_ = false;
    // The generation starts at 1, so a caller that passes 0 gets the full picture the first time.
    if (generation_ != seenGeneration)
        out = pixels_;
    return generation_;
}

void TextScreen::setChangeNotifier(std::function<void()> notifier)
{
    std::lock_guard lock(mutex_);
    changeNotifier_ = std::move(notifier);
    changeNotified_ = false;
}

// ---- Console echo --------------------------------------------------------------------

void TextScreen::attachConsole(std::ostream* console, ConsoleKind kind)
{
    // Attaching the same stream again writes no reset, and neither does leaving a plain-text one.
    if (console_ != nullptr && console_ != console && consoleKind_ == ConsoleKind::Terminal) {
        // Leave the terminal in its own colours for whatever runs next.
        *console_ << vtResetColors();
        console_->flush();
    }
    console_ = console;
    consoleKind_ = kind;
}

void TextScreen::echo(const std::string& sequence)
{
    // Plain text drops everything sent here, including the line end from writeLine; echoText adds
    // its own.
    if (console_ == nullptr || consoleKind_ != ConsoleKind::Terminal)
        return;
    *console_ << sequence;
    console_->flush();
}

void TextScreen::echoText(const std::string& text)
{
    if (console_ == nullptr)
        return;
    if (consoleKind_ == ConsoleKind::Terminal) {
        *console_ << text;
    } else if (text.find_first_not_of(' ') != std::string::npos) {
        // A file or pipe gets what was written, a line at a time; blanking
        // the message area says nothing there.
        *console_ << text << '\n';
    } else {
        return;
    }
    console_->flush();
}

void TextScreen::echoCursor()
{
    if (console_ == nullptr)
        return;
    echo(vtCursorTo(cursorRow(), cursorColumn()));
}

// ---- Read-back -------------------------------------------------------------------------

Color TextScreen::pixelAt(int x, int y) const
{
    // Outside the buffer the answer is 0, which cannot be told from a black pixel.
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight)
        return 0;
    std::lock_guard lock(mutex_);
    return pixels_[y * kScreenWidth + x];
}

Color TextScreen::foregroundAt(int row, int column) const
{
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns)
        return 0;
    std::lock_guard lock(mutex_);
    return cells_[(row - 1) * kScreenColumns + (column - 1)].foreground;
}

Color TextScreen::backgroundAt(int row, int column) const
{
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns)
        return 0;
    std::lock_guard lock(mutex_);
    return cells_[(row - 1) * kScreenColumns + (column - 1)].background;
}

bool TextScreen::wrapPending() const
{
    std::lock_guard lock(mutex_);
    return wrapPending_;
}
