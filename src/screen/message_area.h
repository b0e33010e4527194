// The message area: row 11, columns 25 to 68 of the form, where every
// status message (44 characters) is written. showMessage and
// blankMessageArea are declared with the other screen operations.
#pragma once

#include <cstddef>

#include "core/form_layout.h"
#include "core/progress.h"
#include "core/screen_ops.h"

struct AppState;

// A cycle's progress in the message area of st.screen; without a screen the
// messages go nowhere and a pause only waits.
class MessageAreaProgress : public Progress {
  public:
    explicit MessageAreaProgress(AppState& st) : st_(st) {}
    void show(std::string_view message) override;
    void clear() override;
    void pause(int milliseconds) override;
    void transferStarts() override;
    // An Escape queued in the window since the transfer began; the other
    // keys stay queued.
    bool cancelRequested() override;

  private:
    AppState& st_;
    std::size_t keysBeforeTransfer_ = 0;
};

// The form is back: the last cycle's message stays in view over the
// profile's status line.
void showLastOutcome(AppState& st);
