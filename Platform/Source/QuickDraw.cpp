// QuickDraw's OffsetRect, with the platform's 16-bit corner arithmetic.
#include "HIToolboxInternal.h"

void OffsetRect(Rect* r, SInt16 dh, SInt16 dv) {
    if (r == nullptr) return;
    r->left = static_cast<SInt16>(r->left + dh);
    r->right = static_cast<SInt16>(r->right + dh);
    r->top = static_cast<SInt16>(r->top + dv);
    r->bottom = static_cast<SInt16>(r->bottom + dv);
}
