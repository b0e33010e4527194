// Page work against the machine's limit: extracting a field, converting the
// edited text and rebuilding the page, side by side with copying the same
// page twice (the program reads and writes the page twice: once into the edit
// file, once into the rebuilt page). Each case runs in the same process, so
// the ratios hold even on a busy machine. bench/page_work.py prints them.
#include "bench_folder.h"

#include "page/edited_text.h"
#include "page/field_extraction.h"
#include "page/rebuild.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct PageCase {
    std::string name;  // "10MB-large"
    PageShape shape;
};

std::vector<PageCase> pageCases()
{
    std::vector<PageCase> cases;
    for (std::size_t bytes :
         {std::size_t{100} * 1024, std::size_t{10} * 1024 * 1024, std::size_t{100} * 1024 * 1024}) {
        PageShape small;
        small.pageBytes = bytes;
        small.fieldBytes = 400;
        cases.push_back({describeSize(bytes) + "-small", small});
        PageShape large = small;
        large.fieldBytes = bytes / 10 * 9;  // the field is most of the page
        cases.push_back({describeSize(bytes) + "-large", large});
    }
    return cases;
}

BenchFolder* folder = nullptr;

// Plain copy in 64 KB blocks into a new file, without the flush to the disk
// (the old file is removed first: ext4 flushes a file truncated and
// rewritten in place when it is closed).
bool copyPlain(const fs::path& from, const fs::path& to)
{
    ::unlink(to.c_str());
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<char> block(1 << 16);
    bool ok = in >= 0 && out >= 0;
    while (ok) {
        const ssize_t got = ::read(in, block.data(), block.size());
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = ::write(out, block.data(), static_cast<std::size_t>(got)) == got;
    }
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ::close(out);
    return ok;
}

void setPageBytes(benchmark::State& state, const fs::path& page, int passes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * passes *
                            static_cast<int64_t>(fs::file_size(page)));
}

// The program's own copy: written beside the target, flushed, renamed.
void copyTwice(benchmark::State& state, const PageCase& pageCase)
{
    const fs::path page = folder->page(pageCase.name, pageCase.shape);
    for (auto _ : state) {
        if (!copyFile(page, page.parent_path() / "copy1") ||
            !copyFile(page, page.parent_path() / "copy2"))
            state.SkipWithError("copy failed");
    }
    setPageBytes(state, page, 2);
}

void copyTwicePlain(benchmark::State& state, const PageCase& pageCase)
{
    const fs::path page = folder->page(pageCase.name, pageCase.shape);
    for (auto _ : state) {
        if (!copyPlain(page, page.parent_path() / "copy1") ||
            !copyPlain(page, page.parent_path() / "copy2"))
            state.SkipWithError("copy failed");
    }
    setPageBytes(state, page, 2);
}

// A cycle's files on the page: the page's folder holds the work files,
// field A is asked for.
struct PageState {
    fs::path page;
    fs::path editFile;
    fs::path rebuiltFile;
    std::string fieldIndent;

    PageState(benchmark::State& state, const PageCase& pageCase)
    {
        page = folder->page(pageCase.name, pageCase.shape);
        editFile = page.parent_path() / "wexel.001";
        rebuiltFile = page.parent_path() / "wexel.002";
        if (page.empty())
            state.SkipWithError("the page could not be written");
    }

    bool extract()
    {
        const FieldFile field = extractFieldToFile(page, "A", editFile);
        fieldIndent = field.fieldIndent;
        return field.status == FieldFile::Status::Found;
    }

    bool rebuild()
    {
        return rebuildPage(page, {"A", editFile, fieldIndent}, rebuiltFile).has_value();
    }

    // The edit file as the editor leaves it: extracted, then normalised.
    bool prepareEditFile() { return extract() && normaliseEditFile(editFile, rebuiltFile); }
};

void extract(benchmark::State& state, const PageCase& pageCase)
{
    PageState ps(state, pageCase);
    for (auto _ : state) {
        if (!ps.extract())
            state.SkipWithError("field not found");
    }
    setPageBytes(state, ps.page, 1);
}

void normalise(benchmark::State& state, const PageCase& pageCase)
{
    PageState ps(state, pageCase);
    if (!ps.prepareEditFile())
        state.SkipWithError("field not found");
    for (auto _ : state)
        normaliseEditFile(ps.editFile, ps.rebuiltFile);
    setPageBytes(state, ps.page, 1);
}

void convert(benchmark::State& state, const PageCase& pageCase)
{
    PageState ps(state, pageCase);
    if (!ps.prepareEditFile())
        state.SkipWithError("field not found");
    for (auto _ : state)
        forEachConvertedLine(ps.editFile, ps.fieldIndent, [](const std::string& line) {
            benchmark::DoNotOptimize(line.data());
        });
    setPageBytes(state, ps.page, 1);
}

void rebuild(benchmark::State& state, const PageCase& pageCase)
{
    PageState ps(state, pageCase);
    if (!ps.prepareEditFile())
        state.SkipWithError("field not found");
    for (auto _ : state) {
        if (!ps.rebuild())
            state.SkipWithError("rebuild failed");
    }
    setPageBytes(state, ps.page, 1);
}

void compare(benchmark::State& state, const PageCase& pageCase)
{
    PageState ps(state, pageCase);
    if (!ps.prepareEditFile() || !ps.rebuild())
        state.SkipWithError("rebuild failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(comparePages(ps.rebuiltFile, ps.page));
    setPageBytes(state, ps.page, 2);
}

// Extract, then rebuild (which converts the edited text): the work the
// program does on the page around the editor run.
void pageWork(benchmark::State& state, const PageCase& pageCase)
{
    PageState ps(state, pageCase);
    for (auto _ : state) {
        if (!ps.extract() || !ps.rebuild())
            state.SkipWithError("page work failed");
    }
    setPageBytes(state, ps.page, 2);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchFolder benchFolder;
    folder = &benchFolder;

    for (const PageCase& pageCase : pageCases()) {
        const auto add = [&](const char* what, void (*run)(benchmark::State&, const PageCase&)) {
            benchmark::RegisterBenchmark((std::string(what) + "/" + pageCase.name).c_str(), run,
                                         pageCase)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        };
        add("Extract", extract);
        add("Normalise", normalise);
        add("Convert", convert);
        add("Rebuild", rebuild);
        add("Compare", compare);
        add("PageWork", pageWork);
        add("CopyTwice", copyTwice);
        add("CopyTwicePlain", copyTwicePlain);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
