// What a cycle tells the person while it runs ("Bezig met ophalen..."),
// and the pause after the editor. The message area implements it, so the
// cycle never draws itself; tests give one that records.
#pragma once

#include <string_view>

class Progress {
  public:
    virtual ~Progress() = default;
    // A message of the message table in the message area.
    virtual void show(std::string_view message) = 0;
    // The message area blank again.
    virtual void clear() = 0;
    // Lets the screen breathe for `milliseconds` (events are handled meanwhile).
    virtual void pause(int milliseconds) = 0;
    // A transfer begins: what the person typed before it does not stop it.
    virtual void transferStarts() {}
    // True when the person asked to stop the transfer under way (Escape in
    // the window since it began); asked many times a second while one runs.
    virtual bool cancelRequested() { return false; }
};
