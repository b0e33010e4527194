// The page file as the server names it.
#pragma once

#include <string>
#include <string_view>

// A page file typed the Windows way ("www\index.html") names the same file
// on the server as "www/index.html": FTP servers separate folders with "/"
// and would take the backslash as part of one odd file name.
std::string serverPageName(std::string_view pageFile);
