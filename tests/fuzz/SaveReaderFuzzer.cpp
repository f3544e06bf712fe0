// libFuzzer entry: the save reader (see FuzzTargets::SaveReader).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzTargets::SaveReader(data, size);
    return 0;
}
