// For unit tests: an `xdg-open` of our own, first on PATH, that records every
// target it is given (and a copy of a file target) instead of opening it.
#pragma once

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "test_support/test_folder.h"

class StandInOpener {
  public:
    StandInOpener() : path_("PATH", (folder_.path().string() + ":" + currentPath()).c_str())
    {
        const std::filesystem::path script = folder_ / "xdg-open";
        writeWholeFile(script, "#!/bin/sh\n"
                               "printf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/targets\"\n"
                               "if [ -f \"$1\" ]; then cp \"$1\" \"$(dirname \"$0\")/copy\"; fi\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // Every target given so far, in order, once every opener started has ended.
    std::vector<std::string> targets() const
    {
        waitForOpeners();
        std::vector<std::string> lines;
        std::ifstream in(folder_ / "targets");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The bytes of the last file target, as it was when the opener ran.
    std::string copiedFile() const
    {
        waitForOpeners();
        return readWholeFile(folder_ / "copy");
    }

    // Openers run beside the program; up to 20 s.
    static void waitForOpeners()
    {
        for (int tries = 0; tries < 4000 && desktopOpenersRunning() > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

  private:
    static std::string currentPath()
    {
        const char* path = std::getenv("PATH");
        return path ? path : "/usr/bin:/bin";
    }

    TestFolder folder_;
    ScopedEnvironment path_;
};
