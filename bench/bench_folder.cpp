#include "bench_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

BenchFolder::BenchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "wexel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a folder for the benchmark in " + pattern);
    root_ = pattern;
}

BenchFolder::~BenchFolder()
{
    std::error_code ec;
    fs::remove_all(root_, ec);
}

fs::path BenchFolder::page(const std::string& name, const PageShape& shape)
{
    auto found = pages_.find(name);
    if (found != pages_.end())
        return found->second;
    std::error_code ec;
    fs::create_directory(root_ / name, ec);
    fs::path file = root_ / name / "page.html";
    if (!writeGeneratedPage(file, shape))
        return {};
    pages_[name] = file;
    return file;
}
