// Keeping a password the program holds out of other hands: no core file of
// this process, no secret left in its arguments or environment, none echoed
// when typed.
#pragma once

#include <optional>
#include <string>

// No core dump for the rest of the run (a dump holds every password in
// memory in clear), and, where the system can, no other process of the same
// user reading this one's memory. False when a part of that failed.
bool forbidCoreDumps();

// The value of the environment variable `name`, which is then removed from
// the environment (so no program started later inherits it) and, where the
// system keeps the start-up copy readable, overwritten there too. Nothing
// when it is not set.
std::optional<std::string> takeSecretFromEnvironment(const char* name);

// One line from standard input, without its line end; on a terminal it is
// not echoed. Nothing at the end of the input.
std::optional<std::string> readSecretLine();
