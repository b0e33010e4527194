// The web address a page on the server is seen at, as the preview's
// <base> needs it: the guess from the profile, and a typed address made fit
// for a web page.
#pragma once

#include <string>
#include <string_view>

// The address the page is probably seen at: "https://", the host of the
// server field without a scheme, port or a leading "ftp.", "ssh." or
// "sftp.", then the field's folders and the page file, less a leading
// public_html, www, httpdocs, htdocs or web folder (the usual roots of a
// host's web site). In the program's bytes (code page 437), as the person
// sees and types it.
std::string guessPublicAddress(std::string_view server, std::string_view pageFile);

// An address typed in the program's bytes, as a web address: characters
// outside ASCII as UTF-8, and blanks, quotes, "<", ">" and controls
// percent-escaped, so it can go into an attribute as it is.
std::string webAddressFromProgramText(std::string_view typed);
