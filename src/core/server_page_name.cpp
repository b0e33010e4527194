/*
 * Rewrites each backslash in a page file's name as a forward slash.
 */
#include "core/server_page_name.h"

#include <algorithm>

std::string serverPageName(std::string_view pageFile)
{
    std::string name(pageFile);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}
