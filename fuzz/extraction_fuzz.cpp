// A page and an edit of any bytes through the field cycle's file steps:
// extraction, the edit file's normalisation, the rebuild. Checked: nothing
// crashes; the field is found exactly when the page has its start marker
// with an end marker after it; every byte before the end of the start
// marker's line and from the start of the end marker's line on reaches the
// rebuilt page unchanged.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support/test_folder.h"
#include "fuzz_support.h"
#include "page/edited_text.h"
#include "page/field_extraction.h"
#include "page/rebuild.h"
#include "page_text.h"

namespace fs = std::filesystem;

namespace {

// Field letters: mostly A and B, now and then something odd.
constexpr char kLetters[] = "AAAABBC1@";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string fieldId(1, kLetters[input.byte() % (sizeof kLetters - 1)]);
    const uint8_t edit = input.byte();
    const std::string editText = input.text(200);
    const std::string page = input.rest();

    const fs::path folder = fuzzFolder();
    clearFolder(folder);
    const fs::path pageFile = folder / "pagina.html";
    const fs::path editFile = folder / "wexel.001";
    const fs::path rebuiltFile = folder / "wexel.002";
    writeWholeFile(pageFile, page);

    // Where the field is, found without the program's code: the first start
    // marker and the first end marker on a later line. Only that first field
    // of the letter is edited; later start markers are text of the page.
    const std::vector<SplitLine> lines = splitPage(page);
    const std::string start = fieldStartMarker(fieldId);
    const std::string end = fieldEndMarker(fieldId);
    std::size_t startLine = lines.size();
    std::size_t endLine = lines.size();
    for (std::size_t i = 0; i < lines.size() && endLine == lines.size(); ++i) {
        if (startLine == lines.size()) {
            if (lines[i].text.find(start) != std::string::npos)
                startLine = i;
        } else if (lines[i].text.find(end) != std::string::npos) {
            endLine = i;
        }
    }
    const bool fieldInPage = endLine < lines.size();

    const FieldFile field = extractFieldToFile(pageFile, fieldId, editFile);
    const bool found = field.status == FieldFile::Status::Found;
    FUZZ_CHECK(found == fieldInPage,
               fieldInPage ? "a field with both markers was not found" : "a field was made up");
    if (!found)
        return 0;

    if (edit & 1)
        writeWholeFile(editFile, editText);  // the user's edit, any bytes
    normaliseEditFile(editFile, rebuiltFile);
    const auto comparison =
        rebuildPage(pageFile, {fieldId, editFile, field.fieldIndent}, rebuiltFile);
    FUZZ_CHECK(comparison.has_value(), "a found field could not be put back");
    const std::string rebuilt = readWholeFile(rebuiltFile);
    const std::string before = page.substr(0, lines[startLine].next);
    const std::string after = page.substr(lines[endLine].start);
    FUZZ_CHECK(rebuilt.size() >= before.size() + after.size() &&
                   rebuilt.compare(0, before.size(), before) == 0 &&
                   rebuilt.compare(rebuilt.size() - after.size(), after.size(), after) == 0,
               "a byte outside the field was lost or changed");
    FUZZ_CHECK(*comparison == comparePages(rebuiltFile, pageFile),
               "the rebuild judged the change wrongly");
    return 0;
}
