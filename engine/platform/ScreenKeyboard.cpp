/*
 * Runs one text entry session at a time, from Open() to Finish(). Every ending goes through
 * Finish() while `active` is still true, so the first ending decides the status and later events
 * are ignored.
 */
#include "engine/platform/ScreenKeyboard.h"

namespace es {

void ScreenKeyboard::Open(const std::string& initialText) {
    text = initialText;
    active = true;
    status = Status::Visible;
    if (startTextInput) startTextInput();
}

void ScreenKeyboard::Close() {
    if (active) Finish(Status::Canceled);
}

void ScreenKeyboard::Finish(Status s) {
    active = false;
    status = s;
    if (stopTextInput) stopTextInput();
}

void ScreenKeyboard::OnText(const std::string& typed) {
    if (active) text += typed;
}

void ScreenKeyboard::OnKey(const std::string& keyName) {
    if (!active) return;
    if (keyName == "Return" || keyName == "Keypad Enter") {
        Finish(Status::Done);
    } else if (keyName == "Escape" || keyName == "AC Back") {
        Finish(Status::Canceled);
    } else if (keyName == "Backspace" && !text.empty()) {
        // Remove one UTF-8 code point: drop continuation bytes, then the lead byte.
        size_t n = text.size();
        // For "é" (C3 A9) this steps over A9, and the resize below then drops C3 too.
        while (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80)
            --n;
        text.resize(n > 0 ? n - 1 : 0);
    }
}

void ScreenKeyboard::OnFocusLost() {
    if (active) Finish(Status::LostFocus);
}

} // namespace es
