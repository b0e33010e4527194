// The exit codes of a command-line run: the one table that `--help` is
// written from, that the outcome map takes its codes from, and that a test
// holds the README and the man page to.
#pragma once

#include <string_view>

inline constexpr int kExitDone = 0;
inline constexpr int kExitCannotStart = 1;
inline constexpr int kExitFetchFailed = 2;
inline constexpr int kExitLoginFailed = 3;
inline constexpr int kExitFileMissing = 4;
inline constexpr int kExitFieldMissing = 5;
inline constexpr int kExitEditorFailed = 6;
inline constexpr int kExitUploadFailed = 7;
inline constexpr int kExitPageChanged = 8;
inline constexpr int kExitFileError = 9;
inline constexpr int kExitAnotherCopyRuns = 10;
inline constexpr int kExitCertificateNotTrusted = 11;
inline constexpr int kExitTlsNotOffered = 12;
inline constexpr int kExitNotSent = 13;
inline constexpr int kExitUsageError = 14;

struct ExitCodeLine {
    int code;
    std::string_view help;  // its line in `--help`
};

inline constexpr ExitCodeLine kExitCodes[] = {
    {kExitDone, "opgeslagen op de server, of niets te versturen"},
    {kExitCannotStart, "Wexel kan niet starten"},
    {kExitFetchFailed, "ophalen mislukt, te traag, gestopt, te groot of onvolledig"},
    {kExitLoginFailed, "inloggen mislukt"},
    {kExitFileMissing, "bestand niet gevonden"},
    {kExitFieldMissing, "veld niet gevonden (ook: pagina leeg)"},
    {kExitEditorFailed, "teksteditor start niet, of sloot meteen zonder dat bewerken klaar was"},
    {kExitUploadFailed, "opslaan mislukt (bewaard)"},
    {kExitPageChanged, "pagina intussen gewijzigd"},
    {kExitFileError, "werkbestand onleesbaar"},
    {kExitAnotherCopyRuns, "Wexel draait al"},
    {kExitCertificateNotTrusted, "certificaat of serversleutel niet vertrouwd"},
    {kExitTlsNotOffered, "server biedt geen TLS meer"},
    {kExitNotSent, "na het voorbeeld niet verstuurd (bewaard), of --voorbeeld zonder terminal"},
    {kExitUsageError, "onbekende optie; de gebruikstekst staat op standaardfout"},
};
