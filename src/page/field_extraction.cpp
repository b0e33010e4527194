#include "page/field_extraction.h"

#include <filesystem>
#include <string_view>

#include "core/line_io.h"
#include "page/markers.h"
#include "page/page_lines.h"
#include "platform/files.h"

namespace {

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string leadingBlanks(std::string_view line)
{
    return std::string(line.substr(0, line.find_first_not_of(" \t")));
}

// One page line of the field as edit lines: every "<br>" ends an edit line
// and leaves an empty one; the indent of the first "<br>" line is kept apart.
// The line is walked, not cut, so a long line with many breaks stays cheap.
template <typename Emit> void copyFieldLine(std::string_view line, std::string& indent, Emit&& emit)
{
    if (indent.empty() && contains(line, "<br>"))
        indent = leadingBlanks(line);
    const auto withIndent = [&](std::string_view text) {
        if (line.starts_with(indent))
            emit(text);
        else
            emit(indent + std::string(text));
    };
    for (auto br = line.find("<br>"); br != std::string_view::npos; br = line.find("<br>")) {
        const std::string_view before = line.substr(0, br);
        if (!before.empty() && before != indent)
            withIndent(before);
        line.remove_prefix(br + 4);
        if (!line.empty())
            emit(std::string_view());
    }
    if (!line.empty())
        withIndent(line);
    else
        emit(line);
}

}  // namespace

namespace {

// Walks a page one line at a time and hands the edit lines of the field on
// as it meets them, so that only the current line is held in memory.
class FieldScanner {
  public:
    FieldScanner(const std::string& fieldId, std::string& indent)
        : start_(fieldStartMarker(fieldId)), end_(fieldEndMarker(fieldId)), indent_(indent)
    {}

    // `emit` takes each edit line; `fieldStarts` is told where a field begins.
    template <typename Emit, typename FieldStarts>
    void take(const std::string& line, Emit&& emit, FieldStarts&& fieldStarts)
    {
        if (inField_) {
            if (contains(line, end_)) {
                emit(std::string_view());
                inField_ = false;  // the end-marker line is not scanned
            } else {
                copyFieldLine(line, indent_, emit);
            }
            return;
        }
        int code = 0;
        if (markerCharacter(line, code) && code > static_cast<unsigned char>(fieldsPresent_[0]))
            fieldsPresent_ = std::string(1, static_cast<char>(code));
        // Only the first field of the letter is edited: the merge puts the
        // text back into that one alone.
        if (!found_ && contains(line, start_)) {
            found_ = true;
            inField_ = true;
            indentBeforeField_ = indent_;
            fieldStarts();
        }
    }

    // At the end of the page: a field still open has no end marker; its lines
    // count for nothing, so the indent goes back to what it was before it.
    bool finishUnterminated()
    {
        if (inField_)
            indent_ = indentBeforeField_;
        return inField_;
    }

    bool found() const { return found_; }
    const std::string& fieldsPresent() const { return fieldsPresent_; }

  private:
    std::string start_;
    std::string end_;
    std::string& indent_;
    std::string indentBeforeField_;
    std::string fieldsPresent_ = "@";
    bool inField_ = false;
    bool found_ = false;
};

}  // namespace

FieldExtraction extractFieldLines(const std::vector<std::string>& page, const std::string& fieldId)
{
    FieldExtraction result;
    FieldScanner scanner(fieldId, result.fieldIndent);
    std::size_t fieldStart = 0;
    const auto emit = [&](std::string_view line) { result.editLines.emplace_back(line); };
    for (const std::string& line : page)
        scanner.take(line, emit, [&] { fieldStart = result.editLines.size(); });
    result.unterminated = scanner.finishUnterminated();
    if (result.unterminated)
        result.editLines.resize(fieldStart);
    result.found = scanner.found();
    result.fieldsPresent = scanner.fieldsPresent();
    return result;
}

FieldFile extractFieldToFile(const std::filesystem::path& page, const std::string& fieldId,
                             const std::filesystem::path& editFile)
{
    FieldFile result;
    LineReader in;
    std::error_code error;
    if (in.open(page) != 0 || std::filesystem::file_size(page, error) == 0 || error) {
        result.status = FieldFile::Status::NoPage;
        return result;
    }

    // The edit lines go straight to the file: a large field never sits in
    // memory whole.
    LineWriter edit;
    edit.open(editFile, LineWriter::Mode::Create, FileAccess::OwnerOnly, Durability::WorkFile);
    const auto emit = [&edit](std::string_view line) {
        edit.write(line);
        edit.write(editorLineEnd());
    };
    FieldScanner scanner(fieldId, result.fieldIndent);
    std::string line;
    std::string lineEnd;
    while (!in.atEnd()) {
        in.readLineInto(line, lineEnd);
        scanner.take(line, emit, [] {});
    }
    result.fieldsPresent = scanner.fieldsPresent();
    // A short edit file would put a cut field back into the page.
    if (!edit.close()) {
        result.status = FieldFile::Status::EditFileFailed;
        return result;
    }

    if (scanner.finishUnterminated()) {
        writeTextLines(editFile, {});
        result.status = FieldFile::Status::Unterminated;
        return result;
    }
    // A field found writes at least the line end of its last line.
    const std::uintmax_t length = std::filesystem::file_size(editFile, error);
    result.status = !error && length > 0 ? FieldFile::Status::Found : FieldFile::Status::NotFound;
    return result;
}
