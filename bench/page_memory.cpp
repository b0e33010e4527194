// Peak memory of the page work (extract, normalise, rebuild with the
// conversion, compare) on large pages, each in a fresh process so that one
// case's peak does not hide the next. The memory should follow the longest
// line of the page, not its size: compare the 100 MB pages with the 10 MB one
// and with the page that holds one line of 10 MB.
#include "bench_folder.h"

#include "page/edited_text.h"
#include "page/field_extraction.h"
#include "page/rebuild.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kMB = 1024 * 1024;

struct MemoryCase {
    const char* name;
    std::size_t pageBytes;
    std::size_t fieldBytes;
    std::size_t longLineBytes;
};

const MemoryCase kCases[] = {
    {"10MB-large", 10 * kMB, 9 * kMB, 0},
    {"100MB-small", 100 * kMB, 400, 0},
    {"100MB-large", 100 * kMB, 90 * kMB, 0},
    {"100MB-small-10MB-line", 100 * kMB, 400, 10 * kMB},
};

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int runCase(const MemoryCase& memoryCase)
{
    BenchFolder folder;
    PageShape shape;
    shape.pageBytes = memoryCase.pageBytes;
    shape.fieldBytes = memoryCase.fieldBytes;
    shape.longLineBytes = memoryCase.longLineBytes;
    const auto page = folder.page(memoryCase.name, shape);
    if (page.empty())
        return 1;
    const long before = peakKb();

    const auto editFile = page.parent_path() / "wexel.001";
    const auto rebuiltFile = page.parent_path() / "wexel.002";
    const FieldFile field = extractFieldToFile(page, "A", editFile);
    if (field.status != FieldFile::Status::Found)
        return 1;
    normaliseEditFile(editFile, rebuiltFile);
    const auto comparison = rebuildPage(page, {"A", editFile, field.fieldIndent}, rebuiltFile);
    if (!comparison)
        return 1;
    const bool unchanged = *comparison == PageComparison::Unchanged;
    const long after = peakKb();
    std::printf("%-24s %10zu %12zu %14.1f %14.1f %10s\n", memoryCase.name,
                memoryCase.pageBytes / kMB,
                (memoryCase.longLineBytes ? memoryCase.longLineBytes : shape.lineBytes),
                before / 1024.0, after / 1024.0, unchanged ? "unchanged" : "changed");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--case") == 0) {
        for (const MemoryCase& memoryCase : kCases)
            if (memoryCase.name == std::string(argv[2]))
                return runCase(memoryCase);
        return 2;
    }
    std::printf("peak resident memory of the page work, one fresh process per page\n");
    std::printf("%-24s %10s %12s %14s %14s %10s\n", "page", "page MB", "longest line",
                "MB before work", "MB peak", "compare");
    std::fflush(stdout);
    int failures = 0;
    for (const MemoryCase& memoryCase : kCases) {
        std::vector<char*> arguments = {argv[0], const_cast<char*>("--case"),
                                        const_cast<char*>(memoryCase.name), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, arguments.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%-24s failed\n", memoryCase.name);
            ++failures;
        }
    }
    std::printf("target: the peak follows the longest line, not the page size\n");
    return failures == 0 ? 0 : 1;
}
