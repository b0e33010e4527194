/*
 * Turns one refused certificate into Dutch text in two shapes: free-length lines for the console
 * and a page of 22 rows of 72 characters. Both builders put the same tests to the refusal (weak,
 * changed since it was kept, helped by another name), so console and page give matching advice.
 * trustPageRows first gathers lines of any length and only at the end passes each through row()
 * and fills up the page. The certificate is optional, so each path checks that it is there before
 * reading its facts. Nothing is stored between calls; the texts depend on the refusal alone.
 */
#include "trust/certificate_texts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kPageWidth = 72;
constexpr int kPageRows = 22;
// Four blanks of indent leave 18 characters for a label. "Eerder vertrouwd:" takes 17, so one
// blank still parts it from its value.
constexpr std::size_t kLabelWidth = 22;  // the values begin in column 23
// With three rows of names the longest page comes to 20 lines: a weak or a changed certificate
// with a kept fingerprint. A higher number, or new lines in trustPageRows, must stay within
// kPageRows, as the page is cut there.
constexpr std::size_t kNameRows = 3;     // rows for the names on the page
constexpr char kIndent[] = "    ";

// `text` cut or filled with blanks to a whole row.
std::string row(std::string_view text)
{
    std::string line(text.substr(0, kPageWidth));
    line.resize(kPageWidth, ' ');
    return line;
}

std::string labelled(std::string_view label, std::string_view value)
{
    std::string line = kIndent + std::string(label);
    // resize also cuts, so a label of more than 18 characters would lose its end rather than push
    // the value out of its column.
    line.resize(kLabelWidth, ' ');
    return line + std::string(value);
}

// The host the person typed, without port or brackets, to compare with
// the certificate's names.
std::string hostOf(std::string_view server)
{
    // "[::1]:21" gives "::1": the bracket closes at index 4, so 3 characters are taken from index
    // 1.
    if (server.starts_with('['))
        return std::string(server.substr(1, server.find(']') - 1));
    // Exactly one colon means host and port. Two or more without brackets are an IPv6 address such
    // as "::1", which has to stay whole.
    if (std::count(server.begin(), server.end(), ':') == 1)
        return std::string(server.substr(0, server.find(':')));
    return std::string(server);
}

bool nameDiffers(const CertificateRefusal& refusal)
{
    // A certificate without names counts as not differing, since there would be no name to suggest
    // in its place.
    return refusal.certificate && !refusal.certificate->names.empty() &&
           !certificateNamesHost(*refusal.certificate, hostOf(refusal.server));
}

// Another name helps only where the name was all that failed: with an
// unknown issuer or outside its dates the system refuses every name.
bool nameHintHelps(const CertificateRefusal& refusal)
{
    // The problem alone is not enough: a refusal for the name can also carry a changed
    // fingerprint, and the warning must not stand beside advice on how to get connected.
    return refusal.problem == CertificateProblem::NameMismatch && nameDiffers(refusal) &&
           !trustPageWarns(refusal);
}

std::string joinedNames(const std::vector<std::string>& names)
{
    // The console has no row limit, so here the names are all written out, where namesInRows
    // counts the rest.
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "(geen)" : text;
}

// The names over at most kNameRows rows of `width` characters, whole names
// (a name longer than a row is cut); what does not fit is counted at the end.
std::vector<std::string> namesInRows(const std::vector<std::string>& names, std::size_t width)
{
    if (names.empty())
        return {"(geen)"};
    std::vector<std::string> rows(1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The count includes names[i] itself, because it is used when that name is the first one
        // left out.
        const std::string more = "nog " + std::to_string(names.size() - i);
        // The last row keeps room to say how many did not fit.
        const bool lastRow = rows.size() == kNameRows;
        // A name added to the last row must leave space for the count after it, except the final
        // name, which has nothing behind it. With 58 names to go, ", nog 58" takes 8 of the 50
        // characters and 42 remain.
        const std::size_t room =
            lastRow && i + 1 < names.size() ? width - (more.size() + 2) : width;
        const std::string piece = (rows.back().empty() ? "" : ", ") + names[i];
        if (rows.back().size() + piece.size() <= room) {
            rows.back() += piece;
        } else if (rows.back().empty()) {
            // Only the very first name can meet an empty row; later rows are started with a name
            // already in them.
            rows.back() = names[i].substr(0, room);
        } else if (!lastRow) {
            rows.push_back(names[i].substr(0, width));
        } else {
            rows.back() += ", " + more;
            break;
        }
    }
    return rows;
}

bool isWeak(const CertificateRefusal& refusal)
{
    return refusal.certificate &&
           certificateWeakness(*refusal.certificate) != CertificateWeakness::None;
}

// What makes the certificate weak, "" when nothing does.
std::string weaknessText(const CertificateRefusal& refusal)
{
    if (!refusal.certificate)
        return "";
    const CertificateFacts& facts = *refusal.certificate;
    // The None case and a missing certificate both give "", so callers ask isWeak first and add no
    // "Zwak:" line for it.
    switch (certificateWeakness(facts)) {
    case CertificateWeakness::ShortRsaKey:
        return "RSA-sleutel van " + std::to_string(facts.rsaKeyBits) + " bits (minder dan " +
               std::to_string(kShortestRsaKeyBits) + ")";
    case CertificateWeakness::BrokenDigest: return "ondertekend met " + facts.brokenDigest;
    case CertificateWeakness::None: break;
    }
    return "";
}

constexpr char kNoTrustForWeak[] = "Vertrouwen kan niet: geen browser aanvaardt dit certificaat.";
constexpr char kAskForBetter[] = "Vraag uw provider om een certificaat met RSA 2048 en SHA-256.";

// "AA:BB:..." over two rows of 16 bytes each.
std::vector<std::string> fingerprintRows(std::string_view fingerprint)
{
    if (fingerprint.size() <= 48)
        return {std::string(fingerprint)};
    // Sixteen bytes take 47 characters with their colons. The colon at index 47 falls on the break
    // and is dropped, so the second row starts at index 48.
    return {std::string(fingerprint.substr(0, 47)), std::string(fingerprint.substr(48))};
}

}  // namespace

std::string_view problemText(CertificateProblem problem)
{
    // There is no default label, so a compiler that checks switches can point out a missing
    // enumerator. A value outside the enum gets the text for an unknown issuer.
    switch (problem) {
    case CertificateProblem::UnknownIssuer: return "onbekende uitgever";
    case CertificateProblem::SelfSigned: return "zelfondertekend";
    case CertificateProblem::Expired: return "verlopen";
    case CertificateProblem::NotYetValid: return "nog niet geldig";
    case CertificateProblem::NameMismatch: return "naam komt niet overeen";
    case CertificateProblem::Changed: return "ander certificaat dan eerder vertrouwd";
    case CertificateProblem::Weak: return "zwak certificaat";
    }
    return "onbekende uitgever";
}

std::string dutchDate(long long secondsSince1970)
{
    using namespace std::chrono;
    // floor rounds down to the start of the UTC day, also before 1970: -1 gives 31-12-1969, where
    // plain truncation would give 01-01-1970.
    const year_month_day date{floor<days>(sys_seconds{seconds{secondsSince1970}})};
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return text;
}

std::vector<std::string> certificateConsoleLines(const CertificateRefusal& refusal)
{
    std::vector<std::string> lines;
    lines.push_back("Server: " + refusal.server);
    lines.push_back("Reden: " + std::string(problemText(refusal.problem)));
    // Everything below reads the facts, so an unreadable certificate ends the list here.
    if (!refusal.certificate) {
        lines.push_back("Het certificaat kon niet worden gelezen.");
        return lines;
    }
    const CertificateFacts& facts = *refusal.certificate;
    if (isWeak(refusal))
        lines.push_back("Zwak: " + weaknessText(refusal));
    lines.push_back("Geldig voor: " + joinedNames(facts.names));
    if (nameHintHelps(refusal))
        lines.push_back("Gebruik een van deze namen als server in het profiel.");
    lines.push_back("Geldig van " + dutchDate(facts.validFrom) + " tot " +
                    dutchDate(facts.validUntil));
    lines.push_back("Vingerafdruk (SHA-256): " + facts.fingerprint);
    // Compared by fingerprint and not by the problem, so the earlier one is also shown when
    // another reason was reported.
    if (!refusal.keptFingerprint.empty() && refusal.keptFingerprint != facts.fingerprint)
        lines.push_back("Eerder vertrouwd: " + refusal.keptFingerprint);
    if (isWeak(refusal)) {
        lines.push_back(kNoTrustForWeak);
        lines.push_back(kAskForBetter);
    } else {
        lines.push_back("Vertrouwen kan in het venster: start Wexel zonder argumenten, Home.");
    }
    return lines;
}

std::vector<std::string> trustPageRows(const CertificateRefusal& refusal)
{
    // Kept apart from the branches at the end: a weak certificate that also changed gets the
    // warning heading, but no question.
    const bool warns = trustPageWarns(refusal);
    std::vector<std::string> lines = {"", ""};
    lines.push_back(kIndent + std::string(warns ? kChangedHeading
                                                : "Het certificaat van deze server wordt niet "
                                                  "vertrouwd."));
    lines.push_back("");
    lines.push_back(labelled("Server:", refusal.server));
    lines.push_back(labelled("Reden:", problemText(refusal.problem)));
    if (refusal.certificate) {
        const CertificateFacts& facts = *refusal.certificate;
        if (isWeak(refusal))
            lines.push_back(labelled("Zwak:", weaknessText(refusal)));
        const auto names = namesInRows(facts.names, kPageWidth - kLabelWidth);
        // Only the first row carries the label; the following ones get a blank one and line up
        // below it.
        for (std::size_t i = 0; i < names.size(); ++i)
            lines.push_back(labelled(i == 0 ? "Geldig voor:" : "", names[i]));
        if (nameHintHelps(refusal))
            lines.push_back(labelled("", "(gebruik die naam als FTP-server)"));
        lines.push_back(labelled("Geldig:", dutchDate(facts.validFrom) + " tot " +
                                                dutchDate(facts.validUntil)));
        const auto fingerprint = fingerprintRows(facts.fingerprint);
        for (std::size_t i = 0; i < fingerprint.size(); ++i)
            lines.push_back(labelled(i == 0 ? "Vingerafdruk:" : "", fingerprint[i]));
        if (!refusal.keptFingerprint.empty() && refusal.keptFingerprint != facts.fingerprint) {
            const auto kept = fingerprintRows(refusal.keptFingerprint);
            for (std::size_t i = 0; i < kept.size(); ++i)
                lines.push_back(labelled(i == 0 ? "Eerder vertrouwd:" : "", kept[i]));
        }
    } else {
        lines.push_back(labelled("", "(het certificaat kon niet worden gelezen)"));
    }
    lines.push_back("");
    // The order matters: weak comes before changed, or a weak certificate with a kept fingerprint
    // would still be offered for trust.
    if (isWeak(refusal)) {
        // Nobody should trust it by hand either: no question.
        lines.push_back(kIndent + std::string(kNoTrustForWeak));
        lines.push_back(kIndent + std::string(kAskForBetter));
        lines.push_back("");
        lines.push_back(kIndent + std::string("Druk op een toets."));
    } else if (warns) {
        // A changed certificate is what someone in between would show: the
        // safe answer is n, unless the provider said it was replaced.
        lines.push_back(kIndent + std::string("Een ander certificaat kan betekenen dat iemand "
                                              "meekijkt."));
        lines.push_back(kIndent + std::string("Druk n (veilig: er wordt niets verstuurd), tenzij "
                                              "uw"));
        lines.push_back(kIndent + std::string("provider meldde dat het certificaat vervangen is."));
        lines.push_back("");
        lines.push_back(kIndent + std::string("Vertrouwen? (j/n)"));
    } else if (refusal.certificate) {
        lines.push_back(kIndent +
                        std::string("Vergelijk de vingerafdruk met die van uw provider."));
        lines.push_back(kIndent +
                        std::string("Ja: Wexel onthoudt dit certificaat voor deze server."));
        lines.push_back("");
        lines.push_back(kIndent + std::string("Vertrouwen? (j/n)"));
    } else {
        // Nothing to keep: trust cannot be given.
        lines.push_back(kIndent + std::string("Druk op een toets."));
    }

    std::vector<std::string> rows;
    for (const std::string& line : lines)
        rows.push_back(row(line));
    // Adds blank rows up to 22, and would drop the last ones, the question first, if the lines
    // above ever grew past that.
    rows.resize(kPageRows, row(""));
    return rows;
}

bool trustPageWarns(const CertificateRefusal& refusal)
{
    // An empty kept fingerprint means nothing was trusted before, so a first visit does not warn.
    // The comparison is on the text as it stands: the same bytes in other letter case would count
    // as a change.
    return refusal.certificate && !refusal.keptFingerprint.empty() &&
           refusal.keptFingerprint != refusal.certificate->fingerprint;
}
