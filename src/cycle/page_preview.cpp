/*
 * Holds an upload until the person has seen the page in a browser and answered. previewAndAsk
 * reads the page, serves a copy of it and waits for the answer; holdForPreview turns that answer
 * into going on or into the cycle's outcome. Only a clear yes lets the upload go on.
 */
#include "cycle/page_preview.h"

#include "core/messages.h"
#include "cycle/cycle_run.h"
#include "page/preview_copy.h"
#include "platform/files.h"
#include "platform/page_server.h"
#include "platform/process.h"

namespace {

std::optional<std::string> wholeFile(const std::filesystem::path& file)
{
    InputFile in;
    if (in.open(file) != 0)
        return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    for (std::size_t got; (got = in.read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    return bytes;
}

}  // namespace

PreviewAnswer previewAndAsk(const std::filesystem::path& page, std::string_view publicAddress,
                            const SendQuestion& ask)
{
    // Tested before any work, so that no page is served when there is nobody to answer.
    if (!ask)
        return PreviewAnswer::NobodyToAsk;
    const std::optional<std::string> bytes = wholeFile(page);
    if (!bytes)
        return PreviewAnswer::NotShown;
    PreviewCopy copy = previewCopy(*bytes, publicAddress);
    const std::string type =
        copy.charset.empty() ? "text/html" : "text/html; charset=" + copy.charset;
    PageServer server;
    if (!server.start({std::move(copy.bytes), type}))
        return PreviewAnswer::NotShown;
    // A browser that does not open leaves the address to the person: the
    // question shows it where there is room.
    (void)openInWebBrowser(server.address());
    // The server must keep running while the question waits, since the browser may load the page
    // at any moment until the answer.
    const std::optional<bool> answer = ask(server.address());
    server.stop();
    if (!answer)
        return PreviewAnswer::NobodyToAsk;
    return *answer ? PreviewAnswer::Send : PreviewAnswer::DoNotSend;
}

std::optional<CycleOutcome> holdForPreview(CycleRun& run)
{
    if (!run.previewAddress)
        return std::nullopt;
    run.say(kMessagePreviewShown);
    switch (
        previewAndAsk(run.files.pageCopy, *run.previewAddress, run.questions().sendAfterPreview)) {
    case PreviewAnswer::Send: return std::nullopt;
    case PreviewAnswer::DoNotSend:
    // The edit is kept before the cycle ends, so a no does not lose the text.
    case PreviewAnswer::NobodyToAsk: run.keepEdit(); return CycleOutcome::NotSentAfterPreview;
    case PreviewAnswer::NotShown: run.keepEdit(); return CycleOutcome::PreviewNotShown;
    }
    // Reached only by a value outside the enum; even then nothing is sent.
    return CycleOutcome::PreviewNotShown;
}
