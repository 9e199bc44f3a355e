// The on-screen keyboard, through SDL's text input: a phone shows its keyboard, a desktop takes
// typed text. Open() starts a session; the App feeds it typed text and ends it on Enter (Done),
// Escape (Canceled) or focus loss (LostFocus).
#pragma once

#include <string>

namespace es {

class ScreenKeyboard {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };

    // Starts taking text, beginning with `initialText`.
    void Open(const std::string& initialText = "");
    // Ends the session as Canceled (the caller closed it).
    void Close();

    bool active = false;
    Status status = Status::Done;
    std::string text; // UTF-8

    // Called by the App while active.
    void OnText(const std::string& typed);
    void OnKey(const std::string& keyName); // "Return", "Escape", "Backspace"
    void OnFocusLost();

    // Set by the App: starts and stops SDL text input. Empty in headless runs.
    void (*startTextInput)() = nullptr;
    void (*stopTextInput)() = nullptr;

private:
    void Finish(Status s);
};

} // namespace es
