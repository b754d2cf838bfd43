// The injected faults: a wrapper of calloc (the test links with
// --wrap=calloc) and an interposed SetControlVisibility that forwards to
// the platform's own.
#include "FaultInjection.h"

#include <dlfcn.h>

#include <cstdlib>

#include "PlatformSimulation.h"

namespace {

// Number of calloc calls still let through before one returns null; -1 means no failure is armed.
// Example: FailCallocAfter(2) lets two calls pass, fails the third and disarms.
int gCallocSkip = -1;
ControlRef gRefusedControl = nullptr;
SInt32 gRefusedID = 0;
int gRefusedCount = 0;

}  // namespace

// Under --wrap=calloc the linker sends calls of calloc to __wrap_calloc and resolves __real_calloc
// to the library's own calloc.
extern "C" void* __real_calloc(size_t count, size_t size);

// A count of zero fails exactly one allocation, then resets to -1 so later calls go through again.
extern "C" void* __wrap_calloc(size_t count, size_t size) {
    if (gCallocSkip == 0) {
        gCallocSkip = -1;
        return nullptr;
    }
    // Counts down only while positive, so -1 stays disarmed.
    if (gCallocSkip > 0) --gCallocSkip;
    return __real_calloc(count, size);
}

void FailCallocAfter(int skip) {
    gCallocSkip = skip;
}

// Passing nullptr disarms this rule, since a null control never reaches the comparison. Each
// Refuse call also clears the other rule and the count.
void RefuseVisibilityFor(ControlRef control) {
    gRefusedControl = control;
    gRefusedID = 0;
    gRefusedCount = 0;
}

// An ID of 0 never matches, because the test below requires gRefusedID != 0.
void RefuseVisibilityForID(SInt32 id) {
    gRefusedControl = nullptr;
    gRefusedID = id;
    gRefusedCount = 0;
}

int RefusedVisibilityCount() {
    return gRefusedCount;
}

// Defined in the executable, this SetControlVisibility is found before the library's; RTLD_NEXT
// finds the next definition in lookup order, which is where the call is forwarded.
extern "C" OSErr SetControlVisibility(ControlRef inControl, Boolean inIsVisible, Boolean inDoDraw) {
    using Function = OSErr (*)(ControlRef, Boolean, Boolean);
    static const Function platform =
        reinterpret_cast<Function>(dlsym(RTLD_NEXT, "SetControlVisibility"));
    // A refused control is not passed on at all: its visibility stays unchanged and only the count
    // records the attempt.
    if (inControl != nullptr &&
        (inControl == gRefusedControl ||
         (gRefusedID != 0 && SimGetControlID(inControl).id == gRefusedID))) {
        ++gRefusedCount;
        return errInvalidPartCode;
    }
    return platform(inControl, inIsVisible, inDoDraw);
}
