#include "audio/AudioTypes.h"
#include "body/BodyTypes.h"
#include "core/CoreTypes.h"
#include "platform/app/Runner.h"

int main(int argc, char** argv) {
    sl::RegisterCoreTypes();
    sl::RegisterAudioTypes();
    sl::RegisterBodyTypes();
    return sl::RunFromCommandLine(argc, argv);
}
