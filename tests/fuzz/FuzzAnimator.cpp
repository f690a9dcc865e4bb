/*
 * Lets libFuzzer drive the animator target, one input per call.
 */
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    leapling::fuzz::LoadAnimatorBytes(data, size);
    return 0;
}
