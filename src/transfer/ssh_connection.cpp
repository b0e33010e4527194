// The one file that knows libssh2: its SSH transport and login only. The
// SFTP protocol itself is the program's own (sftp_protocol.cpp).
#include "transfer/ssh_connection.h"

#include <libssh2.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

struct SshConnection::State {
    LIBSSH2_SESSION* session = nullptr;
    LIBSSH2_CHANNEL* channel = nullptr;
    TransferWatch* watch = nullptr;
    const std::string* password = nullptr;
    int promptRounds = 0;
};

namespace {

// The key type a host key names itself: the first string of its wire form.
std::string keyTypeOf(const char* blob, std::size_t size)
{
    if (size < 4)
        return "";
    const std::size_t length =
        (static_cast<std::size_t>(static_cast<unsigned char>(blob[0])) << 24) |
        (static_cast<std::size_t>(static_cast<unsigned char>(blob[1])) << 16) |
        (static_cast<std::size_t>(static_cast<unsigned char>(blob[2])) << 8) |
        static_cast<unsigned char>(blob[3]);
    if (length > size - 4 || length > 64)
        return "";
    return std::string(blob + 4, length);
}

std::string lastError(LIBSSH2_SESSION* session)
{
    char* message = nullptr;
    libssh2_session_last_error(session, &message, nullptr, 0);
    return message ? message : "";
}

// The one round of keyboard-interactive: a single prompt gets the password;
// anything else (more prompts, a second round) gets no answer.
void answerPrompts(const char*, int, const char*, int, int count,
                   const LIBSSH2_USERAUTH_KBDINT_PROMPT*,
                   LIBSSH2_USERAUTH_KBDINT_RESPONSE* responses, void** abstract)
{
    auto* state = static_cast<SshConnection::State*>(*abstract);
    const bool answer = count == 1 && state->promptRounds++ == 0 && state->password;
    for (int i = 0; i < count; ++i) {
        responses[i].text = nullptr;
        responses[i].length = 0;
    }
    if (!answer)
        return;
    const std::string& password = *state->password;
    // libssh2 frees the answer with the C library's free().
    char* text = static_cast<char*>(std::malloc(password.size() + 1));
    if (!text)
        return;
    std::memcpy(text, password.data(), password.size());
    responses[0].text = text;
    responses[0].length = static_cast<unsigned int>(password.size());
}

}  // namespace

SshConnection::SshConnection() : state_(new State)
{
    static std::once_flag once;
    std::call_once(once, [] { libssh2_init(0); });
}

SshConnection::~SshConnection()
{
    if (state_->channel)
        libssh2_channel_free(state_->channel);
    if (state_->session) {
        libssh2_session_disconnect(state_->session, "");
        libssh2_session_free(state_->session);
    }
    delete state_;
}

SshOpening SshConnection::open(std::intptr_t socket, const std::vector<KeptHostKey>& kept,
                               const std::string& user, const std::string& password,
                               long waitSeconds)
{
    SshOpening opening;
    state_->session = libssh2_session_init_ex(nullptr, nullptr, nullptr, state_);
    LIBSSH2_SESSION* session = state_->session;
    if (!session) {
        opening.detail = "no SSH session";
        return opening;
    }
    libssh2_session_set_blocking(session, 1);
    libssh2_session_set_timeout(session, waitSeconds * 1000);
    if (libssh2_session_handshake(session, static_cast<libssh2_socket_t>(socket)) != 0) {
        opening.detail = lastError(session);
        return opening;
    }

    // The host key, before the server learns anything of the login.
    std::size_t keySize = 0;
    int keyKind = 0;
    const char* key = libssh2_session_hostkey(session, &keySize, &keyKind);
    const std::string type = key ? keyTypeOf(key, keySize) : "";
    if (type.empty()) {
        opening.detail = "no host key";
        return opening;
    }
    opening.hostKey = hostKeyFacts(type, std::string_view(key, keySize));
    switch (checkHostKey(kept, *opening.hostKey)) {
    case HostKeyVerdict::Kept: break;
    case HostKeyVerdict::Changed: opening.hostKeyChanged = true; [[fallthrough]];
    case HostKeyVerdict::Unknown:
        opening.result = SshOpening::Result::HostKeyNotTrusted;
        return opening;
    }

    // One attempt: the password where the server takes one, else one
    // keyboard-interactive prompt. A refusal is final.
    const char* methods =
        libssh2_userauth_list(session, user.c_str(), static_cast<unsigned int>(user.size()));
    if (!libssh2_userauth_authenticated(session)) {
        const std::string offered = methods ? methods : "";
        int result = LIBSSH2_ERROR_AUTHENTICATION_FAILED;
        if (offered.find("password") != std::string::npos) {
            result = libssh2_userauth_password_ex(
                session, user.c_str(), static_cast<unsigned int>(user.size()), password.c_str(),
                static_cast<unsigned int>(password.size()), nullptr);
        } else if (offered.find("keyboard-interactive") != std::string::npos) {
            state_->password = &password;
            result = libssh2_userauth_keyboard_interactive_ex(
                session, user.c_str(), static_cast<unsigned int>(user.size()), &answerPrompts);
            state_->password = nullptr;
        } else if (!methods && libssh2_session_last_errno(session) != 0) {
            opening.detail = lastError(session);
            return opening;
        }
        if (result != 0) {
            opening.detail = lastError(session);
            const bool refused = result == LIBSSH2_ERROR_AUTHENTICATION_FAILED ||
                                 result == LIBSSH2_ERROR_PASSWORD_EXPIRED ||
                                 result == LIBSSH2_ERROR_PUBLICKEY_UNVERIFIED;
            opening.result =
                refused ? SshOpening::Result::LoginRefused : SshOpening::Result::Failed;
            return opening;
        }
    }

    state_->channel = libssh2_channel_open_session(session);
    if (!state_->channel || libssh2_channel_subsystem(state_->channel, "sftp") != 0) {
        opening.detail = lastError(session);
        return opening;
    }
    opening.result = SshOpening::Result::Open;
    return opening;
}

namespace {

// How long one wait on the server lasts before the watch is asked again:
// Escape takes effect within it.
constexpr long kWatchStepMs = 100;

// Runs `step` (a channel read or write) until it moves bytes, fails, or the
// watch says stop; each wait that runs out is reported to the watch.
template <typename Step> long long stepWatched(SshConnection::State& state, Step step)
{
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        const long long moved = step();
        if (!state.watch)
            return moved;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        if (moved == LIBSSH2_ERROR_TIMEOUT) {
            if (!state.watch->moved(0, waited))
                return LIBSSH2_ERROR_TIMEOUT;
            continue;
        }
        if (moved > 0 && !state.watch->moved(static_cast<std::size_t>(moved), waited))
            return LIBSSH2_ERROR_TIMEOUT;
        return moved;
    }
}

}  // namespace

void SshConnection::watchTransfers(TransferWatch& watch)
{
    state_->watch = &watch;
    // A wait that runs out is resumed where it stopped: libssh2 keeps a
    // packet's state between calls, as for a socket that does not block.
    if (state_->session)
        libssh2_session_set_timeout(state_->session, kWatchStepMs);
}

bool SshConnection::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const long long sent = stepWatched(*state_, [&] {
            return static_cast<long long>(
                libssh2_channel_write(state_->channel, bytes.data(), bytes.size()));
        });
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool SshConnection::receive(char* buffer, std::size_t size)
{
    while (size > 0) {
        const long long got = stepWatched(*state_, [&] {
            return static_cast<long long>(libssh2_channel_read(state_->channel, buffer, size));
        });
        if (got <= 0)
            return false;
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}
