/*
 * Registers the game types before the runner takes the command line.
 */
#include "extras/GameTypes.h"
#include "platform/app/Runner.h"

int main(int argc, char** argv) {
    sl::RegisterGameTypes();
    return sl::RunFromCommandLine(argc, argv);
}
