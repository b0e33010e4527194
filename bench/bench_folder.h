// A private folder for one benchmark run, removed again at the end, and the
// generated pages in it (each made once, on first use).
#pragma once

#include "page_generator.h"

#include <filesystem>
#include <map>
#include <string>

class BenchFolder {
  public:
    BenchFolder();  // under $TMPDIR (or /tmp), where the program keeps its work files
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    // The page of this shape, NAME/page.html, generated on first use; empty
    // when it could not be written.
    std::filesystem::path page(const std::string& name, const PageShape& shape);

  private:
    std::filesystem::path root_;
    std::map<std::string, std::filesystem::path> pages_;
};
