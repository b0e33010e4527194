#include "transfer/transfer_watch.h"

#include <utility>

TransferWatch::TransferWatch(std::function<bool()> cancelled, long stallSeconds,
                             long slowBytesPerSecond)
    : cancelCheck_(std::move(cancelled)), span_(std::chrono::seconds(stallSeconds)),
      leastBytes_(static_cast<long long>(stallSeconds) * slowBytesPerSecond)
{}

bool TransferWatch::moved(std::size_t bytes, std::chrono::milliseconds waited)
{
    if (cancelAllowed_ && !cancelled_ && cancelCheck_ && cancelCheck_())
        cancelled_ = true;
    if ((cancelled_ && cancelAllowed_) || tooSlow_)
        return false;
    // Spans one after another, as libcurl's limit on the FTP side: a span of
    // waiting that brought too little ends the run.
    waited_ += waited;
    bytes_ += static_cast<long long>(bytes);
    if (waited_ >= span_) {
        tooSlow_ = bytes_ < leastBytes_;
        waited_ = std::chrono::milliseconds(0);
        bytes_ = 0;
    }
    return !tooSlow_;
}
