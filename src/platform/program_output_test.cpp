/*
 * Runs common command-line tools and compares the whole answer, or its absence, then checks that
 * the time limit ends a program that would run on.
 */
#include "platform/program_output.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(ProgramOutput, TheAnswerOfAProgramThatSucceeds)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        // An empty text means success without output; nullopt means there is no answer to use.
        std::optional<std::string> output;
    } cases[] = {
        {"printed text", {"printf", "%s\\n", "true"}, "true\n"},
        {"arguments reach it unchanged", {"printf", "%s|", "a b", "$(x);"}, "a b|$(x);|"},
        {"nothing printed", {"true"}, ""},
        {"failed", {"sh", "-c", "echo true; exit 1"}, std::nullopt},
        {"errors are not output", {"sh", "-c", "echo oops >&2"}, ""},
        {"not found", {"no-such-program-wexel-test"}, std::nullopt},
        {"no arguments", {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programOutput(c.arguments, 5000), c.output) << c.name;
}

TEST(ProgramOutput, AProgramThatHangsIsEndedAtTheLimit)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(programOutput({"sleep", "30"}, 200), std::nullopt);
    // Ten seconds leaves a slow machine ample room above the 200 ms limit, yet is well short of
    // the full sleep of 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}
