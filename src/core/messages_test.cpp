#include "core/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "core/form_layout.h"

TEST(Messages, EachFillsTheMessageAreaExactly)
{
    for (const char* message : kAllMessages)
        EXPECT_EQ(std::string(message).size(), static_cast<std::size_t>(kMessageWidth))
            << '"' << message << '"';
    // The range of fields holds one letter between its two parts.
    EXPECT_EQ(std::string(kMessageFieldsRangeStart).size() + 1 +
                  std::string(kMessageFieldsRangeEnd).size(),
              static_cast<std::size_t>(kMessageWidth));
}
