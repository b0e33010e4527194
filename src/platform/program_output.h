// Running a small program for its answer (Linux): the desktop's settings
// tools. Started from an argument vector, never through a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

// What arguments[0] (looked up on PATH) printed on standard output, when it
// ended with exit status 0 within `timeLimitMs`; nothing when it could not
// be started, failed, or took longer (it is then killed). Standard input
// and error are /dev/null. At most 64 KB of output are kept.
std::optional<std::string> programOutput(const std::vector<std::string>& arguments,
                                         int timeLimitMs);
