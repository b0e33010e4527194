/*
 * Reads an X.509 certificate from its DER bytes into facts that can be shown and compared, and
 * judges those facts. A small reader walks the nested elements in their fixed order;
 * certificateFacts opens each level with a new reader over the contents of the one above and hands
 * the parts to helpers for names, dates, key length and digest. The readers work on views into the
 * caller's bytes, while the facts hold strings of their own and may outlive them. The judging
 * functions need only the facts, and the form checks only a text. No signature is verified here.
 */
#include "trust/certificate.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>

#include "trust/sha256.h"

namespace {

// One DER element: its tag, its whole encoding and its contents.
struct Element {
    std::uint8_t tag = 0;
    // Tag, length bytes and contents together, as the hashes and name comparisons need them; a
    // nested reader gets `contents`. Both are views into the input, which must outlive them.
    std::string_view whole;
    std::string_view contents;
};

// Reads elements one after another from a DER text. Every length is checked
// against what is left, so a damaged or hostile certificate only ends the
// reading.
class DerReader {
  public:
    explicit DerReader(std::string_view bytes) : rest_(bytes) {}

    bool atEnd() const { return rest_.empty(); }

    // Takes the element at the front and moves past it. On failure nothing is consumed, so a
    // `while` loop over next() ends at the first unreadable element just as at the end of the
    // text.
    std::optional<Element> next()
    {
        if (rest_.size() < 2)
            return std::nullopt;
        const auto tag = static_cast<std::uint8_t>(rest_[0]);
        if ((tag & 0x1F) == 0x1F)
            return std::nullopt;  // long tags do not occur in certificates
        // Below 0x80 this byte is the length itself; otherwise its low seven bits count the length
        // bytes that follow. For 30 82 02 10 the count is 2, the length 0x0210 = 528 and the
        // header 4 bytes, 532 in all.
        std::size_t length = static_cast<std::uint8_t>(rest_[1]);
        std::size_t header = 2;
        if (length & 0x80) {
            const std::size_t count = length & 0x7F;
            // A count of 0 is the indefinite form, which DER does not allow. Four bytes at most
            // keep the length within 32 bits, and the size test keeps the loop inside the text.
            if (count == 0 || count > 4 || rest_.size() < 2 + count)
                return std::nullopt;
            length = 0;
            for (std::size_t i = 0; i < count; ++i)
                length = length << 8 | static_cast<std::uint8_t>(rest_[2 + i]);
            header += count;
        }
        // `header` bytes are known to be there, so the subtraction cannot wrap; comparing header +
        // length could overflow where size_t has 32 bits.
        if (length > rest_.size() - header)
            return std::nullopt;
        Element element{tag, rest_.substr(0, header + length), rest_.substr(header, length)};
        rest_.remove_prefix(header + length);
        return element;
    }

    // The next element when it has `tag`; otherwise nothing, and nothing read.
    std::optional<Element> nextIf(std::uint8_t tag)
    {
        if (rest_.empty() || static_cast<std::uint8_t>(rest_[0]) != tag)
            return std::nullopt;
        return next();
    }

  private:
    std::string_view rest_;
};

// In a tag byte the low five bits are the number, 0x20 marks an element that holds others, and
// 0x80 a number whose meaning depends on its place. So 0xA3 is a field [3] with elements inside,
// and 0x82 a plain [2].
constexpr std::uint8_t kSequence = 0x30;
constexpr std::uint8_t kSet = 0x31;
constexpr std::uint8_t kObjectId = 0x06;
constexpr std::uint8_t kOctetString = 0x04;
constexpr std::uint8_t kBoolean = 0x01;
constexpr std::uint8_t kInteger = 0x02;
constexpr std::uint8_t kBitString = 0x03;
constexpr std::uint8_t kPssHashTag = 0xA0;
constexpr std::uint8_t kUtcTime = 0x17;
constexpr std::uint8_t kGeneralizedTime = 0x18;
// The same byte as kPssHashTag: [0] is the version in a certificate's body, but the hash in
// RSA-PSS parameters.
constexpr std::uint8_t kVersionTag = 0xA0;
constexpr std::uint8_t kExtensionsTag = 0xA3;
constexpr std::uint8_t kDnsNameTag = 0x82;
constexpr std::uint8_t kIpAddressTag = 0x87;

// Object ids as the contents of their element, without tag and length. A string_view made from a
// literal stops at the first zero byte; none of these ids holds one, and an id that does would
// need an explicit length.
constexpr std::string_view kCommonNameOid = "\x55\x04\x03";
constexpr std::string_view kSubjectAltNameOid = "\x55\x1D\x11";
constexpr std::string_view kRsaKeyOid = "\x2A\x86\x48\x86\xF7\x0D\x01\x01\x01";
constexpr std::string_view kRsaPssOid = "\x2A\x86\x48\x86\xF7\x0D\x01\x01\x0A";

// Signature algorithms over a broken digest, and hashes of RSA-PSS.
struct DigestOid {
    std::string_view oid;
    std::string_view digest;
};
constexpr DigestOid kBrokenSignatures[] = {
    {"\x2A\x86\x48\x86\xF7\x0D\x01\x01\x02", "MD2"},    // md2WithRSAEncryption
    {"\x2A\x86\x48\x86\xF7\x0D\x01\x01\x04", "MD5"},    // md5WithRSAEncryption
    {"\x2A\x86\x48\x86\xF7\x0D\x01\x01\x05", "SHA-1"},  // sha1WithRSAEncryption
    {"\x2B\x0E\x03\x02\x1D", "SHA-1"},                  // sha1WithRSA (OIW)
    {"\x2A\x86\x48\xCE\x3D\x04\x01", "SHA-1"},          // ecdsa-with-SHA1
    {"\x2A\x86\x48\xCE\x38\x04\x03", "SHA-1"},          // dsa-with-sha1
};
constexpr DigestOid kBrokenHashes[] = {
    {"\x2B\x0E\x03\x02\x1A", "SHA-1"},
    {"\x2A\x86\x48\x86\xF7\x0D\x02\x05", "MD5"},
};

// 32 bytes give 64 digits and 31 colons, the 95 characters that isFingerprint asks for; both must
// keep to upper case.
std::string hexPairs(const Sha256Digest& digest)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : digest) {
        if (!text.empty())
            text += ':';
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

std::string_view asBytes(const Sha256Digest& digest)
{
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

// "YYMMDDHHMMSSZ" (UTCTime, 1950 to 2049) or "YYYYMMDDHHMMSSZ".
std::optional<long long> certificateTime(const Element& element)
{
    std::string_view text = element.contents;
    // After the year come ten digits and "Z", so the text has 13 or 15 characters; fractions of a
    // second and time zone offsets are refused.
    const std::size_t yearDigits = element.tag == kUtcTime ? 2 : 4;
    if (text.size() != yearDigits + 11 || text.back() != 'Z' ||
        !std::all_of(text.begin(), text.end() - 1, [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    int year = number(0, yearDigits);
    // 49 becomes 2049 and 50 becomes 1950.
    if (yearDigits == 2)
        year += year < 50 ? 2000 : 1900;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year},
                              month{static_cast<unsigned>(number(yearDigits, 2))},
                              day{static_cast<unsigned>(number(yearDigits + 2, 2))}};
    // Refuses dates the calendar lacks, such as month 13 or 30 February.
    if (!date.ok())
        return std::nullopt;
    const std::size_t clock = yearDigits + 4;
    // Dividing by seconds(1) turns the days into a plain count of seconds. "261215120056Z" is day
    // 20802, so 1797292800 + 12 * 3600 + 0 * 60 + 56 = 1797336056.
    return sys_days{date}.time_since_epoch() / seconds(1) + number(clock, 2) * 3600LL +
           number(clock + 2, 2) * 60LL + number(clock + 4, 2);
}

std::optional<long long> readTime(DerReader& reader)
{
    const auto element = reader.next();
    if (!element || (element->tag != kUtcTime && element->tag != kGeneralizedTime))
        return std::nullopt;
    return certificateTime(*element);
}

std::string ipAddressText(std::string_view bytes)
{
    // `bytes` must be 4 or 16 long, which alternativeNames checks first: any size but 4 is read as
    // 16. Hosts are compared with this text, so its form matters beyond display.
    std::string text;
    if (bytes.size() == 4) {
        for (std::size_t i = 0; i < 4; ++i)
            text += (i ? "." : "") + std::to_string(static_cast<std::uint8_t>(bytes[i]));
        return text;
    }
    // IPv6 in its short form: lower-case groups, the longest run of two or
    // more zero groups as "::".
    std::uint16_t groups[8];
    for (std::size_t i = 0; i < 8; ++i)
        groups[i] = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[2 * i]) << 8 |
                                               static_cast<std::uint8_t>(bytes[2 * i + 1]));
    // Starting at length 1 keeps a lone zero group as "0", and the strict comparison lets the
    // first of two equal runs win. For 2001:db8:0:0:0:0:0:1 the run starts at 2 and is 5 long.
    int bestStart = -1, bestLength = 1;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && groups[j] == 0)
            ++j;
        if (j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        if (i == bestStart) {
            text += "::";
            // With the loop's own ++i this passes the whole run: from 2 to 6, then on to group 7.
            i += bestLength - 1;
            continue;
        }
        if (!text.empty() && !text.ends_with(':'))
            text += ':';
        std::string group;
        for (int shift = 12; shift >= 0; shift -= 4) {
            const int digit = (groups[i] >> shift) & 0xF;
            // Leading zeros are dropped, but the last digit stays even when it is zero: 0x0DB8
            // gives "db8" and 0 gives "0".
            if (digit || !group.empty() || shift == 0)
                group += kHex[digit];
        }
        text += group;
    }
    return text;
}

// A name as the certificate holds it, made safe to show: anything but
// printable ASCII becomes "?", so a certificate cannot write to the screen.
std::string printableName(std::string_view bytes)
{
    std::string text;
    for (unsigned char c : bytes.substr(0, 253))
        text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    return text;
}

// The subjectAltName's DNS names and IP addresses.
std::vector<std::string> alternativeNames(std::string_view extensionValue)
{
    std::vector<std::string> names;
    DerReader outer(extensionValue);
    const auto list = outer.nextIf(kSequence);
    if (!list)
        return names;
    DerReader reader(list->contents);
    // Other kinds of name, such as e-mail addresses, are passed over.
    while (const auto name = reader.next()) {
        if (name->tag == kDnsNameTag)
            names.push_back(printableName(name->contents));
        else if (name->tag == kIpAddressTag &&
                 (name->contents.size() == 4 || name->contents.size() == 16))
            names.push_back(ipAddressText(name->contents));
    }
    return names;
}

// The last common name of a Name (a sequence of sets of type and value).
std::optional<std::string> commonName(std::string_view name)
{
    std::optional<std::string> found;
    DerReader sets(name);
    while (const auto set = sets.next()) {
        if (set->tag != kSet)
            continue;
        DerReader pairs(set->contents);
        while (const auto pair = pairs.nextIf(kSequence)) {
            DerReader parts(pair->contents);
            // If the first part is no object id, nextIf leaves it in place and next() takes it as
            // the value; the empty `type` then drops the pair. The value's own tag is not looked
            // at, so any string type will do.
            const auto type = parts.nextIf(kObjectId);
            const auto value = parts.next();
            if (type && value && type->contents == kCommonNameOid)
                found = printableName(value->contents);
        }
    }
    return found;
}

// The subjectAltName extension's value, when the extensions hold one.
std::optional<std::string_view> subjectAltName(std::string_view extensions)
{
    DerReader outer(extensions);
    const auto list = outer.nextIf(kSequence);
    if (!list)
        return std::nullopt;
    DerReader reader(list->contents);
    while (const auto extension = reader.nextIf(kSequence)) {
        DerReader parts(extension->contents);
        const auto id = parts.nextIf(kObjectId);
        // nextIf reads nothing when the flag is absent, so the value comes next either way.
        parts.nextIf(kBoolean);  // "critical", when present
        const auto value = parts.nextIf(kOctetString);
        if (id && value && id->contents == kSubjectAltNameOid)
            return value->contents;
    }
    return std::nullopt;
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool nameMatches(std::string_view pattern, std::string_view host)
{
    const std::string name = lowerCase(pattern);
    const std::string wanted = lowerCase(host);
    if (name == wanted)
        return true;
    // "*.example.nl" covers "www.example.nl", not "example.nl" nor "a.b.example.nl".
    if (!name.starts_with("*.") || name.size() < 4)
        return false;
    // The host from its first dot on must equal the pattern without its "*", which is why one
    // label at most can stand before it; dot > 0 asks for a label that is not empty.
    const std::size_t dot = wanted.find('.');
    return dot != std::string::npos && dot > 0 &&
           std::string_view(wanted).substr(dot) == std::string_view(name).substr(1);
}

std::string digestOf(std::string_view oid, const auto& table)
{
    for (const DigestOid& entry : table) {
        if (entry.oid == oid)
            return std::string(entry.digest);
    }
    return "";
}

// The broken digest of a signature algorithm (a sequence of an object id
// and its parameters), "" for a sound one. RSA-PSS names its hash in its
// parameters, SHA-1 when it names none.
std::string brokenDigestOf(std::string_view algorithm)
{
    DerReader parts(algorithm);
    const auto id = parts.nextIf(kObjectId);
    if (!id)
        return "";
    if (id->contents != kRsaPssOid)
        return digestOf(id->contents, kBrokenSignatures);
    // The hash sits two levels down: the [0] field wraps an algorithm sequence, which begins with
    // the object id. Absent parameters or an absent field mean the standard's default, hence
    // "SHA-1" on both early returns.
    const auto parameters = parts.nextIf(kSequence);
    if (!parameters)
        return "SHA-1";
    DerReader fields(parameters->contents);
    const auto hash = fields.nextIf(kPssHashTag);
    if (!hash)
        return "SHA-1";
    DerReader hashField(hash->contents);
    const auto hashAlgorithm = hashField.nextIf(kSequence);
    DerReader hashParts(hashAlgorithm ? hashAlgorithm->contents : std::string_view());
    const auto hashId = hashParts.nextIf(kObjectId);
    return hashId ? digestOf(hashId->contents, kBrokenHashes) : "";
}

// The length in bits of an RSA key (SubjectPublicKeyInfo); 0 for another.
int rsaKeyBits(std::string_view publicKeyInfo)
{
    DerReader parts(publicKeyInfo);
    const auto algorithm = parts.nextIf(kSequence);
    const auto key = parts.nextIf(kBitString);
    if (!algorithm || !key || key->contents.empty())
        return 0;
    DerReader algorithmParts(algorithm->contents);
    const auto id = algorithmParts.nextIf(kObjectId);
    if (!id || id->contents != kRsaKeyOid)
        return 0;
    DerReader keyReader(key->contents.substr(1));  // after the count of unused bits
    const auto numbers = keyReader.nextIf(kSequence);
    // An empty view stands in for a missing sequence, so the check of the modulus covers both
    // failures.
    DerReader numberReader(numbers ? numbers->contents : std::string_view());
    const auto modulus = numberReader.nextIf(kInteger);
    if (!modulus)
        return 0;
    std::string_view bytes = modulus->contents;
    // DER integers are signed, so a modulus with its top bit set has a zero byte in front that
    // does not count towards the length.
    while (!bytes.empty() && bytes.front() == '\0')
        bytes.remove_prefix(1);
    if (bytes.empty())
        return 0;
    // Eight bits for each byte after the first, plus the bits used in the first: 128 bytes
    // beginning with 0x80 or more give 127 * 8 + 8 = 1024.
    int bits = static_cast<int>(bytes.size() - 1) * 8;
    for (auto first = static_cast<std::uint8_t>(bytes.front()); first; first >>= 1)
        ++bits;
    return bits;
}

}  // namespace

CertificateWeakness certificateWeakness(const CertificateFacts& facts)
{
    // 0 stands for a key that is not RSA and must not count as short. The key is judged before the
    // digest, so a certificate with both troubles reports ShortRsaKey.
    if (facts.rsaKeyBits > 0 && facts.rsaKeyBits < kShortestRsaKeyBits)
        return CertificateWeakness::ShortRsaKey;
    if (!facts.brokenDigest.empty())
        return CertificateWeakness::BrokenDigest;
    return CertificateWeakness::None;
}

std::optional<CertificateFacts> certificateFacts(std::string_view der)
{
    DerReader top(der);
    const auto certificate = top.nextIf(kSequence);
    if (!certificate)
        return std::nullopt;
    DerReader parts(certificate->contents);
    const auto body = parts.nextIf(kSequence);
    const auto signatureAlgorithm = parts.nextIf(kSequence);
    if (!body || !signatureAlgorithm)
        return std::nullopt;

    // The body's fields are known by their order alone, so each must be read even when unused:
    // `serial` and `algorithm` are there to be moved past. The version may be absent. If another
    // of them comes up empty, the certificate is refused.
    DerReader fields(body->contents);
    fields.nextIf(kVersionTag);
    const auto serial = fields.next();
    const auto algorithm = fields.nextIf(kSequence);
    const auto issuer = fields.nextIf(kSequence);
    const auto validity = fields.nextIf(kSequence);
    const auto subject = fields.nextIf(kSequence);
    const auto publicKey = fields.nextIf(kSequence);
    if (!serial || !algorithm || !issuer || !validity || !subject || !publicKey)
        return std::nullopt;

    CertificateFacts facts;
    DerReader dates(validity->contents);
    const auto from = readTime(dates);
    const auto until = readTime(dates);
    if (!from || !until)
        return std::nullopt;
    facts.validFrom = *from;
    facts.validUntil = *until;

    // The optional unique identifiers ([1], [2]) may stand before the
    // extensions ([3]).
    std::optional<std::string_view> altNames;
    while (const auto element = fields.next()) {
        if (element->tag == kExtensionsTag)
            altNames = subjectAltName(element->contents);
    }
    if (altNames)
        facts.names = alternativeNames(*altNames);
    // The common name counts only when subjectAltName gave no DNS name or IP address, also when
    // the extension is there but lists other kinds alone.
    if (facts.names.empty()) {
        if (auto name = commonName(subject->contents))
            facts.names.push_back(std::move(*name));
    }

    // Hashes the certificate element and not `der`, so bytes after the certificate do not change
    // the fingerprint.
    facts.fingerprint = hexPairs(sha256(certificate->whole));
    facts.pinnedKey = "sha256//" + base64Encode(asBytes(sha256(publicKey->whole)));
    // Compares the encoded bytes: the same name written in another string type counts as
    // different.
    facts.selfIssued = issuer->whole == subject->whole;
    facts.rsaKeyBits = rsaKeyBits(publicKey->contents);
    facts.brokenDigest = brokenDigestOf(signatureAlgorithm->contents);
    return facts;
}

std::optional<std::string> derFromPem(std::string_view pem)
{
    constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
    constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
    const std::size_t begin = pem.find(kBegin);
    if (begin == std::string_view::npos)
        return std::nullopt;
    const std::size_t start = begin + kBegin.size();
    // Searching from `start` passes over an end marker that stands before the begin marker.
    const std::size_t end = pem.find(kEnd, start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return base64Decode(pem.substr(start, end - start));
}

bool certificateNamesHost(const CertificateFacts& facts, std::string_view host)
{
    // "[::1]" as typed for an IPv6 address.
    if (host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    // Addresses are compared as text too, so an IPv6 host matches in the short form that
    // ipAddressText writes.
    return std::any_of(facts.names.begin(), facts.names.end(),
                       [&](const std::string& name) { return nameMatches(name, host); });
}

CertificateProblem problemFromFacts(const CertificateFacts& facts, std::string_view host,
                                    long long now)
{
    // Both ends belong to the period: at validUntil itself the certificate still counts. `now` is
    // in seconds since 1970, as the dates are. The order of the tests decides what is reported
    // when several problems apply.
    if (now > facts.validUntil)
        return CertificateProblem::Expired;
    if (now < facts.validFrom)
        return CertificateProblem::NotYetValid;
    if (!certificateNamesHost(facts, host))
        return CertificateProblem::NameMismatch;
    return facts.selfIssued ? CertificateProblem::SelfSigned : CertificateProblem::UnknownIssuer;
}

bool isFingerprint(std::string_view text)
{
    if (text.size() != 32 * 3 - 1)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Every third character is a colon: index 2 is the first one, and the last index, 94, is a
        // digit. Lower case is refused, as hexPairs does not write it.
        if (i % 3 == 2 ? c != ':'
                       : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

bool isPinnedKey(std::string_view text)
{
    constexpr std::string_view kPrefix = "sha256//";
    if (!text.starts_with(kPrefix))
        return false;
    const auto digest = base64Decode(text.substr(kPrefix.size()));
    // 32 bytes take 44 Base64 characters, eleven groups of four. The length is tested besides the
    // digest because the decoder also takes text with line breaks, as derFromPem hands it.
    return digest && digest->size() == 32 && text.size() == kPrefix.size() + 44;
}
