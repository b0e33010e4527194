// What the message area says after Insert then F2 wrote the settings file
// into the start folder.
#pragma once

struct AppState;

// Says whether the start folder now holds the working settings file.
void reportSettingsExport(AppState& st);
