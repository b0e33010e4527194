#include "transfer/transfer_watch.h"

#include <gtest/gtest.h>

#include <vector>

using std::chrono::milliseconds;

namespace {

// A 30 s span at 1 KB/s, as the program has it: 30720 bytes per span.
TEST(TransferWatchTest, ASpanOfWaitingThatBringsTooLittleStopsTheRun)
{
    struct Step {
        std::size_t bytes;
        long waitedMs;
        bool goesOn;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a fast transfer", {{65536, 200, true}, {65536, 200, true}}},
        {"silence short of a span", {{0, 29900, true}, {40000, 50, true}}},
        {"a span of silence", {{0, 15000, true}, {0, 15000, false}}},
        {"a trickle", {{2, 10000, true}, {2, 10000, true}, {2, 10000, false}}},
        // A good span starts the count again: the next one is judged alone.
        {"a good span, then a slow one",
         {{40000, 30000, true}, {100, 29000, true}, {100, 1000, false}}},
        {"just enough", {{30720, 30000, true}, {0, 100, true}}},
        {"stopped stays stopped", {{0, 30000, false}, {65536, 10, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferWatch watch({}, 30, 1024);
        for (const Step& step : c.steps)
            EXPECT_EQ(watch.moved(step.bytes, milliseconds(step.waitedMs)), step.goesOn);
        EXPECT_FALSE(watch.wasCancelled());
    }
}

// The cancel check is asked at every report; while cancelling is off (the
// page itself being written) it is not, and a cancel seen before does not
// stop that writing.
TEST(TransferWatchTest, CancelStopsTheRunExceptWhileThePageIsWritten)
{
    bool escape = false;
    int asked = 0;
    TransferWatch watch(
        [&] {
            ++asked;
            return escape;
        },
        30, 1024);
    EXPECT_TRUE(watch.moved(100, milliseconds(10)));
    escape = true;
    watch.allowCancel(false);
    EXPECT_TRUE(watch.moved(100, milliseconds(10)));
    EXPECT_EQ(asked, 1);
    watch.allowCancel(true);
    EXPECT_FALSE(watch.moved(100, milliseconds(10)));
    EXPECT_TRUE(watch.wasCancelled());
    EXPECT_FALSE(watch.moved(0, milliseconds(10)));
    // The writing after a cancel that came first runs to its end.
    watch.allowCancel(false);
    EXPECT_TRUE(watch.moved(100, milliseconds(10)));
    EXPECT_FALSE(watch.wasTooSlow());
}

}  // namespace
