// For unit tests of procedures that draw: a fresh state on a headless screen
// (no window), with a temporary folder of its own as the work folder, and
// what the message area shows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "screen/text_screen.h"
#include "test_support/test_folder.h"

inline std::string messageArea(const TextScreen& screen)
{
    std::string text;
    for (int column = kMessageColumn; column < kMessageColumn + kMessageWidth; ++column)
        text += static_cast<char>(screen.charAt(kMessageRow, column));
    return text;
}

// Members in this order: the folder outlives the state that points into it.
struct HeadlessState {
    HeadlessState()
    {
        st.tempFolder = temp.path();
        st.screen = &screen;
    }
    std::string message() const { return messageArea(screen); }

    TestFolder temp;
    TextScreen screen;
    AppState st;
};

// The same as a googletest fixture.
class HeadlessScreenTest : public ::testing::Test, public HeadlessState {};
