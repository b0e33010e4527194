// Starting other programs. Programs start from an argument vector and are
// never handed to a shell, so no text a user typed can change what runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Starts arguments[0] (looked up on PATH when it holds no "/") with the
// given arguments and waits for it to end. Returns its exit status (128 +
// the signal number when a signal ended it), or nothing when it could not
// be started. Standard input and output are the program's own, so a
// terminal editor works.
std::optional<int> runProgram(const std::vector<std::string>& arguments);

// True when standard output is a terminal (a console on Windows), not a
// file or a pipe.
bool standardOutputIsTerminal();

// True when standard input is a terminal (a console on Windows): someone
// can answer a question there.
bool standardInputIsTerminal();

// One line typed on standard input, without its line end; nothing at its
// end or on an error.
std::optional<std::string> readConsoleLine();

// The same, with standard output and error thrown away.
std::optional<int> runProgramQuietly(const std::vector<std::string>& arguments);

// The full path of an executable program `name` found on PATH (or `name`
// itself when it holds a "/" and is executable); nothing when there is none.
std::optional<std::filesystem::path> findOnPath(const std::string& name);

// Opens a web address or a document with the desktop's application for it
// (xdg-open). Returns as soon as xdg-open has started, true then; it is not
// waited for, since it may stay until the viewer it started is closed.
bool openWithDesktop(const std::string& target);

// Opens a web address (http or https) in the desktop's web browser; not
// waited for. On Windows the program registered for https is started with
// it, so an editor that owns ".html" files cannot get it.
bool openInWebBrowser(const std::string& address);

// How many openers started by openWithDesktop have not ended yet.
int desktopOpenersRunning();
