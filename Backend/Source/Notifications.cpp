// Notify and CloseNotification, and the ActionInvoked and NotificationClosed
// signals, of the freedesktop notification service.
#include "Notifications.h"

#include <stdio.h>
#include <string.h>

#include <gio/gio.h>

#include "AgentTexts.h"

// The service name serves as both the bus name and the interface name, in every call and in the
// signal subscription.
static const char* const SERVICE = "org.freedesktop.Notifications";
static const char* const PATH = "/org/freedesktop/Notifications";

// Set by connectNotifications; showNotification and closeNotification call through it, so they
// rely on a successful connect first.
static GDBusConnection* bus = nullptr;
static NotificationHandlers handlers;

// Dispatches on the signal's member name and ignores any other signal the service emits.
static void onSignal(GDBusConnection*, const char*, const char*, const char*, const char* name,
                     GVariant* parameters, gpointer) {
    guint32 id = 0;
    if (strcmp(name, "ActionInvoked") == 0) {
        const char* action = nullptr;
        g_variant_get(parameters, "(u&s)", &id, &action);
        // Only the give-PIN action key reaches action_invoked; any other action key from the
        // service is dropped.
        if (strcmp(action, ACTION_GIVE_PIN) == 0) handlers.action_invoked(id);
    } else if (strcmp(name, "NotificationClosed") == 0) {
        guint32 reason = 0;
        g_variant_get(parameters, "(uu)", &id, &reason);
        // The close reason is unpacked but not passed on, so closed fires for every closed id,
        // whatever the reason.
        handlers.closed(id);
    }
}

bool connectNotifications(const NotificationHandlers& given) {
    GError* error = nullptr;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        fprintf(stderr, "joblog-pin-agent: No session bus: %s\n", error->message);
        g_error_free(error);
        return false;
    }
    handlers = given;
    // Sender, interface and path are all fixed to the service, while member and arg0 stay
    // unfiltered, so both ActionInvoked and NotificationClosed reach onSignal.
    g_dbus_connection_signal_subscribe(bus, SERVICE, SERVICE, nullptr, PATH, nullptr,
                                       G_DBUS_SIGNAL_FLAGS_NONE, onSignal, nullptr, nullptr);
    return true;
}

uint32_t showNotification(uint32_t replaced, const char* summary, const char* body,
                          bool give_pin_action) {
    GVariantBuilder actions;
    // The actions array alternates key and shown label, so its pairs are key ACTION_GIVE_PIN and
    // label TEXT_GIVE_PIN_ACTION; it stays empty when no PIN action is asked for.
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    if (give_pin_action) {
        g_variant_builder_add(&actions, "s", ACTION_GIVE_PIN);
        g_variant_builder_add(&actions, "s", TEXT_GIVE_PIN_ACTION);
    }
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                          g_variant_new_string("joblog-pin-agent"));
    // Where the service keeps a notification after its action (GNOME's).
    g_variant_builder_add(&hints, "{sv}", "resident", g_variant_new_boolean(give_pin_action));
    GError* error = nullptr;
    // A job that waits keeps its notification until it is given its PIN
    // (expiry 0: never by itself); what became of a job goes as the
    // service lets notifications go (-1).
    GVariant* reply = g_dbus_connection_call_sync(
        bus, SERVICE, PATH, SERVICE, "Notify",
        g_variant_new("(susssasa{sv}i)", TEXT_APP_NAME, replaced, "printer", summary, body,
                      &actions, &hints, give_pin_action ? 0 : -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (reply == nullptr) {
        fprintf(stderr, "joblog-pin-agent: Cannot show a notification: %s\n", error->message);
        g_error_free(error);
        // A failed Notify returns 0. Passed back as replaced, 0 asks for a new notification, and
        // closeNotification treats 0 as nothing to close.
        return 0;
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    return id;
}

void closeNotification(uint32_t id) {
    if (id == 0) return;
    // No GError is passed, so a failed close is silently ignored.
    GVariant* reply = g_dbus_connection_call_sync(bus, SERVICE, PATH, SERVICE, "CloseNotification",
                                                  g_variant_new("(u)", id), nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply != nullptr) g_variant_unref(reply);
}
