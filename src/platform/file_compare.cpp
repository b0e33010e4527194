/*
 * Compares two files byte by byte, after their sizes, so that files of different length are told
 * apart without reading. A file whose size cannot be had or that does not open makes the answer
 * false.
 */
#include "platform/file_compare.h"

#include <cstring>
#include <vector>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// Reads until `count` bytes are in `buffer` or the file ends.
std::size_t readFull(InputFile& in, char* buffer, std::size_t count)
{
    std::size_t got = 0;
    while (got < count) {
        // One read may return fewer bytes than asked for; filling the block keeps both files at
        // the same offset.
        const std::size_t more = in.read(buffer + got, count - got);
        if (more == 0)
            break;
        got += more;
    }
    return got;
}

}  // namespace

bool sameFileBytes(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    const auto sizeA = fs::file_size(a, error);
    if (error)
        return false;
    const auto sizeB = fs::file_size(b, error);
    if (error || sizeA != sizeB)
        return false;
    InputFile inA, inB;
    if (inA.open(a) != 0 || inB.open(b) != 0)
        return false;
    std::vector<char> blockA(1 << 16), blockB(1 << 16);
    for (;;) {
        const std::size_t gotA = readFull(inA, blockA.data(), blockA.size());
        const std::size_t gotB = readFull(inB, blockB.data(), blockB.size());
        if (gotA != gotB || std::memcmp(blockA.data(), blockB.data(), gotA) != 0)
            return false;
        // Both counts are equal here, so zero means both files ended without a difference; two
        // empty files are the same.
        if (gotA == 0)
            return true;
    }
}
