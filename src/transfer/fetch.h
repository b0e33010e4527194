// Fetching and uploading the page of the current profile, and the messages
// of a failed fetch.
#pragma once

struct AppState;

// Deletes the old page copy and edit file, fetches the page into the
// temporary folder and sets loginReply and getReply from the client's log.
void fetchPage(AppState& st);

// Sets loginReply to the line after a line holding "USER " and getReply to
// the line after a line holding "Get " in the FTP log wexel.004. A reply
// kept its value when the log has no such line.
void readFetchLog(AppState& st);

// Sends the local copy of the page back under its name. True when the page
// reached the server whole; the caller reports a failure.
bool uploadPage(AppState& st);

// The message getReply calls for; fetchStatus = 1.
void reportFetchFailure(AppState& st);

inline constexpr const char* kMessageFetchFailed = "             Ophalen mislukt                ";
inline constexpr const char* kMessageFileMissing = "          Bestand niet gevonden             ";
inline constexpr const char* kFetchFailedText = "I won't open a connection to";
inline constexpr const char* kFileMissingText = "No such file or directory";
