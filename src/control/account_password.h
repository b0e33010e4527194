// The password of the account given in full, for scripts: "-" in its place
// takes it from WEXEL_PASSWORD, else from one line of standard input, so it
// never stands on the command line where other users can read it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

inline constexpr const char* kPasswordVariable = "WEXEL_PASSWORD";

// WEXEL_PASSWORD leaves the environment in every run (the editor must not
// inherit it). When `arguments` are the account form with "-" as the
// password, the password takes its place. False, with a line on `errors`,
// when no password could be had.
bool takeAccountPassword(std::vector<std::string>& arguments, std::ostream& errors);
