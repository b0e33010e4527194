/*
 * Checks the screen without a window or console: each test builds its own TextScreen, drives it
 * through the public calls and reads cells, pixels, cursor, keys or echoed text back. The cursor
 * tests centre on the bottom-right cell, where a scroll is put off until one more byte arrives.
 * Later tests cover line drawing, the generation and notifier pair that tells a window when to
 * copy, the input state, and the exact escape sequences. Expected positions follow from 72 x 22
 * cells of 8 x 16 pixels.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

namespace {

std::string bytes(int count, char ch)
{
    // Parentheses choose the constructor that takes a count and a character.
    return std::string(count, ch);
}

}  // namespace

TEST(TextScreen, OpensBlackWithTheCursorHome)
{
    TextScreen screen;
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.pixelAt(0, 0), 0x000000u);
    // The last pixel of the buffer, at 576 - 1 and 352 - 1.
    EXPECT_EQ(screen.pixelAt(575, 351), 0x000000u);
    EXPECT_EQ(screen.charAt(1, 1), ' ');
}

TEST(TextScreen, CharAtOutsideTheGridIsZero)
{
    TextScreen screen;
    screen.write("x");
    struct Case {
        // Row 23 and column 73 are the first values past the grid, and 0 is just before it because
        // counting starts at 1. A blank cell would give a space, not 0.
        int row, column;
    } cases[] = {{0, 1}, {1, 0}, {23, 1}, {1, 73}, {-5, -5}, {100, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(screen.charAt(c.row, c.column), 0) << c.row << "," << c.column;
    EXPECT_EQ(screen.charAt(1, 1), 'x');
}

TEST(TextScreen, FullBottomRowDoesNotScrollAndParksTheCursor)
{
    TextScreen screen;
    screen.moveCursor(21, 1);
    screen.write("above");
    screen.moveCursor(22, 1);
    // Exactly one row: the 72nd byte fills the last cell and the cursor stays there instead of
    // going to row 23.
    screen.write(bytes(72, 'z'));
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 72);
    EXPECT_TRUE(screen.wrapPending());
    // Had the screen scrolled, this text would be on row 20.
    EXPECT_EQ(screen.charAt(21, 1), 'a');
    EXPECT_EQ(screen.charAt(22, 72), 'z');

    // A cursor move cancels the wrap; the next byte lands only where it is put.
    screen.moveCursor(5, 1);
    EXPECT_FALSE(screen.wrapPending());
    screen.write("q");
    EXPECT_EQ(screen.charAt(5, 1), 'q');
    EXPECT_EQ(screen.charAt(21, 1), 'a');
    // The z row is still in place, so the cancelled wrap did not scroll later either.
    EXPECT_EQ(screen.charAt(22, 1), 'z');
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(TextScreen, FullScreenOfRowsWithoutLineEndsDoesNotScroll)
{
    TextScreen screen;
    // The 22 writes give rows A to V. Rows 1 to 21 wrap straight to the next row; only the last
    // one parks the cursor.
    for (int row = 1; row <= kScreenRows; ++row)
        screen.write(bytes(kScreenColumns, static_cast<char>('A' + row - 1)));
    for (int row = 1; row <= kScreenRows; ++row)
        EXPECT_EQ(screen.charAt(row, 1), 'A' + row - 1) << row;
    EXPECT_TRUE(screen.wrapPending());
}

TEST(TextScreen, OneMoreByteAfterTheBottomRightCellScrolls)
{
    TextScreen screen;
    screen.moveCursor(21, 1);
    screen.write("above");
    screen.moveCursor(22, 1);
    screen.write(bytes(72, 'z'));
    // The parked cursor stands for row 23, column 1, so this byte first scrolls by one row: z goes
    // to 21, "above" to 20, and the new row 22 holds just the mark.
    screen.write("!");
    EXPECT_EQ(screen.charAt(22, 1), '!');
    EXPECT_EQ(screen.charAt(22, 2), ' ');
    EXPECT_EQ(screen.charAt(21, 1), 'z');
    EXPECT_EQ(screen.charAt(20, 1), 'a');
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 2);
    EXPECT_FALSE(screen.wrapPending());
}

TEST(TextScreen, ClearScreenCancelsTheWrap)
{
    TextScreen screen;
    screen.moveCursor(22, 1);
    screen.write(bytes(72, 'z'));
    screen.clearScreen();
    EXPECT_FALSE(screen.wrapPending());
    // With the wrap still pending, this byte would scroll and land on row 22 instead of at the
    // top.
    screen.write("k");
    EXPECT_EQ(screen.charAt(1, 1), 'k');
    EXPECT_EQ(screen.charAt(22, 1), ' ');
}

TEST(TextScreen, WritePositions)
{
    struct Case {
        const char* name;
        int row, column;
        int length;
        int endRow, endColumn;
    } cases[] = {
        {"fills the row end and goes on below", 11, 69, 4, 12, 1},
        {"inside a row", 3, 10, 5, 3, 15},
        {"across a row end", 3, 70, 5, 4, 3},
        {"empty text", 7, 7, 0, 7, 7},
        {"row 22 last cell", 22, 72, 1, 22, 72},
    };
    for (const Case& c : cases) {
        TextScreen screen;
        screen.moveCursor(c.row, c.column);
        screen.write(bytes(c.length, '#'));
        EXPECT_EQ(screen.cursorRow(), c.endRow) << c.name;
        EXPECT_EQ(screen.cursorColumn(), c.endColumn) << c.name;
    }
}

TEST(TextScreen, FourBytesFromRow11Column69ContinueOnTheNextRow)
{
    TextScreen screen;
    screen.moveCursor(11, 69);
    screen.write("abcd");
    // A separate write shows that the wrapped position carries over between calls.
    screen.write("e");
    EXPECT_EQ(screen.charAt(11, 69), 'a');
    EXPECT_EQ(screen.charAt(11, 72), 'd');
    EXPECT_EQ(screen.charAt(12, 1), 'e');
}

TEST(TextScreen, LongTextFromTheBottomRowScrollsAsItGoes)
{
    TextScreen screen;
    screen.moveCursor(22, 1);
    // 145 bytes cause two scrolls, one before the first b and one before the c, so the a row rises
    // from 22 to 20 and the b row to 21.
    screen.write(bytes(72, 'a') + bytes(72, 'b') + "c");
    EXPECT_EQ(screen.charAt(20, 1), 'a');
    EXPECT_EQ(screen.charAt(21, 1), 'b');
    EXPECT_EQ(screen.charAt(22, 1), 'c');
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(TextScreen, WriteLineGoesToTheNextRowAndScrollsAtTheBottom)
{
    TextScreen screen;
    screen.writeLine("one");
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);

    screen.moveCursor(22, 1);
    // The text stops at column 5, so no wrap is pending and the line end scrolls by exactly one
    // row.
    screen.writeLine("last");
    EXPECT_EQ(screen.charAt(21, 1), 'l');
    EXPECT_EQ(screen.charAt(22, 1), ' ');
    EXPECT_EQ(screen.charAt(1, 1), ' ');  // "one" scrolled away
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TextScreen, ScrolledInRowTakesTheCurrentBackground)
{
    TextScreen screen;
    screen.moveCursor(22, 1);
    screen.setColors(0xFFFFFF, 0x123456);
    screen.writeLine("x");
    EXPECT_EQ(screen.backgroundAt(22, 1), 0x123456u);
    EXPECT_EQ(screen.pixelAt(0, 351), 0x123456u);
    EXPECT_EQ(screen.pixelAt(575, 336), 0x123456u);
}

TEST(TextScreen, ColourSetters)
{
    TextScreen screen;
    screen.setColors(0x111111, 0x222222);
    // Replaces the foreground alone; the background from setColors must still apply to the next
    // byte.
    screen.setForeground(0x333333);
    screen.write("a");
    EXPECT_EQ(screen.foregroundAt(1, 1), 0x333333u);
    EXPECT_EQ(screen.backgroundAt(1, 1), 0x222222u);
    screen.setBackground(0x444444);
    screen.write("b");
    EXPECT_EQ(screen.foregroundAt(1, 2), 0x333333u);
    EXPECT_EQ(screen.backgroundAt(1, 2), 0x444444u);
    // Nothing already written changes colour.
    EXPECT_EQ(screen.backgroundAt(1, 1), 0x222222u);
}

TEST(TextScreen, MoveCursorZeroKeepsThatCoordinate)
{
    TextScreen screen;
    screen.moveCursor(5, 9);
    screen.moveCursor(0, 3);
    // The row comes from the earlier move, because 0 means no change.
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 3);
    screen.moveCursor(8, 0);
    EXPECT_EQ(screen.cursorRow(), 8);
    EXPECT_EQ(screen.cursorColumn(), 3);
}

TEST(TextScreen, GlyphCellPixels)
{
    TextScreen screen;
    screen.setColors(0xFF0000, 0x0000FF);
    screen.moveCursor(2, 3);  // pixels x 16..23, y 16..31
    // Three cells side by side, starting at x = 16, 24 and 32. The full block shows whether a
    // glyph reaches all edges of its cell.
    screen.write("A\xDB ");
    struct Case {
        int x, y;
        Color expected;
    } cases[] = {
        {16, 16, 0x0000FF},          // blank top row of "A"
        {16 + 3, 16 + 2, 0xFF0000},  // apex of "A"
        {16 + 6, 16 + 7, 0xFF0000},  // crossbar
        {16 + 7, 16 + 7, 0x0000FF},  // right of the crossbar
        {24, 16, 0xFF0000},          // full block, first pixel
        {31, 31, 0xFF0000},          // full block, last pixel
        {32, 20, 0x0000FF},          // blank
        {15, 20, 0x000000},          // left of the cell: untouched
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen.pixelAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(TextScreen, DrawLinePixelsAndCellStore)
{
    TextScreen screen;
    screen.write("H");
    screen.drawLine(0, 5, 20, 5, 0x00FF00);
    // Runs upwards, from y = 40 to 30, to cover a negative step; the checks at 29 and 41 show that
    // it stops at its end points.
    screen.drawLine(3, 40, 3, 30, 0xABCDEF);
    screen.drawLine(10, 60, 13, 63, 0x0F0F0F);
    struct Case {
        int x, y;
        Color expected;
    } cases[] = {
        {0, 5, 0x00FF00},   {20, 5, 0x00FF00},  {21, 5, 0x000000},  {7, 5, 0x00FF00},
        {3, 30, 0xABCDEF},  {3, 40, 0xABCDEF},  {3, 41, 0x000000},  {3, 29, 0x000000},
        {10, 60, 0x0F0F0F}, {11, 61, 0x0F0F0F}, {13, 63, 0x0F0F0F}, {11, 60, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen.pixelAt(c.x, c.y), c.expected) << c.x << "," << c.y;
    // The line does not touch the cell store.
    EXPECT_EQ(screen.charAt(1, 1), 'H');
    EXPECT_EQ(screen.charAt(1, 2), ' ');

    // A later write paints over the line inside its cell; clearScreen removes it.
    screen.moveCursor(1, 2);
    // Column 2 covers x = 8 to 15. The blank erases the line there, while x = 16 belongs to column
    // 3 and keeps it.
    screen.write(" ");
    EXPECT_EQ(screen.pixelAt(8, 5), 0x000000u);
    EXPECT_EQ(screen.pixelAt(16, 5), 0x00FF00u);
    // A background other than the opening black proves that the clear painted these pixels.
    screen.setBackground(0x101010);
    screen.clearScreen();
    EXPECT_EQ(screen.pixelAt(16, 5), 0x101010u);
    EXPECT_EQ(screen.pixelAt(3, 35), 0x101010u);
}

TEST(TextScreen, DrawLineClipsToTheWindow)
{
    TextScreen screen;
    // Both ends lie outside, at x = -10 and x = 600, yet the whole visible row between them must
    // be drawn.
    screen.drawLine(-10, 0, 600, 0, 0xFFFFFF);
    screen.drawLine(575, 351, 700, 400, 0xFFFFFF);
    EXPECT_EQ(screen.pixelAt(0, 0), 0xFFFFFFu);
    EXPECT_EQ(screen.pixelAt(575, 0), 0xFFFFFFu);
    EXPECT_EQ(screen.pixelAt(575, 351), 0xFFFFFFu);
}

TEST(TextScreen, GenerationChangesOnlyWithThePixels)
{
    TextScreen screen;
    std::vector<Color> copy;
    // No generation is 0, so this first call copies the full buffer.
    const uint64_t first = screen.copyPixelsIfChanged(0, copy);
    ASSERT_EQ(copy.size(), static_cast<size_t>(kScreenWidth * kScreenHeight));
    // Emptied so that the next call shows whether it copied: the vector must stay empty when the
    // generation is unchanged.
    copy.clear();
    EXPECT_EQ(screen.copyPixelsIfChanged(first, copy), first);
    EXPECT_TRUE(copy.empty());
    // Neither a cursor move nor a colour change touches a pixel, so the generation must hold.
    screen.moveCursor(3, 3);
    screen.setColors(1, 2);
    EXPECT_EQ(screen.copyPixelsIfChanged(first, copy), first);
    screen.write("x");
    EXPECT_NE(screen.copyPixelsIfChanged(first, copy), first);
    // The top-left pixel of row 3, column 3 is x = 16, y = 32, index 32 * 576 + 16 = 18448. The
    // glyph leaves it unset, so it shows background 2.
    EXPECT_EQ(copy[(2 * 16) * kScreenWidth + 2 * 8], 2u);
}

TEST(TextScreen, KeyQueueIsFirstInFirstOut)
{
    TextScreen screen;
    EXPECT_EQ(screen.pollKey(), "");
    screen.queueKey("a");
    screen.queueKey(Key::Close);
    screen.queueKey(Key::Enter);
    EXPECT_EQ(screen.pollKey(), "a");
    const std::string close = screen.pollKey();
    // A special key stays one queue entry of two bytes, 255 and its code, and is never split.
    ASSERT_EQ(close.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(close[0]), 255);
    EXPECT_EQ(close[1], 'k');
    EXPECT_EQ(screen.pollKey(), "\r");
    EXPECT_EQ(screen.pollKey(), "");
}

TEST(TextScreen, HeldKeysAndShift)
{
    TextScreen screen;
    screen.setKeyDown(kScanAlt, true);
    screen.setKeyDown(kScanF4, true);
    // Beyond the 128 tracked codes: it must be ignored rather than stored, and reading it gives
    // false.
    screen.setKeyDown(200, true);
    EXPECT_TRUE(screen.isKeyDown(56));
    EXPECT_TRUE(screen.isKeyDown(62));
    EXPECT_FALSE(screen.isKeyDown(57));
    EXPECT_FALSE(screen.isKeyDown(-1));
    EXPECT_FALSE(screen.isKeyDown(128));
    EXPECT_FALSE(screen.isKeyDown(200));
    screen.setKeyDown(kScanF4, false);
    EXPECT_FALSE(screen.isKeyDown(62));

    EXPECT_FALSE(screen.isShiftDown());
    screen.setShiftDown(true);
    EXPECT_TRUE(screen.isShiftDown());
    // With the flag off again, the held right shift key alone must count as shift.
    screen.setShiftDown(false);
    screen.setKeyDown(kScanRightShift, true);
    EXPECT_TRUE(screen.isShiftDown());
}

TEST(TextScreen, MouseState)
{
    TextScreen screen;
    MouseState outside = screen.pollMouse();
    EXPECT_EQ(outside.x, -1);
    EXPECT_EQ(outside.y, -1);
    EXPECT_EQ(outside.buttons, -1);
    // The value 3 has bits 0 and 1 set, so left and right are held together.
    screen.setMouse(100, 50, 3);
    MouseState both = screen.pollMouse();
    EXPECT_EQ(both.x, 100);
    EXPECT_EQ(both.y, 50);
    EXPECT_EQ(both.buttons, 3);
}

TEST(TextScreen, LongPauseEndsWhenAKeyArrivesAndKeepsIt)
{
    TextScreen screen;
    std::atomic<bool> pausing{false};
    std::thread typist([&] {
        // The key may arrive just before the pause starts or while it waits. Both orders pass,
        // because the pause tests the queue before it sleeps.
        while (!pausing)
            std::this_thread::yield();
        screen.queueKey("x");
    });
    pausing = true;
    // Without the key this would wait for a minute.
    screen.pause(60000);
    typist.join();
    // The pause must end without taking the key from the queue.
    EXPECT_EQ(screen.pollKey(), "x");
}

TEST(TextScreen, PauseWithAWaitingKeyReturnsAndShortPausesWait)
{
    TextScreen screen;
    // Zero and negative lengths return at once, and 3 ms is below the threshold of 100, so it is a
    // plain sleep.
    screen.pause(0);
    screen.pause(-5);
    screen.pause(3);
    screen.queueKey("y");
    // A key is already waiting, so this returns immediately; a failure would show as a minute's
    // delay.
    screen.pause(60000);
    EXPECT_EQ(screen.pollKey(), "y");
}

TEST(TextScreen, ClipboardComesFromTheInstalledReader)
{
    TextScreen screen;
    // Without a reader the answer is an empty string, not an error.
    EXPECT_EQ(screen.readClipboard(), "");
    screen.setClipboardReader([] { return std::string("plak"); });
    EXPECT_EQ(screen.readClipboard(), "plak");
}

TEST(TextScreen, ConsoleEchoOfASmallWrite)
{
    // Declared outside the block so that it outlives the screen, whose destructor writes the final
    // colour reset.
    std::ostringstream console;
    {
        TextScreen screen;
        screen.attachConsole(&console);
        screen.setColors(0x007B83, 0xECEDA0);
        screen.moveCursor(11, 25);
        // Byte 0x82 must come out as a UTF-8 e with an acute accent, and byte 0x01 as a smiling
        // face rather than a control code.
        screen.write("caf\x82 \x01");
        // The empty text echoes nothing, so the line end is all that appears; the cursor goes from
        // row 11 to 12.
        screen.writeLine("");
        screen.setForeground(0x010203);
        screen.setBackground(0xFFFFFF);
        // The 0 keeps row 12, and the echoed sequence must carry that actual row, not the 0.
        screen.moveCursor(0, 4);
        screen.clearScreen();
    }
    // Colours are decimal here: 0x007B83 becomes 0, 123, 131.
    EXPECT_EQ(console.str(), "\x1B[38;2;0;123;131m\x1B[48;2;236;237;160m"
                             "\x1B[11;25H"
                             "caf\xC3\xA9 \xE2\x98\xBA"
                             "\n"
                             "\x1B[38;2;1;2;3m"
                             "\x1B[48;2;255;255;255m"
                             "\x1B[12;4H"
                             "\x1B[2J\x1B[H"
                             "\x1B[0m");
}

TEST(TextScreen, NoConsoleNoEcho)
{
    std::ostringstream console;
    TextScreen screen;
    screen.attachConsole(&console);
    // Detaching writes the reset once; after that the write must leave the stream alone.
    screen.attachConsole(nullptr);
    screen.write("quiet");
    EXPECT_EQ(console.str(), "\x1B[0m");
}

TEST(TextScreen, ChangeNotifierFiresOncePerCopy)
{
    TextScreen screen;
    int wakeUps = 0;
    screen.setChangeNotifier([&] { ++wakeUps; });
    // Three painted cells and a line make four or more changes but a single wake-up, since nothing
    // has copied the pixels in between.
    screen.write("abc");
    screen.drawLine(0, 0, 5, 5, 1);
    EXPECT_EQ(wakeUps, 1);
    std::vector<Color> copy;
    // Copying arms the notifier again, so the clear below can bring the count to 2.
    screen.copyPixelsIfChanged(0, copy);
    screen.moveCursor(4, 4);  // no pixel change
    EXPECT_EQ(wakeUps, 1);
    screen.clearScreen();
    EXPECT_EQ(wakeUps, 2);
}
