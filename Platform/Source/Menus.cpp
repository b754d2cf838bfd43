// Popup menus: items with their texts and marks.
#include "HIToolboxInternal.h"

namespace {

// Items are numbered from 1, so item 0 or an index past the count gives NULL. The callers below
// then do nothing or return NULL or 0.
OpaqueMenuRef::Item* ItemOf(MenuRef menu, MenuItemIndex item) {
    if (menu == nullptr || item < 1 || item > menu->items.size()) return nullptr;
    return &menu->items[item - 1u];
}

}  // namespace

void SetItemMark(MenuRef theMenu, MenuItemIndex item, CharParameter markChar) {
    if (OpaqueMenuRef::Item* entry = ItemOf(theMenu, item)) entry->mark = markChar;
}

// A NULL menu counts as empty.
UInt16 SimCountMenuItems(MenuRef menu) {
    return menu != nullptr ? static_cast<UInt16>(menu->items.size()) : 0;
}

CFStringRef SimCopyMenuItemText(MenuRef menu, MenuItemIndex item) {
    const OpaqueMenuRef::Item* entry = ItemOf(menu, item);
    return entry != nullptr ? standin::NewString(entry->text) : nullptr;
}

CharParameter SimGetItemMark(MenuRef menu, MenuItemIndex item) {
    const OpaqueMenuRef::Item* entry = ItemOf(menu, item);
    return entry != nullptr ? entry->mark : 0;
}
