/*
 * Builds the Dutch texts shown when a server's SSH host key is unknown or differs from the kept
 * one. Both public functions take the same HostKeyRefusal and branch on changed(), so the presence
 * of a kept fingerprint decides the wording and the advice. Console lines keep their natural
 * length, while the trust page is collected as loose lines first and then passed through row() for
 * its fixed shape. Nothing is printed here and no answer is read.
 */
#include "trust/host_key_texts.h"

namespace {

constexpr std::size_t kPageWidth = 72;
constexpr std::size_t kPageRows = 22;
constexpr std::size_t kLabelWidth = 24;  // the values begin in column 25
constexpr char kIndent[] = "    ";

std::string row(const std::string& text)
{
    // Longer text is cut at 72 and shorter text, even an empty one, is filled with blanks. The
    // count is in bytes, so it equals screen columns for ASCII text.
    std::string line = text.substr(0, kPageWidth);
    line.resize(kPageWidth, ' ');
    return line;
}

std::string labelled(const std::string& label, const std::string& value)
{
    std::string line = kIndent + label;
    // "Server:" with its indent takes 11 characters and gets 13 blanks. A label of more than 20
    // characters would lose its end here.
    line.resize(kLabelWidth, ' ');
    return line + value;
}

}  // namespace

std::vector<std::string> hostKeyConsoleLines(const HostKeyRefusal& refusal)
{
    std::vector<std::string> lines;
    lines.push_back("Server: " + refusal.server);
    lines.push_back(refusal.changed()
                        ? "De sleutel van de server wijkt af van de eerder bewaarde sleutel."
                        : "De sleutel van de server is onbekend.");
    lines.push_back("Sleuteltype: " + refusal.key.type);
    lines.push_back("Vingerafdruk: " + refusal.key.fingerprint);
    lines.push_back("Vingerafdruk (oude vorm): " + refusal.key.md5);
    if (refusal.changed()) {
        lines.push_back("Eerder bewaard: " + refusal.keptFingerprint);
        lines.push_back("Vraag uw provider of de sleutel echt veranderd is. Zo ja: verwijder de");
        lines.push_back("regels van deze server uit servers.txt (zie README) en probeer opnieuw.");
    } else {
        lines.push_back("Vergelijk de vingerafdruk met die van uw provider.");
    }
    return lines;
}

std::vector<std::string> hostKeyTrustPageRows(const HostKeyRefusal& refusal)
{
    std::vector<std::string> lines = {"", ""};
    lines.push_back(kIndent +
                    std::string(refusal.changed()
                                    ? "De sleutel van deze server wijkt af van de bewaarde!"
                                    : "De sleutel van deze server is nog onbekend."));
    lines.push_back("");
    lines.push_back(labelled("Server:", refusal.server));
    lines.push_back(labelled("Sleuteltype:", refusal.key.type));
    lines.push_back(labelled("Vingerafdruk:", refusal.key.fingerprint));
    // 72 - 24 leaves 48 characters beside the label column.
    lines.push_back(
        labelled("Oude vorm (MD5):", refusal.key.md5.substr(0, kPageWidth - kLabelWidth)));
    if (refusal.changed())
        lines.push_back(labelled("Eerder bewaard:", refusal.keptFingerprint));
    lines.push_back("");
    if (refusal.changed()) {
        lines.push_back(kIndent +
                        std::string("Er is niets verstuurd. Vraag uw provider of de sleutel"));
        lines.push_back(kIndent +
                        std::string("echt veranderd is; zo ja, laat Wexel de server vergeten"));
        lines.push_back(kIndent + std::string("(zie de handleiding) en probeer opnieuw."));
        lines.push_back("");
        lines.push_back(kIndent + std::string("Druk op een toets."));
    } else {
        lines.push_back(kIndent +
                        std::string("Vergelijk de vingerafdruk met die van uw provider."));
        lines.push_back(kIndent + std::string("Ja: Wexel onthoudt deze sleutel voor deze server."));
        lines.push_back("");
        lines.push_back(kIndent + std::string("Vertrouwen? (j/n)"));
    }
    std::vector<std::string> rows;
    for (const std::string& line : lines)
        rows.push_back(row(line));
    // An unknown key gives 13 lines and a changed one 15, so 9 or 7 blank rows fill the page.
    // Lines added beyond 22 would be dropped here, the closing prompt first.
    rows.resize(kPageRows, row(""));
    return rows;
}
