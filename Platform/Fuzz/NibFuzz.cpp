// The stand-in's nib reader on arbitrary bytes, read as a bundle's
// Resources/Fuzz.nib through CreateNibReferenceWithCFBundle, then its windows
// made as the pane makes its own (CreateWindowFromNib) and every control read
// back. Beyond the sanitizers: every control made is found by its ID, holds a
// value within its minimum and maximum, and a popup has its menu; nothing the
// nib made (objects, routine descriptors) outlives the input.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "JobLogPlatform.h"
#include "PlatformSimulation.h"
#include "ScratchBundle.h"

namespace {

// The window names of the pane's nib and the stand-in's sample nib.
CFStringRef const kWindows[] = {CFSTR("Window"), CFSTR("Window-MFP"), CFSTR("Window-Pane"),
                                CFSTR("W")};

void CheckControls(WindowRef window, ControlRef container, int depth) {
    FUZZ_CHECK(depth <= 1000, "controls are not nested without end");
    UInt16 count = 0;
    FUZZ_CHECK(CountSubControls(container, &count) == noErr, "a container counts its controls");
    for (UInt16 index = 1; index <= count; ++index) {
        ControlRef control = nullptr;
        FUZZ_CHECK(GetIndexedSubControl(container, index, &control) == noErr && control != nullptr,
                   "every counted control is there");
        FUZZ_CHECK(SimGetParentControl(control) == container,
                   "a control's parent is its container");
        const ControlID id = SimGetControlID(control);
        if (id.signature != 0 || id.id != 0) {
            ControlRef found = nullptr;
            FUZZ_CHECK(GetControlByID(window, &id, &found) == noErr && found != nullptr,
                       "a control is found by its ID");
        }
        const SInt16 value = GetControlValue(control);
        FUZZ_CHECK(SimGetControlMinimum(control) <= value && value <= GetControlMaximum(control),
                   "a control's value is within its minimum and maximum");
        if (SimGetControlKind(control) == kSimControlPopupButton) {
            MenuRef menu = GetControlPopupMenuHandle(control);
            FUZZ_CHECK(menu != nullptr && SimCountMenuItems(menu) > 0, "a popup has items");
        }
        CFStringRef text = SimCopyControlText(control);
        if (text != nullptr) CFRelease(text);
        CheckControls(window, control, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch::MakeBundle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CFIndex liveBefore = SimGetLiveCFObjectCount();
    const long uppsBefore = SimGetLiveUPPCount();
    scratch::WriteFile("Contents/Resources/Fuzz.nib", data, size);
    CFBundleRef bundle = scratch::CreateBundle();
    FUZZ_CHECK(bundle != nullptr, "the scratch bundle opens");
    IBNibRef nib = nullptr;
    if (CreateNibReferenceWithCFBundle(bundle, CFSTR("Fuzz"), &nib) == noErr) {
        FUZZ_CHECK(nib != nullptr, "an opened nib is there");
        for (CFStringRef name : kWindows) {
            WindowRef window = nullptr;
            if (CreateWindowFromNib(nib, name, &window) != noErr) continue;
            ControlRef root = nullptr;
            FUZZ_CHECK(GetRootControl(window, &root) == noErr && root != nullptr,
                       "a window has a root");
            CheckControls(window, root, 0);
            DisposeWindow(window);
        }
        DisposeNibReference(nib);
    } else {
        FUZZ_CHECK(nib == nullptr, "a nib that fails to open is NULL");
    }
    CFRelease(bundle);
    FUZZ_CHECK(SimGetLiveCFObjectCount() == liveBefore, "no object outlives the input");
    FUZZ_CHECK(SimGetLiveUPPCount() == uppsBefore, "no routine descriptor outlives the input");
    return 0;
}
