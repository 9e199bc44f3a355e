// Elemental Steps: the program. Parses the command line, sets up the platform and runs the game.
#include "app/GameHost.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::Parse(argc, argv, options)) return *code;
    app::GameHost host(options);
    return host.Run();
}
