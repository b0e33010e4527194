// The whole-page cycle on a page of 100 MB: the memory it takes follows
// the longest line, not the page. Measured in a child process whose peak
// memory is reset first, so the test binary's own use does not count.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "cycle/cycle_run.h"
#include "cycle/whole_page_cycle.h"
#include "test_support/cycle_environments.h"
#include "test_support/recorded_progress.h"
#include "test_support/test_folder.h"

namespace {

// VmHWM or VmRSS of this process in kB; -1 when it cannot be read.
long memoryLine(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0)
            return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

bool resetPeakMemory()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return done;
}

}  // namespace

TEST(WholePageMemory, APageOf100MbIsConvertedLineByLine)
{
    TestFolder temp;
    TestFolder appData;
    {
        std::ofstream page(temp / "bron.html", std::ios::binary);
        page << "<html>\n<wexel>\nNieuw veld\n</wexel>\n";
        std::string line;
        for (int i = 0; i < 1'900'000; ++i) {
            line = "<p>regel " + std::to_string(i) + " van een grote pagina, met wat tekst</p>\n";
            page << line;
        }
        page << "</html>\n";
    }
    ASSERT_GT(std::filesystem::file_size(temp / "bron.html"), 100u << 20);

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The fetch brings the page without a server; nothing to edit
        // ("touch" saves it as it was) and no server to take the page: the
        // page is converted, the upload fails and the page is kept.
        FakeTransfer transfer;
        transfer.answer = [&](const FtpRequest& request) {
            FtpResult result;
            if (request.verb == FtpVerb::Get) {
                std::filesystem::rename(temp / "bron.html", request.localFile);
                result.outcome = FtpOutcome::Done;
            }
            return result;
        };
        ChosenEditor editor({.command = "touch", .windowMode = false});
        CycleEnvironment environment{.tempFolder = temp.path(),
                                     .appDataFolder = appData.path(),
                                     .transfer = transfer,
                                     .editor = editor};
        RecordedProgress progress;
        CycleRun run({"127.0.0.1:1", "", "", "pagina.html", "", ""}, environment, progress);
        long grown = -1;
        if (resetPeakMemory()) {
            const long before = memoryLine("VmRSS");
            wholePageCycle(run);
            grown = (memoryLine("VmHWM") - before) / 1024;
        }
        const std::string text = std::to_string(grown);
        (void)!::write(report[1], text.data(), text.size());
        _exit(0);
    }
    ::close(report[1]);
    char buffer[32] = {};
    const ssize_t got = ::read(report[0], buffer, sizeof buffer - 1);
    ::close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GT(got, 0);
    const long grownMb = std::stol(buffer);
    if (grownMb < 0)
        GTEST_SKIP() << "the peak memory of a process cannot be reset here";
    EXPECT_LT(grownMb, 32) << "the cycle grew by " << grownMb << " MB for a page of 100 MB";

    // The tags became field A, every other line is as it was.
    std::ifstream converted(temp / "pagina.html", std::ios::binary);
    std::string first;
    for (std::string line; std::getline(converted, line) && first.size() < 200;)
        first += line + "\n";
    const std::string expected =
        "<html>\n<!-- 8746575538A1 -->\nNieuw veld\n<!-- 8746575538A2 -->\n<p>regel 0 van ";
    EXPECT_EQ(first.substr(0, expected.size()), expected);
}
