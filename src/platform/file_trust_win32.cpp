/*
 * Decides whether a file is the user's own from its attributes, its owner and the access lists of
 * the file and its folder. trustOfFile runs the checks from cheap to costly and returns at the
 * first that fails, Own being left for the end. The user's identifier comes from the process
 * token, and a Security object holds what Windows tells about one path. A list that cannot be read
 * fully counts against the file.
 */
#include "platform/file_trust.h"

#include <windows.h>
#include <aclapi.h>

#include <string>
#include <vector>

namespace {

// Rights that change a file, or add, delete or rename a folder's entries.
constexpr DWORD kWritingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE |
                                 WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// The user this program runs as.
std::vector<unsigned char> currentUser()
{
    // The bytes hold a TOKEN_USER and, behind it, the identifier its Sid member points to. The
    // caller must keep the vector as long as it uses that pointer; empty means the user could not
    // be found.
    std::vector<unsigned char> user;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return user;
    DWORD size = 0;
    // This first call has no buffer and is expected to fail: it only fills in `size`.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user.resize(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size))
        user.clear();
    CloseHandle(token);
    return user;
}

bool isWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type)
{
    return IsWellKnownSid(sid, type) != FALSE;
}

// The installer's service account, "NT SERVICE\TrustedInstaller".
bool isTrustedInstaller(PSID sid)
{
    // The account's identifier is the service base number followed by these five parts, hence the
    // count of 6 below; the two zeros fill unused places.
    static const DWORD parts[] = {956008885u, 3418522649u, 1831038044u, 1853292631u, 2271478464u};
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID installer = nullptr;
    if (!AllocateAndInitializeSid(&nt, 6, SECURITY_SERVICE_ID_BASE_RID, parts[0], parts[1],
                                  parts[2], parts[3], parts[4], 0, 0, &installer))
        return false;
    const bool same = EqualSid(sid, installer) != FALSE;
    FreeSid(installer);
    return same;
}

bool countsAsOwn(PSID sid, PSID user)
{
    return EqualSid(sid, user) || isWellKnown(sid, WinLocalSystemSid) ||
           isWellKnown(sid, WinBuiltinAdministratorsSid) || isTrustedInstaller(sid);
}

// `owner` and `list` point into `descriptor`, so they live as long as this object and one
// LocalFree releases all three. A copy would free the same memory twice, so copying is deleted.
struct Security {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PSID owner = nullptr;
    PACL list = nullptr;
    bool read = false;
    explicit Security(const std::filesystem::path& path)
    {
        // The call takes a pointer to non-const characters, so it gets a local copy of the name.
        std::wstring name = path.wstring();
        read = GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                     OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                     nullptr, &list, nullptr, &descriptor) == ERROR_SUCCESS;
    }
    ~Security() { LocalFree(descriptor); }
    Security(const Security&) = delete;
    Security& operator=(const Security&) = delete;
};

// True when the access list lets someone other than `user` (and the
// system's own accounts) write. No list at all lets everybody.
bool othersMayWrite(const Security& security, PSID user)
{
    if (security.list == nullptr)
        return true;
    // Entries that deny are passed over: a right given to others counts even when another entry
    // takes it back.
    for (DWORD i = 0; i < security.list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(security.list, i, &entry))
            return true;
        const auto* header = static_cast<ACE_HEADER*>(entry);
        // An entry only for what is made inside later does not apply here.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
            continue;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        // The identifier is stored inside the entry, beginning at SidStart, so the address of that
        // field is the identifier.
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if ((allowed->Mask & kWritingRights) != 0 && !countsAsOwn(sid, user))
            return true;
    }
    return false;
}

}  // namespace

FileTrust trustOfFile(const std::filesystem::path& file)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FileTrust::Missing;
    // A link shows up as a reparse point here, before its target's owner could be taken for its
    // own.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return FileTrust::NotOwn;
    const std::vector<unsigned char> userBytes = currentUser();
    if (userBytes.empty())
        return FileTrust::NotOwn;
    // Points into `userBytes`, which must stay alive and unchanged until the last check.
    PSID user = reinterpret_cast<const TOKEN_USER*>(userBytes.data())->User.Sid;
    const Security fileSecurity(file);
    if (!fileSecurity.read || fileSecurity.owner == nullptr || !EqualSid(fileSecurity.owner, user))
        return FileTrust::NotOwn;
    if (othersMayWrite(fileSecurity, user))
        return FileTrust::OthersCanWrite;
    // A bare file name such as "x.ini" has an empty parent path and lies in the current folder.
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(L".") : file.parent_path();
    const Security folderSecurity(folder);
    if (!folderSecurity.read || othersMayWrite(folderSecurity, user))
        return FileTrust::FolderOthersCanWrite;
    return FileTrust::Own;
}
