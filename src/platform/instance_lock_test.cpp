/*
 * Checks that a lock keeps out a second holder until it is released, and that a folder that does
 * not exist gives Failed.
 */
#include "platform/instance_lock.h"

#include "test_support/test_folder.h"

#include <gtest/gtest.h>

TEST(InstanceLock, SecondHolderIsRefusedUntilReleased)
{
    TestFolder dir;
    InstanceLock first;
    InstanceLock second;
    EXPECT_EQ(first.acquire(dir.path()), InstanceLock::Result::Acquired);
    // On POSIX an flock belongs to the open file, so two objects in one process conflict too.
    EXPECT_EQ(second.acquire(dir.path()), InstanceLock::Result::HeldElsewhere);
    first.release();
    EXPECT_EQ(second.acquire(dir.path()), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, MissingFolderFails)
{
    TestFolder dir;
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(dir / "missing"), InstanceLock::Result::Failed);
}
