// The outcome of a run that had no console to write to (a shortcut to
// "wexel.exe b" on Windows): what it wrote, made into the short text of a
// message box, so that a failure never passes unseen.
#pragma once

#include <string>
#include <string_view>

// `output` and `errors` are what the run wrote to standard output and
// standard error (the console echo of a cycle included), `exitCode` how it
// ended. The last message ("wexel: ...") when there is one; text without the
// echo (the usage text) as it is; else a line that names the outcome.
std::string desktopOutcomeText(std::string_view output, std::string_view errors, int exitCode);
