#include "audio/AudioTypes.h"
#include "core/CoreTypes.h"
#include "platform/app/Runner.h"

int main(int argc, char** argv) {
    sl::RegisterCoreTypes();
    sl::RegisterAudioTypes();
    return sl::RunFromCommandLine(argc, argv);
}
