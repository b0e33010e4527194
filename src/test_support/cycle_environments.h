// For unit tests of the cycle: the environment the program gives a cycle
// (the FTP client, the person's editor command), and fakes of the transfer
// and the editor for tests without a server.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cycle/cycle.h"
#include "cycle/editor_run.h"
#include "cycle/transfer.h"

// A cycle's environment as the program makes it, over a test's folders.
struct ProgramEnvironment {
    ProgramEnvironment(const std::filesystem::path& temp, const std::filesystem::path& appData,
                       std::string editorCommand = {}, bool windowMode = true)
        : editor({.command = std::move(editorCommand), .windowMode = windowMode}),
          environment{
              .tempFolder = temp, .appDataFolder = appData, .transfer = transfer, .editor = editor}
    {}
    ServerTransfer transfer;
    ChosenEditor editor;
    CycleEnvironment environment;
};

// A transfer without a server: `answer` stands for it; every request is
// noted.
class FakeTransfer : public Transfer {
  public:
    std::function<FtpResult(const FtpRequest&)> answer;
    std::vector<FtpRequest> requests;

    FtpResult run(const FtpRequest& request, const FtpOptions&) override
    {
        requests.push_back(request);
        return answer ? answer(request) : FtpResult{};
    }
};

// An editor without a program: `edit` stands for the person's work on the
// file; it is not started when `starts` is false.
class FakeEditor : public Editor {
  public:
    std::function<void(const std::filesystem::path&)> work;
    bool starts = true;
    int runs = 0;

    bool edit(const std::filesystem::path& file, Progress&) override
    {
        ++runs;
        if (!starts)
            return false;
        if (work)
            work(file);
        return true;
    }
};
