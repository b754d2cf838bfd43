// The applet's autostart entry, looked up as a session's autostart does:
// the user's directory first, which hides the system's of the same name.
#include "AutostartRule.h"

#include <stdio.h>

#include <gio/gdesktopappinfo.h>
#include <glib.h>

// The entry that counts: the first found, in XDG_CONFIG_HOME, then each of
// XDG_CONFIG_DIRS.
static gchar* findEntry() {
    gchar* path =
        g_build_filename(g_get_user_config_dir(), "autostart", PRINT_APPLET_ENTRY, nullptr);
    if (g_file_test(path, G_FILE_TEST_EXISTS)) return path;
    g_free(path);
    for (const gchar* const* dir = g_get_system_config_dirs(); *dir != nullptr; ++dir) {
        path = g_build_filename(*dir, "autostart", PRINT_APPLET_ENTRY, nullptr);
        if (g_file_test(path, G_FILE_TEST_EXISTS)) return path;
        g_free(path);
    }
    return nullptr;
}

bool printAppletStartsHere(char* path, unsigned long size) {
    gchar* found = findEntry();
    if (found == nullptr) return false;
    // A desktop entry GLib cannot read, or one whose program is missing,
    // starts nothing.
    GDesktopAppInfo* entry = g_desktop_app_info_new_from_filename(found);
    bool starts = entry != nullptr && !g_desktop_app_info_get_is_hidden(entry) &&
                  g_desktop_app_info_get_show_in(entry, nullptr);
    if (starts) snprintf(path, size, "%s", found);
    if (entry != nullptr) g_object_unref(entry);
    g_free(found);
    return starts;
}
