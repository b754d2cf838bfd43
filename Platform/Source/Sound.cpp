// SysBeep: no sound, only a count for the dialog host and the tests.
#include "HIToolboxInternal.h"

namespace {

UInt32 gBeeps = 0;

}  // namespace

void standin::ResetBeeps() {
    gBeeps = 0;
}

void SysBeep(SInt16) {
    ++gBeeps;
}

UInt32 SimGetBeepCount(void) {
    return gBeeps;
}
