// For unit tests: a fresh folder per test, deleted again afterwards, and
// whole-file helpers. Header only, so it stays out of the program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#ifdef _WIN32
// mingw has neither mkdtemp nor setenv.
#include <windows.h>
#include <aclapi.h>
#include <io.h>
#include <process.h>
inline char* mkdtemp(char* pattern)
{
    static unsigned counter = 0;
    std::string text = pattern;
    const std::size_t x = text.rfind("XXXXXX");
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = std::to_string(_getpid() * 1000u + ++counter);
        name = name.substr(name.size() > 6 ? name.size() - 6 : 0);
        name.insert(0, 6 - name.size(), '0');
        text.replace(x, 6, name);
        std::error_code ec;
        if (std::filesystem::create_directory(text, ec)) {
            text.copy(pattern, text.size());
            return pattern;
        }
    }
    return nullptr;
}
inline int setenv(const char* name, const char* value, int)
{
    return _putenv_s(name, value);
}
inline int unsetenv(const char* name)
{
    return _putenv_s(name, "");
}
#endif

class TestFolder {
  public:
    TestFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wexel-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            path_ = made;
    }
    ~TestFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// The whole file as bytes; "" when it cannot be read.
inline std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes the bytes exactly as given.
inline void writeWholeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

#ifdef _WIN32
// Windows has no mode bits: a file counts as 0600 when its access list
// lets its owner alone in (no entry for anyone else, nothing inherited from
// the folder), else as 0666.
inline unsigned permissionBits(const std::filesystem::path& path)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return 0;
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    unsigned char user[256];
    DWORD size = 0;
    const bool haveUser = token && GetTokenInformation(token, TokenUser, user, sizeof user, &size);
    if (token)
        CloseHandle(token);
    bool ownerOnly = haveUser && dacl != nullptr;
    for (DWORD i = 0; ownerOnly && i < dacl->AceCount; ++i) {
        ACE_HEADER* ace = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace)))
            ownerOnly = false;
        else if (ace->AceType == ACCESS_ALLOWED_ACE_TYPE)
            ownerOnly = EqualSid(&reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart,
                                 reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
    }
    LocalFree(descriptor);
    return ownerOnly ? 0600u : 0666u;
}

inline int access(const wchar_t* path, int mode)
{
    return _waccess(path, mode);
}
#else
// Permission bits of a file (e.g. 0600).
inline unsigned permissionBits(const std::filesystem::path& path)
{
    return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777u;
}
#endif

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnvironment {
  public:
    ScopedEnvironment(std::string name, const char* value) : name_(std::move(name))
    {
        if (const char* old = std::getenv(name_.c_str())) {
            hadOld_ = true;
            old_ = old;
        }
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }
    ~ScopedEnvironment()
    {
        if (hadOld_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};
