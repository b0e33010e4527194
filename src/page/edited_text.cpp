#include "page/edited_text.h"

#include "core/line_io.h"
#include "platform/files.h"

namespace {

// The edit lines one at a time, each with the news whether it is the last.
class VectorEditLines {
  public:
    explicit VectorEditLines(const std::vector<std::string>& lines) : lines_(lines) {}

    bool next(std::string& line, bool& isLast)
    {
        if (index_ >= lines_.size())
            return false;
        line = lines_[index_++];
        isLast = index_ == lines_.size();
        return true;
    }

  private:
    const std::vector<std::string>& lines_;
    std::size_t index_ = 0;
};

class FileEditLines {
  public:
    explicit FileEditLines(const std::filesystem::path& file) { reader_.open(file); }

    bool next(std::string& line, bool& isLast)
    {
        if (!reader_.isOpen() || reader_.atEnd())
            return false;
        reader_.readLineInto(line, lineEnd_);
        isLast = reader_.atEnd();
        return true;
    }

  private:
    LineReader reader_;
    std::string lineEnd_;
};

// The conversion, reading one line ahead at most: only the line being built
// and the one after it are held, however long the edited text is.
template <typename EditLines, typename Emit>
void convertLines(EditLines& edit, const std::string& fieldIndent, Emit&& emit)
{
    auto blank = [&](const std::string& line) { return line.empty() || line == fieldIndent; };
    const auto emitText = [&](const std::string& line) {
        if (!line.empty() && line != "<br>")
            emit(line);
    };

    std::string line;
    bool lineIsLast = true;
    // Reading past the end of a file yields an empty line.
    if (!edit.next(line, lineIsLast)) {
        line.clear();
        lineIsLast = true;
    }

    // Blank lines before the first text: one line, the indent with a "<br>"
    // for every blank line after the first.
    std::size_t leading = 0;
    while (blank(line)) {
        ++leading;
        if (lineIsLast)
            break;
        edit.next(line, lineIsLast);
    }
    if (leading > 0) {
        std::string first = fieldIndent;
        for (std::size_t i = 1; i < leading; ++i)
            first += "<br>";
        emit(first);
        if (lineIsLast && blank(line))
            return;  // the whole text was blank
    }

    std::string ahead;
    bool aheadIsLast = false;
    while (true) {
        if (lineIsLast) {
            emitText(line);
            return;
        }
        // Every blank line that follows, the file's last line excepted, adds
        // a "<br>"; empty lines let the look-ahead go on, any other line
        // stops it and is the next one to write.
        do {
            edit.next(ahead, aheadIsLast);
            if (!aheadIsLast && blank(ahead))
                line += "<br>";
        } while (ahead.empty() && !aheadIsLast);
        emitText(line);
        if (aheadIsLast && ahead.empty())
            return;
        line.swap(ahead);
        lineIsLast = aheadIsLast;
    }
}

}  // namespace

std::vector<std::string> convertEditedLines(const std::vector<std::string>& editLines,
                                            const std::string& fieldIndent)
{
    std::vector<std::string> page;
    VectorEditLines edit(editLines);
    convertLines(edit, fieldIndent, [&page](const std::string& line) { page.push_back(line); });
    return page;
}

void forEachConvertedLine(const std::filesystem::path& editFile, const std::string& fieldIndent,
                          const std::function<void(const std::string&)>& take)
{
    FileEditLines edit(editFile);
    convertLines(edit, fieldIndent, take);
}

bool normaliseEditFile(const std::filesystem::path& editFile, const std::filesystem::path& buffer)
{
    // Line by line through a buffer file: the edit file may be as large as
    // the page.
    LineWriter out;
    if (out.open(buffer, LineWriter::Mode::Create, FileAccess::OwnerOnly, Durability::WorkFile) !=
        0)
        return false;
    LineReader in;
    bool lastLineEmpty = false;
    if (in.open(editFile) == 0) {
        std::string line;
        std::string lineEnd;
        while (!in.atEnd()) {
            in.readLineInto(line, lineEnd);
            out.write(line);
            out.write(editorLineEnd());
            lastLineEmpty = line.empty();
        }
    }
    if (!lastLineEmpty)
        out.write(editorLineEnd());
    return out.close() && replaceFile(buffer, editFile, Durability::WorkFile);
}
