// Every message of the message area, in one table: Dutch, exactly 44
// characters (kMessageWidth), centred with blanks. messages_test.cpp checks
// the width of each.
#pragma once

// --- Fetch and upload --------------------------------------------------------
inline constexpr const char* kMessageFetching = "            Bezig met ophalen...            ";
inline constexpr const char* kMessageSaving = "            Bezig met opslaan...            ";
inline constexpr const char* kMessageFetchFailed = "             Ophalen mislukt                ";
inline constexpr const char* kMessageFileMissing = "          Bestand niet gevonden             ";
inline constexpr const char* kMessageLoginFailed = "           Inloggen mislukt                 ";
inline constexpr const char* kMessageUploadFailed = "        Opslaan op de server mislukt        ";
// The same when the edited text was kept: the next Home offers it again.
inline constexpr const char* kMessageUploadFailedKept =
    "Opslaan mislukt, tekst bewaard; probeer Home";
// Escape stopped the transfer.
inline constexpr const char* kMessageCancelled = " Afgebroken, niets verstuurd; opnieuw: Home ";
inline constexpr const char* kMessageCancelledKept = "  Afgebroken, tekst bewaard; probeer Home   ";
// The page passed the largest page the program takes (kLargestPageBytes).
inline constexpr const char* kMessagePageTooLarge = "  Pagina groter dan 256 MB; klopt de naam?  ";
// No size from the server, and an end the last kept version had is missing.
inline constexpr const char* kMessagePageIncomplete =
    "Pagina lijkt onvolledig; probeer later Home ";

// --- Certificates and TLS ------------------------------------------------------
// Neither the system nor a kept trust vouches for the server's certificate.
inline constexpr const char* kMessageCertificateNotTrusted =
    "  Certificaat van de server niet vertrouwd  ";
// The person answered "n" on the trust page.
inline constexpr const char* kMessageCertificateRefused =
    "Certificaat niet vertrouwd, niets verstuurd ";
// The server spoke TLS before and now does not take it (or a relay strips it).
inline constexpr const char* kMessageTlsNotOffered = "Server biedt geen TLS meer, niets verstuurd ";
// SFTP: the host key is not kept, and nobody could be asked.
inline constexpr const char* kMessageHostKeyUnknown =
    "  Serversleutel onbekend, niets verstuurd   ";
// The person answered "n" to the host key.
inline constexpr const char* kMessageHostKeyRefused =
    "  Serversleutel geweigerd, niets verstuurd  ";
// A key of a kept type differs from the kept one.
inline constexpr const char* kMessageHostKeyChanged =
    "Serversleutel wijkt af van bewaarde: gestopt";
// A plain server name whose FTP port refuses while port 22 speaks SSH.
inline constexpr const char* kMessageSftpOnly = " Alleen SFTP: zet sftp:// voor de servernaam";
// The trust was given but the servers' memory could not be written.
inline constexpr const char* kMessageTrustNotKept = "     Vertrouwen kon niet worden bewaard     ";

// --- The field -----------------------------------------------------------------
inline constexpr const char* kMessageNoMarkers = "          Geen ID gevonden                  ";
inline constexpr const char* kMessageFieldMissing = "          ID niet gevonden                  ";
inline constexpr const char* kMessagePageEmpty = "Pagina op de server is leeg, niets verstuurd";
inline constexpr const char* kMessageFieldUnclosed = "     Einde van het veld niet gevonden       ";

// --- The fields present (the status line of a profile) -------------------------
inline constexpr const char* kMessageFieldsUnknown = "   (a, b, c, enz. tm. laatste veld.)        ";
inline constexpr const char* kMessageFieldsA = "       Aanwezige velden: a                  ";
inline constexpr const char* kMessageFieldsAToB = "       Aanwezige velden: a en b             ";
// "a tm " and the last field's letter between these two.
inline constexpr const char* kMessageFieldsRangeStart = "       Aanwezige velden: a tm ";
inline constexpr const char* kMessageFieldsRangeEnd = "             ";

// --- The editor ----------------------------------------------------------------
inline constexpr const char* kMessageEditorInTerminal =
    " De tekst staat open in het terminalvenster ";
// While the editor runs, so a person who cannot find its window knows
// what the program waits for.
inline constexpr const char* kMessageEditorOpen = "   De tekst staat open in de teksteditor    ";
inline constexpr const char* kMessageEditorFailed = "   De teksteditor kan niet worden gestart   ";
// The editor ended at once with the file as it was, and the person said
// they are not done, or nobody could be asked (no terminal).
inline constexpr const char* kMessageEditNotFinished =
    "  Bewerken niet afgerond, niets verstuurd   ";
inline constexpr const char* kMessageEditorEndedAtOnce =
    " Teksteditor sloot meteen, niets verstuurd  ";
// The same when the edit file's text was kept: the next Home offers it.
inline constexpr const char* kMessageEditStoppedKept =
    " Niet verstuurd, tekst bewaard; probeer Home";
inline constexpr const char* kMessageEditorEndedAtOnceKept =
    " Teksteditor sloot meteen; tekst is bewaard ";
// "Not yet" to "Klaar met bewerken?": the window waits on for j.
inline constexpr const char* kMessageEditingGoesOn = " Wexel wacht; sla op, dan j (Esc: stoppen)  ";

// --- How a cycle ended -----------------------------------------------------------
inline constexpr const char* kMessageUploaded = "          Opgeslagen op de server           ";
inline constexpr const char* kMessageUnchanged = "      Niets gewijzigd, niets verstuurd      ";
inline constexpr const char* kMessagePageChanged = "Pagina is intussen gewijzigd, niet verstuurd";
inline constexpr const char* kMessagePageReadOnly = "   Pagina is alleen-lezen, niet verstuurd   ";
inline constexpr const char* kMessageUploadCut = "Opslaan onderbroken, zet vorige versie terug";

// --- The preview in the browser ------------------------------------------------
inline constexpr const char* kMessagePreviewShown = " Het voorbeeld staat open in de webbrowser  ";
// n after the preview: the edit waits at the next Home, as after a failed upload.
inline constexpr const char* kMessagePreviewDeclined =
    "Niet verstuurd, bewaard: Home opent het weer";
inline constexpr const char* kMessagePreviewNotShown =
    "   Voorbeeld niet te tonen, tekst bewaard   ";
inline constexpr const char* kMessagePreviewNeedsTerminal =
    "Voorbeeld vraagt een terminal, niets gedaan ";
inline constexpr const char* kMessagePreviewOn = " Voorbeeld aan: eerst kijken, dan versturen ";
inline constexpr const char* kMessagePreviewNotKept =
    "  Voorbeeld-keuze kon niet worden bewaard   ";
inline constexpr const char* kMessagePreviewOff = "Voorbeeld uit: na bewerken meteen versturen ";

// --- Versions ------------------------------------------------------------------
inline constexpr const char* kMessageRestored = "          Vorige versie teruggezet          ";
inline constexpr const char* kMessageNoVersion = "         Geen vorige versie bewaard         ";

// --- Settings ------------------------------------------------------------------
// The settings that a take-over replaced are in the folder it names.
inline constexpr const char* kMessageSettingsKept = " Overgenomen; vorige in vorige-instellingen ";
inline constexpr const char* kMessageSettingsTakenOver =
    "   Instellingen uit startmap overgenomen    ";
inline constexpr const char* kMessageSettingsNotTakenOver =
    " Instellingen uit startmap niet overgenomen ";
// Another user could have written it: its editor line would run as us.
inline constexpr const char* kMessageSettingsNotTrusted =
    " Startmap: wexel.ini niet veilig, genegeerd ";
inline constexpr const char* kMessageSettingsExportedToDocuments =
    " Instellingen opgeslagen in map Documenten  ";
inline constexpr const char* kMessageSettingsExported =
    "   Instellingen opgeslagen in de startmap   ";
inline constexpr const char* kMessageSettingsNotExported =
    "  Instellingen niet opgeslagen in startmap  ";

// --- The form ----------------------------------------------------------------
// A profile without a server or a page file can fetch nothing: never stored.
inline constexpr const char* kMessageProfileIncomplete =
    " Vul server en pagina in; niets opgeslagen  ";

// All of the above, for the width test.
inline constexpr const char* kAllMessages[] = {
    kMessageFetching,
    kMessageSaving,
    kMessageFetchFailed,
    kMessageFileMissing,
    kMessageLoginFailed,
    kMessageUploadFailed,
    kMessageNoMarkers,
    kMessageFieldMissing,
    kMessageFieldUnclosed,
    kMessagePageEmpty,
    kMessageFieldsUnknown,
    kMessageFieldsA,
    kMessageFieldsAToB,
    kMessageEditorInTerminal,
    kMessageEditorOpen,
    kMessageEditorFailed,
    kMessageUploaded,
    kMessageUnchanged,
    kMessagePageChanged,
    kMessageRestored,
    kMessageNoVersion,
    kMessageSettingsKept,
    kMessageSettingsTakenOver,
    kMessageSettingsNotTakenOver,
    kMessageSettingsNotTrusted,
    kMessageSettingsExportedToDocuments,
    kMessagePreviewShown,
    kMessagePreviewDeclined,
    kMessagePreviewNotShown,
    kMessagePreviewNeedsTerminal,
    kMessagePreviewOn,
    kMessagePreviewOff,
    kMessagePreviewNotKept,
    kMessageSettingsExported,
    kMessageSettingsNotExported,
    kMessageCertificateNotTrusted,
    kMessageCertificateRefused,
    kMessageTlsNotOffered,
    kMessageHostKeyUnknown,
    kMessageHostKeyRefused,
    kMessageHostKeyChanged,
    kMessageSftpOnly,
    kMessageTrustNotKept,
    kMessagePageChanged,
    kMessageRestored,
    kMessageNoVersion,
    kMessagePageReadOnly,
    kMessageUploadCut,
    kMessageUploadFailedKept,
    kMessageEditNotFinished,
    kMessageEditorEndedAtOnce,
    kMessageEditStoppedKept,
    kMessageEditorEndedAtOnceKept,
    kMessageEditingGoesOn,
    kMessageProfileIncomplete,
    kMessageCancelled,
    kMessageCancelledKept,
    kMessagePageTooLarge,
    kMessagePageIncomplete,
};
