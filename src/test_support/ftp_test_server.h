// For unit tests: the pyftpdlib server of tests/ftp_server.py on a free
// loopback port, started by Debian's python and stopped with the object.
// Header only, so it stays out of the program.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class FtpTestServer {
  public:
    // `options`: further arguments of ftp_server.py ("--refuse-stor", ...).
    FtpTestServer(const std::filesystem::path& root, const std::filesystem::path& workFolder,
                  std::vector<std::string> options = {})
        : portFile_(workFolder / "server.port"), commandLog_(workFolder / "server.commands")
    {
        std::filesystem::remove(portFile_);
        std::filesystem::remove(commandLog_);
        std::vector<std::string> arguments = {
            "/usr/bin/python3", std::string(WEXEL_SOURCE_DIR) + "/tests/ftp_server.py",
            "--root",           root.string(),
            "--port-file",      portFile_.string(),
            "--command-log",    commandLog_.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return;
        }
        for (int tries = 0; tries < 200 && port_ == 0; ++tries) {
            std::ifstream in(portFile_);
            in >> port_;
            if (port_ == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~FtpTestServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    bool running() const { return port_ != 0; }
    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Every command the server received so far, one a line.
    std::string commands() const
    {
        std::ifstream in(commandLog_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::filesystem::path portFile_;
    std::filesystem::path commandLog_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A loopback port with nothing listening on it: bound, read and closed again.
inline int closedLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}
