// The watcher thread: subscribe, read events, tell the main loop; and the
// scheduler's D-Bus signals, which wake it.
#include "JobWatch.h"

#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include <cups/cups.h>
#include <gio/gio.h>

// A lease the agent renews while it runs: an agent killed leaves a
// subscription that ends by itself.
constexpr int LEASE_SECONDS = 600;
constexpr int LONGEST_BACKOFF_SECONDS = 60;

// What CUPS's D-Bus notifier (notify-recipient-uri dbus://) sends on the
// system bus for each event of a subscription.
constexpr const char* NOTIFIER_INTERFACE = "org.cups.cupsd.Notifier";
constexpr const char* NOTIFIER_PATH = "/org/cups/cupsd/Notifier";

// However many signals and events come (any local user may send the
// notifier's signals), the jobs are looked at, and the thread asks for the
// events, at most once in this time each.
constexpr gint64 LEAST_GAP = G_TIME_SPAN_SECOND;

static void (*on_change)() = nullptr;
// A look at the jobs is due; those asked for meanwhile are this one.
static std::atomic<bool> change_pending{false};
static gint64 last_look = 0;  // the main loop's
static std::atomic<int> subscription_id{0};
static std::atomic<int> signal_subscription_id{0};
// Set once a D-Bus signal came: the path works, and the thread may wait as
// long as the scheduler asks between two Get-Notifications.
static std::atomic<bool> signals_arrive{false};
// Decided once at the start: the scheduler does not move while the agent runs.
static bool local_scheduler = false;
static GMutex wake_lock;
static GCond wake;
static bool woken = false;

static gboolean runChanged(gpointer) {
    gint64 early = last_look + LEAST_GAP - g_get_monotonic_time();
    if (early > 0) {
        g_timeout_add(static_cast<guint>(early / 1000 + 1), runChanged, nullptr);
        return G_SOURCE_REMOVE;
    }
    change_pending = false;
    last_look = g_get_monotonic_time();
    on_change();
    return G_SOURCE_REMOVE;
}

static void tellChanged() {
    if (!change_pending.exchange(true)) g_idle_add(runChanged, nullptr);
}

static ipp_t* newRequest(ipp_op_t operation) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// The events of every queue's jobs; the main loop asks which are the user's.
// Pulled with ippget, or, with recipient, sent to it (dbus://).
static int subscribe(http_t* http, const char* recipient = nullptr) {
    static const char* const events[] = {"job-created", "job-state-changed", "job-completed",
                                         "job-stopped"};
    ipp_t* request = newRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS);
    if (recipient != nullptr)
        ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_URI, "notify-recipient-uri", nullptr,
                     recipient);
    else
        ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr,
                     "ippget");
    ippAddStrings(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", 4, nullptr,
                  events);
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration",
                  LEASE_SECONDS);
    ipp_t* response = cupsDoRequest(http, request, "/");
    int id =
        ippGetInteger(ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER), 0);
    if (id <= 0 && recipient == nullptr)
        fprintf(stderr, "joblog-pin-agent: Cannot subscribe to job events: %s\n",
                cupsLastErrorString());
    ippDelete(response);
    return id;
}

static bool simpleRequest(http_t* http, ipp_op_t operation, int id) {
    ipp_t* request = newRequest(operation);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", id);
    ippDelete(cupsDoRequest(http, request, "/"));
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

// Reads events from sequence number *next on; false when the connection or
// the subscription is gone. Sets *at_once when the answer came without
// waiting for an event.
static bool readEvents(http_t* http, int id, int* next, bool* at_once, int* interval) {
    ipp_t* request = newRequest(IPP_OP_GET_NOTIFICATIONS);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", id);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", *next);
    ippAddBoolean(request, IPP_TAG_OPERATION, "notify-wait", 1);
    time_t asked = time(nullptr);
    ipp_t* response = cupsDoRequest(http, request, "/");
    // Events complete: the scheduler ended the subscription (its lease).
    if (response == nullptr || cupsLastError() >= IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(response);
        return false;
    }
    *at_once = time(nullptr) - asked < 1;
    int events = 0;
    for (ipp_attribute_t* a = ippFindAttribute(response, "notify-sequence-number", IPP_TAG_INTEGER);
         a != nullptr;
         a = ippFindNextAttribute(response, "notify-sequence-number", IPP_TAG_INTEGER)) {
        int number = ippGetInteger(a, 0);
        if (number >= *next) *next = number + 1;
        ++events;
    }
    ipp_attribute_t* get_interval =
        ippFindAttribute(response, "notify-get-interval", IPP_TAG_INTEGER);
    *interval = get_interval != nullptr ? ippGetInteger(get_interval, 0) : WATCH_POLL_SECONDS;
    ippDelete(response);
    if (events > 0) tellChanged();
    return true;
}

// The scheduler's D-Bus notifier reaches this session's system bus only
// when the scheduler runs on this machine: its socket, or a name whose
// every address is a loopback one.
static bool schedulerIsLocal() {
    char port[16];
    snprintf(port, sizeof(port), "%d", ippPort());
    http_addrlist_t* addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port);
    bool local = addresses != nullptr;
    for (http_addrlist_t* address = addresses; address != nullptr; address = address->next)
        local = local && httpAddrLocalhost(&address->addr);
    httpAddrFreeList(addresses);
    return local;
}

// How long to wait before the next Get-Notifications, when the last one
// came back at once: as long as the scheduler asks (notify-get-interval)
// where its D-Bus signals are seen to arrive and wake the thread sooner;
// else WATCH_POLL_SECONDS near, REMOTE_POLL_SECONDS far.
static int pauseSeconds(int interval) {
    int longest = signals_arrive    ? interval
                  : local_scheduler ? WATCH_POLL_SECONDS
                                    : REMOTE_POLL_SECONDS;
    return interval > 0 && interval < longest ? interval : longest;
}

// What woke the thread is read by the next request.
static void forgetWake() {
    g_mutex_lock(&wake_lock);
    woken = false;
    g_mutex_unlock(&wake_lock);
}

static void waitOrWake(int seconds) {
    gint64 until = g_get_monotonic_time() + seconds * G_TIME_SPAN_SECOND;
    g_mutex_lock(&wake_lock);
    while (!woken)
        if (!g_cond_wait_until(&wake, &wake_lock, until)) break;
    woken = false;
    g_mutex_unlock(&wake_lock);
}

static void wakeWatcher() {
    g_mutex_lock(&wake_lock);
    woken = true;
    g_cond_signal(&wake);
    g_mutex_unlock(&wake_lock);
}

// One connection's life: subscribe, tell the main loop to look, read.
// False when it could not subscribe.
static bool watchOnce(http_t* http) {
    int id = subscribe(http);
    if (id <= 0) return false;
    subscription_id = id;
    // A second subscription makes the scheduler's notifier send the same
    // events as D-Bus signals; without one, the thread asks more often.
    int signal_id = local_scheduler ? subscribe(http, "dbus://") : 0;
    signal_subscription_id = signal_id;
    signals_arrive = false;
    tellChanged();
    int next = 1;
    time_t renewed = time(nullptr);
    for (;;) {
        bool at_once = false;
        int interval = WATCH_POLL_SECONDS;
        forgetWake();
        gint64 asked = g_get_monotonic_time();
        if (!readEvents(http, id, &next, &at_once, &interval)) break;
        if (time(nullptr) - renewed > LEASE_SECONDS / 2) {
            if (!simpleRequest(http, IPP_OP_RENEW_SUBSCRIPTION, id)) break;
            if (signal_id > 0 && !simpleRequest(http, IPP_OP_RENEW_SUBSCRIPTION, signal_id))
                signal_id = signal_subscription_id = 0;
            renewed = time(nullptr);
        }
        if (at_once) waitOrWake(pauseSeconds(interval));
        gint64 early = asked + LEAST_GAP - g_get_monotonic_time();
        if (early > 0) g_usleep(static_cast<gulong>(early));
    }
    fprintf(stderr, "joblog-pin-agent: Lost the job events (%s); subscribing again\n",
            cupsLastErrorString());
    // The next signal subscription replaces this one, if the scheduler
    // still keeps it.
    if (signal_id > 0) simpleRequest(http, IPP_OP_CANCEL_SUBSCRIPTION, signal_id);
    subscription_id = 0;
    signal_subscription_id = 0;
    return true;
}

// Any signal of the notifier: read the events now, and look at the jobs
// (each at most once in LEAST_GAP).
static void notifierSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant*, gpointer) {
    signals_arrive = true;
    wakeWatcher();
    tellChanged();
}

// The system bus is where cupsd's notifier sends; a session without one
// (or a remote scheduler) is watched by Get-Notifications alone.
static void listenToNotifier() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    if (bus == nullptr) return;
    g_dbus_connection_signal_subscribe(bus, nullptr, NOTIFIER_INTERFACE, nullptr, NOTIFIER_PATH,
                                       nullptr, G_DBUS_SIGNAL_FLAGS_NONE, notifierSignal, nullptr,
                                       nullptr);
}

static gpointer watch(gpointer) {
    int backoff = 1;
    for (;;) {
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                    1, 30000, nullptr);
        if (http != nullptr) {
            // A scheduler that went away after a subscription is tried
            // again soon: it is most likely restarting.
            if (watchOnce(http)) backoff = 1;
            httpClose(http);
        }
        sleep(backoff);
        backoff = backoff * 2 > LONGEST_BACKOFF_SECONDS ? LONGEST_BACKOFF_SECONDS : backoff * 2;
    }
    return nullptr;
}

void startJobWatch(void (*changed)()) {
    on_change = changed;
    local_scheduler = schedulerIsLocal();
    if (local_scheduler) listenToNotifier();
    g_thread_unref(g_thread_new("job-watch", watch, nullptr));
}

void stopJobWatch() {
    int id = subscription_id.exchange(0);
    int signal_id = signal_subscription_id.exchange(0);
    if (id <= 0) return;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (http == nullptr) return;
    simpleRequest(http, IPP_OP_CANCEL_SUBSCRIPTION, id);
    if (signal_id > 0) simpleRequest(http, IPP_OP_CANCEL_SUBSCRIPTION, signal_id);
    httpClose(http);
}
