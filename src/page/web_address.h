// Web addresses as a browser reads them in a page.
#pragma once

#include <string>
#include <string_view>

// `reference` (an href) resolved against the absolute address `base`.
std::string resolveWebAddress(std::string_view base, std::string_view reference);
