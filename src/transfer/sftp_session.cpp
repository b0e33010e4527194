#include "transfer/sftp_session.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "core/server_scheme.h"
#include "platform/files.h"
#include "transfer/sftp_protocol.h"
#include "transfer/ssh_connection.h"
#include "transfer/tcp_connection.h"
#include "transfer/transfer_watch.h"

namespace fs = std::filesystem;

namespace {

struct Address {
    std::string host;
    int port = 22;
};

bool isHostCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
}

// "host", "host:port", "[v6]" or "[v6]:port" after "sftp://"; nothing for
// anything else, so no typed text can reshape where the connection goes.
std::optional<Address> addressOf(std::string_view hostPart)
{
    hostPart = withoutScheme(hostPart);
    Address address;
    std::string_view port;
    if (hostPart.starts_with('[')) {
        const auto close = hostPart.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        address.host = std::string(hostPart.substr(1, close - 1));
        const std::string_view rest = hostPart.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':'))
            return std::nullopt;
        port = rest.empty() ? rest : rest.substr(1);
        if (!std::all_of(address.host.begin(), address.host.end(),
                         [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }))
            return std::nullopt;
    } else {
        const auto colon = hostPart.find(':');
        address.host = std::string(hostPart.substr(0, colon));
        if (colon != std::string_view::npos)
            port = hostPart.substr(colon + 1);
        if (!std::all_of(address.host.begin(), address.host.end(), isHostCharacter))
            return std::nullopt;
    }
    if (address.host.empty())
        return std::nullopt;
    if (hostPart.find(':') != std::string_view::npos && !hostPart.starts_with('[') && port.empty())
        return std::nullopt;
    if (!port.empty()) {
        if (port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        address.port = std::stoi(std::string(port));
        if (address.port < 1 || address.port > 65535)
            return std::nullopt;
    }
    return address;
}

// The names of a path, "/" separating them; empty names drop out.
std::vector<std::string> pathNames(std::string_view path)
{
    std::vector<std::string> names;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty())
            names.emplace_back(name);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return names;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string nameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

std::string joined(const std::string& folder, const std::string& name)
{
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

FtpOutcome missingOrFailed(const SftpClient& client)
{
    switch (client.status()) {
    case SftpStatus::NoSuchFile:
    case SftpStatus::PermissionDenied: return FtpOutcome::FileMissing;
    default: return FtpOutcome::Failed;
    }
}

// Downloads `path` into `local`; with `stamp`, the page's size as it
// arrived and its time, and `sizeConfirmed` when the server's stat gave that
// size. A page that does not arrive whole, or passes `largest` bytes, leaves
// no file.
FtpOutcome downloadInto(SftpClient& client, const std::string& path, const fs::path& local,
                        long long largest, RemoteStamp* stamp = nullptr,
                        bool* sizeConfirmed = nullptr)
{
    const auto handle = client.open(path, SftpClient::kRead);
    if (!handle)
        return missingOrFailed(client);
    const auto facts = client.fstat(*handle);
    if (facts && facts->size > largest) {
        client.close(*handle);
        return FtpOutcome::PageTooLarge;
    }
    OutputFile out;
    if (out.open(local, OutputFile::Mode::Create, FileAccess::OwnerOnly, Durability::WorkFile) !=
        0) {
        client.close(*handle);
        return FtpOutcome::Failed;
    }
    long long arrived = 0;
    // A file that keeps growing must not fill the disk.
    bool tooLarge = false;
    const bool read = client.readAll(*handle, [&](std::string_view piece) {
        arrived += static_cast<long long>(piece.size());
        tooLarge = arrived > largest;
        return !tooLarge && out.write(piece.data(), piece.size());
    });
    client.close(*handle);
    const bool written = out.close();
    // The server's own size tells a page cut short on the way.
    if (!read || !written || !facts || (facts->size >= 0 && facts->size != arrived)) {
        removeFile(local);
        return tooLarge ? FtpOutcome::PageTooLarge : FtpOutcome::Failed;
    }
    if (stamp) {
        stamp->size = arrived;
        stamp->time = facts->mtime;
    }
    if (sizeConfirmed)
        *sizeConfirmed = facts->size >= 0;
    return FtpOutcome::Done;
}

// Sends `local` into the open `handle`; false when it did not all arrive.
bool sendFile(SftpClient& client, const std::string& handle, const fs::path& local, long long size)
{
    InputFile in;
    if (in.open(local) != 0)
        return false;
    const bool sent = client.writeAll(handle, [&](char* buffer, std::size_t room) {
        return static_cast<long long>(in.read(buffer, room));
    });
    if (!sent)
        return false;
    const auto facts = client.fstat(handle);
    return facts && facts->size == size;
}

// Writes the page itself, where no copy can replace it. A version of the
// page as it was is kept already, so a cut upload can be undone.
FtpOutcome uploadInPlace(SftpClient& client, const std::string& path, const fs::path& local,
                         long long size, TransferWatch& watch)
{
    watch.allowCancel(false);
    const auto handle = client.open(path, SftpClient::kWrite | SftpClient::kTruncate);
    if (!handle)
        return FtpOutcome::Failed;  // refused: the page is as it was
    const bool sent = sendFile(client, *handle, local, size);
    const bool closed = client.close(*handle);
    return sent && closed ? FtpOutcome::Done : FtpOutcome::UploadCut;
}

// The lost-update check before an upload. Done when the page may go up.
FtpOutcome checkPageBeforeUpload(SftpClient& client, const std::string& path,
                                 const std::optional<SftpAttributes>& page,
                                 const UploadGuard& guard, long long largest)
{
    const RemoteStamp now = page ? RemoteStamp{page->size, page->mtime} : RemoteStamp{};
    const bool stampIsProof = stampProvesUnchanged(now, guard.fetched);
    bool refetched = false;
    if (!stampIsProof) {
        const FtpOutcome again = downloadInto(client, path, guard.refetchFile, largest);
        // A page that has gone from the server has changed as well.
        if (again == FtpOutcome::FileMissing)
            return FtpOutcome::PageChanged;
        if (again != FtpOutcome::Done)
            return again;
        refetched = true;
    }
    if (guard.decide && guard.decide(refetched) == UploadDecision::Refuse)
        return FtpOutcome::PageChanged;
    return FtpOutcome::Done;
}

// The page's own file may not be written by this login: then replacing it
// through its folder would take more than the person may do.
bool pageIsReadOnly(SftpClient& client, const std::string& path, const SftpAttributes& page)
{
    if (page.permissions >= 0 && (page.permissions & 0222) == 0)
        return true;
    const auto handle = client.open(path, SftpClient::kWrite);  // opens, changes nothing
    if (!handle)
        return client.status() == SftpStatus::PermissionDenied;
    client.close(*handle);
    return false;
}

// Replaces `target` by `temporary`: posix-rename in one step where the
// server offers it and does it (a server may list it and still refuse it);
// else the protocol's rename, which OpenSSH refuses over an existing file;
// else the page moved aside first and put back on a failure, which leaves a
// moment without a page but never a broken one.
bool replaceWith(SftpClient& client, const std::string& temporary, const std::string& target)
{
    if (client.offersPosixRename()) {
        if (client.posixRename(temporary, target))
            return true;
        if (client.status() == SftpStatus::ConnectionLost)
            return false;
    }
    if (client.rename(temporary, target))
        return true;
    const std::string aside = joined(folderOf(target), ".wexel-old-" + nameOf(target) + ".tmp");
    client.remove(aside);
    if (!client.rename(target, aside))
        return false;
    if (!client.rename(temporary, target)) {
        client.rename(aside, target);
        return false;
    }
    client.remove(aside);
    return true;
}

FtpOutcome store(SftpClient& client, const std::string& path, const fs::path& local,
                 const UploadGuard* guard, long long largest, TransferWatch& watch)
{
    const auto page = client.stat(path);  // through a link: the page's own file
    if (!page && client.status() == SftpStatus::ConnectionLost)
        return FtpOutcome::Failed;
    // A link stays a link: the file it points to is replaced.
    std::string target = path;
    if (const auto entry = client.lstat(path); entry && entry->isLink()) {
        const auto resolved = client.realPath(path);
        if (!resolved)
            return FtpOutcome::Failed;
        target = *resolved;
    }
    if (page && pageIsReadOnly(client, target, *page))
        return FtpOutcome::PageReadOnly;
    if (guard) {
        const FtpOutcome checked = checkPageBeforeUpload(client, path, page, *guard, largest);
        if (checked != FtpOutcome::Done)
            return checked;
    }
    // Taken after the check, which may have put the edit into a newer page.
    std::error_code error;
    const auto size = static_cast<long long>(fs::file_size(local, error));
    if (error)
        return FtpOutcome::Failed;

    // A hidden name, which web servers do not serve, and not the page's
    // extension, so that it is never served as a page.
    const std::string temporary =
        joined(folderOf(target), ".wexel-upload-" + nameOf(target) + ".tmp");
    const auto handle =
        client.open(temporary, SftpClient::kWrite | SftpClient::kCreate | SftpClient::kTruncate);
    if (!handle) {
        if (client.status() == SftpStatus::ConnectionLost)
            return FtpOutcome::Failed;
        // A folder that takes no new file may still let the page be written.
        return uploadInPlace(client, target, local, size, watch);
    }
    bool whole = sendFile(client, *handle, local, size);
    // The page is about to change: from here on it is finished, not stopped.
    if (whole)
        watch.allowCancel(false);
    // The copy takes the page's mode and group before it replaces the page;
    // where the server refuses either, the page itself is written instead.
    bool keepsPage = true;
    if (whole && page) {
        const auto copy = client.fstat(*handle);
        if (page->permissions >= 0 && !client.setMode(*handle, page->permissions))
            keepsPage = false;
        if (copy && page->gid >= 0 && copy->gid != page->gid &&
            !client.setOwner(*handle, copy->uid, page->gid))
            keepsPage = false;
    }
    whole = client.close(*handle) && whole;
    if (whole && keepsPage && replaceWith(client, temporary, target))
        return FtpOutcome::Done;
    const bool lost = client.status() == SftpStatus::ConnectionLost;
    client.remove(temporary);
    if (lost || !whole)
        return FtpOutcome::Failed;
    return uploadInPlace(client, target, local, size, watch);
}

}  // namespace

FtpResult sftp::run(const FtpRequest& request, const FtpOptions& options)
{
    FtpResult result;
    const std::optional<Address> address = addressOf(request.host);
    const bool namesFile = !request.remoteName.empty() && !request.remoteName.ends_with("/") &&
                           !pathNames(request.remoteName).empty();
    if (!address) {
        result.detail = "not a server address";
        return result;
    }
    if (!namesFile) {
        result.outcome = FtpOutcome::FileMissing;
        result.detail = "no file name";
        return result;
    }
    TcpConnection tcp;
    if (!tcp.open(address->host, address->port, options.connectSeconds)) {
        result.detail = "no connection";
        return result;
    }
    SshConnection ssh;
    const SshOpening opening = ssh.open(tcp.socket(), options.hostKeys, request.user,
                                        request.password, options.replySeconds);
    result.detail = opening.detail;
    result.hostKey = opening.hostKey;
    result.hostKeyChanged = opening.hostKeyChanged;
    switch (opening.result) {
    case SshOpening::Result::Open: break;
    case SshOpening::Result::Failed: return result;
    case SshOpening::Result::HostKeyNotTrusted:
        result.outcome = FtpOutcome::HostKeyNotTrusted;
        return result;
    case SshOpening::Result::LoginRefused: result.outcome = FtpOutcome::LoginRefused; return result;
    }

    TransferWatch watch(options.cancelled, options.stallSeconds, options.slowBytesPerSecond);
    ssh.watchTransfers(watch);
    SftpClient client(ssh);
    // SFTP paths are absolute: the folders count from the login folder, as
    // on FTP, and a name that starts with "/" from the root.
    std::optional<std::string> home = client.start() ? client.realPath(".") : std::nullopt;
    if (!home) {
        result.detail = client.detail();
        return result;
    }
    std::string path = request.remoteName.starts_with('/') ? "" : *home;
    if (!request.remoteName.starts_with('/')) {
        for (const std::string& folder : request.folders) {
            for (const std::string& name : pathNames(folder))
                path = joined(path, name);
        }
    }
    for (const std::string& name : pathNames(request.remoteName))
        path = joined(path.empty() ? "/" : path, name);

    const long long largest = options.largestPageBytes;
    result.outcome = request.verb == FtpVerb::Put
                         ? store(client, path, request.localFile, request.guard, largest, watch)
                         : downloadInto(client, path, request.localFile, largest, &result.stamp,
                                        &result.sizeConfirmed);
    if (result.outcome != FtpOutcome::Done)
        result.detail = client.detail();
    // Whatever a stopped step left, the person stopped it and nothing was sent.
    if (watch.wasCancelled() && result.outcome != FtpOutcome::Done &&
        result.outcome != FtpOutcome::UploadCut)
        result.outcome = FtpOutcome::Cancelled;
    if (watch.wasTooSlow())
        result.detail = "the server moved too little for too long";
    return result;
}
