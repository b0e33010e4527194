// Web addresses of a page: the guess of where a page on the server is seen
// on the web, and an address resolved against another, as a browser does.
#pragma once

#include <string>
#include <string_view>

// The address the page is probably seen at: "https://", the host of the
// server field without a scheme, port or a leading "ftp.", "ssh." or
// "sftp.", then the field's folders and the page file, less a leading
// public_html, www, httpdocs, htdocs or web folder (the usual roots of a
// host's web site). Both in the program's bytes (code page 437); the
// result is a web address (UTF-8, percent-escaped).
std::string guessPublicAddress(std::string_view server, std::string_view pageFile);

// `reference` (an href) resolved against the absolute address `base`.
std::string resolveWebAddress(std::string_view base, std::string_view reference);

// An address typed in the program's bytes, as a web address: characters
// outside ASCII as UTF-8, and blanks, quotes, "<", ">" and controls
// percent-escaped, so it can go into an attribute as it is.
std::string webAddressFromProgramText(std::string_view typed);
