// Pointer memory; NewPtr fails on request (PlatformSimulation.h).
#include <cstdlib>

#include "HIToolboxInternal.h"

namespace {

// Number of coming NewPtr calls that return NULL; each failed call uses up one.
int gNewPtrFailures = 0;

}  // namespace

namespace standin {

void ResetNewPtrFailures() {
    gNewPtrFailures = 0;
}

}  // namespace standin

// A negative size always fails, and a zero size asks malloc for one byte instead of zero.
Ptr NewPtr(Size byteCount) {
    if (byteCount < 0) return nullptr;
    if (gNewPtrFailures > 0) {
        --gNewPtrFailures;
        return nullptr;
    }
    return static_cast<Ptr>(std::malloc(byteCount > 0 ? static_cast<size_t>(byteCount) : 1));
}

void DisposePtr(Ptr p) {
    std::free(p);
}

void SimFailNextNewPtr(int count) {
    // A negative count clears pending failures, the same as zero.
    gNewPtrFailures = count > 0 ? count : 0;
}
