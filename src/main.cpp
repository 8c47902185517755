#include "core/CoreTypes.h"
#include "platform/app/Runner.h"

int main(int argc, char** argv) {
    sl::RegisterCoreTypes();
    return sl::RunFromCommandLine(argc, argv);
}
