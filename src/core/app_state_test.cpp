/*
 * Gives the five entries five different letters, so two swapped cases in profileEntry show up as a
 * mismatch.
 */
#include "core/app_state.h"

#include <gtest/gtest.h>

TEST(AppState, ProfileEntriesFollowTheFormRows)
{
    AppState st;
    st.server = "s";
    st.userName = "u";
    st.password = "p";
    st.pageFile = "f";
    st.fieldId = "a";
    EXPECT_EQ(st.profileEntry(1), "s");
    EXPECT_EQ(st.profileEntry(2), "u");
    EXPECT_EQ(st.profileEntry(3), "p");
    EXPECT_EQ(st.profileEntry(4), "f");
    EXPECT_EQ(st.profileEntry(5), "a");
}
