// Elemental Steps: the program. Parses the command line, sets up the platform and runs the game.
#include "app/GameHost.h"
#include "app/Options.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/Browser.h"
#endif

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::Parse(argc, argv, options)) return *code;
#ifdef __EMSCRIPTEN__
    // The page runs the frames after main has returned, so the host lives as long as the page.
    static app::GameHost host(options);
    host.Run([](int code) { es::Browser::ReportExit(code); });
    return 0;
#else
    app::GameHost host(options);
    int exitCode = 0;
    host.Run([&exitCode](int code) { exitCode = code; });
    return exitCode;
#endif
}
