// One fetch-edit-upload cycle for the current profile, or for the account
// given in full on the command line.
#pragma once

#include <optional>
#include <string>

#include "cycle/cycle_run.h"
#include "transfer/ftp_session.h"
#include "page/field_extraction.h"

struct AppState;
class Progress;

// Fetch, cut out the field, edit, put back, upload when changed, report.
// With wholeDocumentMode set, the whole page is edited instead. How it
// ended is in st.lastCycle; a certificate it ended on is returned.
// `questions` are what the person can be asked; a question left empty ends
// the cycle where it would be asked (a refused certificate, an editor that
// ended at once) or is not asked (a kept edit).
std::optional<CertificateRefusal> runCycle(AppState& st, Progress& progress,
                                           const CycleQuestions& questions = {});

// The account form of the command line: five arguments, the fifth exactly
// one character long.
bool isAccountForm(const AppState& st);

// `text` with its ASCII letters in upper case.
std::string upperCase(std::string text);

// The extraction step of a field cycle: the field's text into the edit
// file, the fields present into the profile, and the message of a page
// without the field. Nothing but Found lets the cycle go on.
FieldFile extractForEditing(CycleRun& run, FtpOutcome fetched);
