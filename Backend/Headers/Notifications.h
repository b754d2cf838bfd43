// joblog-pin-agent's notifications, through the desktop's notification
// service (org.freedesktop.Notifications on the session bus, with GLib's
// GDBus). A notification with the action stays until the user or the
// agent closes it; one without goes when the service lets it go.
#ifndef JOBLOG_NOTIFICATIONS_H
#define JOBLOG_NOTIFICATIONS_H

#include <stdint.h>

// The action of a notification that leads to the PIN prompt.
constexpr const char* ACTION_GIVE_PIN = "give-pin";

struct NotificationHandlers {
    void (*action_invoked)(uint32_t id);  // the user chose ACTION_GIVE_PIN
    void (*closed)(uint32_t id);          // gone from the screen, however
};

// Connects to the session bus and hears the service's signals; false (said)
// without a session bus.
bool connectNotifications(const NotificationHandlers& handlers);

// Shows a notification, in place of the one replaced (0: none), with the
// action that gives the PIN or none; returns its ID, 0 when the service
// could not show it (said).
uint32_t showNotification(uint32_t replaced, const char* summary, const char* body,
                          bool give_pin_action);

void closeNotification(uint32_t id);

#endif
