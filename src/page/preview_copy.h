// The copy of a rebuilt page that the preview shows in the browser. The page
// itself is never changed; the copy differs in three places only: a <base>
// to the page's public address first in its head (so its pictures, styles
// and links come from the live site), no base-uri in a meta
// Content-Security-Policy (it would make the browser ignore that base), and
// a banner at the top of the body saying that this is not yet sent.
#pragma once

#include <string>
#include <string_view>

struct PreviewCopy {
    std::string bytes;    // in the page's own encoding
    std::string charset;  // that encoding's name for the Content-Type; may be empty
};

// The banner's first line, as the person reads it.
inline constexpr std::string_view kPreviewBannerTitle = "VOORBEELD – nog niet verstuurd";

// The served copy of `page` (its bytes as they would go up), with
// `publicAddress` (an absolute web address) as the address it is seen at.
// A <base> of the page's own is replaced by one to its href resolved
// against that address, so there is never more than one.
PreviewCopy previewCopy(std::string_view page, std::string_view publicAddress);
