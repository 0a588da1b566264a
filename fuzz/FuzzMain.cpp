// One libFuzzer binary per loader; FD_FUZZ_TARGET names the entry of FuzzTargets.h it drives.
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Entry entry = fuzz::entryNamed(FD_FUZZ_TARGET);
    if (!entry) std::abort();
    return entry(data, size);
}
