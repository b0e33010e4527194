// Shared by the fuzz targets: a private work folder on a memory file system
// where there is one, and the key-poll pause turned into the place where a
// target feeds the next key (time does not pass in a fuzz run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// A fresh, empty folder for this process, made once; the same path on
// every call. Emptied again by clearFolder.
const std::filesystem::path& fuzzFolder();
void clearFolder(const std::filesystem::path& folder);

class TextScreen;

// One screen for the whole run (its pixel buffer is large enough that making
// it anew for every input would cost most of the time), handed out blank,
// with no key queued, no key held and no clipboard.
TextScreen& freshScreen();

// While set, every short pause of the program (the key polls) calls this
// instead of sleeping.
void setPauseHook(std::function<void()> hook);

// Reads the input from the front, byte by byte; zeros once it is used up.
class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Up to `most` bytes, the count taken from the next byte.
    std::string text(std::size_t most);
    std::string rest();

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Aborts with a message, so the fuzzer keeps the input that did it.
[[noreturn]] void fuzzFailure(const std::string& what);
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzFailure(what);                                                                     \
    } while (false)
