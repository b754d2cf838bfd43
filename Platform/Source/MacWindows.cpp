// Windows: content bounds, the root control, disposal; and the windows and
// user panes that the print dialog makes (PlatformSimulation.h).
#include "HIToolboxInternal.h"

// The root control's bounds are local to the content, with the origin at 0,0 and the content's
// height and width; for example, content {100,50,400,350} gives a root of {0,0,300,300}.
OpaqueWindowPtr::OpaqueWindowPtr(const Rect& content)
    : contentBounds(content),
      root(std::make_unique<OpaqueControlRef>(kSimControlRoot, this)),
      target(nullptr, this) {
    root->bounds = {0, 0, static_cast<SInt16>(content.bottom - content.top),
                    static_cast<SInt16>(content.right - content.left)};
}

// Only the content region is answered; any other region code gives paramErr.
OSStatus GetWindowBounds(WindowRef window, WindowRegionCode regionCode, Rect* globalBounds) {
    if (window == nullptr || globalBounds == nullptr || regionCode != kWindowContentRgn)
        return paramErr;
    *globalBounds = window->contentBounds;
    return noErr;
}

// Deleting the window also frees its root control, which the window holds through a unique_ptr.
void DisposeWindow(WindowRef window) {
    if (window == nullptr) return;
    window->focus = nullptr;
    delete window;
}

WindowRef SimCreateWindow(const Rect* contentBounds) {
    if (contentBounds == nullptr) return nullptr;
    return new OpaqueWindowPtr(*contentBounds);
}

// A NULL parent means the window's root. The parent must belong to this window and be the root or
// another user pane, otherwise the result is NULL. The bounds are stored as given.
ControlRef SimCreateUserPane(WindowRef window, ControlRef parent, const Rect* bounds) {
    if (window == nullptr || bounds == nullptr) return nullptr;
    if (parent == nullptr) parent = window->root.get();
    if (parent->window != window ||
        (parent->kind != kSimControlRoot && parent->kind != kSimControlUserPane)) {
        return nullptr;
    }
    ControlRef pane = standin::NewControl(kSimControlUserPane, parent);
    pane->bounds = *bounds;
    return pane;
}
