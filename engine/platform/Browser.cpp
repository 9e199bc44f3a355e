#include "engine/platform/Browser.h"

#include <emscripten/emscripten.h>

// The page side of each call lives in the page: browser/pre.js.
// clang-format off
EM_JS(void, es_persist_saves, (), {
    if (Module["persistSaves"]) Module["persistSaves"]();
});

EM_JS(int, es_browser_online, (), {
    return (typeof navigator === "undefined" || navigator.onLine) ? 1 : 0;
});

EM_JS(void, es_report_exit, (int code), {
    if (Module["onGameEnd"]) Module["onGameEnd"](code);
});
// clang-format on

namespace es::Browser {

void PersistSaves() {
    es_persist_saves();
}

bool Online() {
    return es_browser_online() != 0;
}

void ReportExit(int code) {
    es_report_exit(code);
}

} // namespace es::Browser
