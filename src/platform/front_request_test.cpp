#include "platform/front_request.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "test_support/test_folder.h"

namespace fs = std::filesystem;

TEST(FrontRequest, PokeReachesTheListeningWindow)
{
    TestFolder base;
    // The second folder is deeper than a socket address can name.
    const fs::path deep = base.path() / std::string(120, 'd');
    fs::create_directories(deep);
    for (const fs::path& folder : {base.path(), deep}) {
        std::atomic<int> requests{0};
        FrontRequestListener listener;
        ASSERT_TRUE(listener.start(folder, [&requests] { ++requests; })) << folder;
        // The answer comes after the request was handed on.
        EXPECT_TRUE(bringRunningWindowToFront(folder));
        EXPECT_TRUE(bringRunningWindowToFront(folder));
        EXPECT_EQ(requests, 2);
        listener.stop();
        EXPECT_FALSE(fs::exists(folder / kFrontRequestName));
    }
}

TEST(FrontRequest, StaleSocketOfAKilledCopy)
{
    TestFolder folder;
    EXPECT_FALSE(bringRunningWindowToFront(folder.path()));  // nothing there

    // A killed copy leaves its socket behind, bound but with nobody listening.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder.path() / kFrontRequestName).string();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(stale);
    EXPECT_FALSE(bringRunningWindowToFront(folder.path()));

    // The next copy listens in its place.
    std::atomic<int> requests{0};
    FrontRequestListener listener;
    ASSERT_TRUE(listener.start(folder.path(), [&requests] { ++requests; }));
    EXPECT_TRUE(bringRunningWindowToFront(folder.path()));
    EXPECT_EQ(requests, 1);
}
