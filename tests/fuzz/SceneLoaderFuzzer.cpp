// libFuzzer entry: the scene loader (see FuzzTargets::SceneLoader).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzTargets::SceneLoader(data, size);
    return 0;
}
