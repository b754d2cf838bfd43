// The watcher thread: subscribe, read events, tell the main loop.
#include "JobWatch.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include <cups/cups.h>
#include <glib.h>

// A lease the agent renews while it runs: an agent killed leaves a
// subscription that ends by itself.
constexpr int LEASE_SECONDS = 600;
constexpr int LONGEST_BACKOFF_SECONDS = 60;

static void (*on_change)() = nullptr;
static std::atomic<bool> change_pending{false};
static std::atomic<int> subscription_id{0};

static gboolean runChanged(gpointer) {
    change_pending = false;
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
static int subscribe(http_t* http) {
    static const char* const events[] = {"job-created", "job-state-changed", "job-completed",
                                         "job-stopped"};
    ipp_t* request = newRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS);
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr,
                 "ippget");
    ippAddStrings(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", 4, nullptr,
                  events);
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration",
                  LEASE_SECONDS);
    ipp_t* response = cupsDoRequest(http, request, "/");
    int id =
        ippGetInteger(ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER), 0);
    if (id <= 0)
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
    for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr;
         a = ippNextAttribute(response)) {
        const char* name = ippGetName(a);
        if (name == nullptr || strcmp(name, "notify-sequence-number") != 0) continue;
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

// One connection's life: subscribe, tell the main loop to look, read.
// False when it could not subscribe.
static bool watchOnce(http_t* http) {
    int id = subscribe(http);
    if (id <= 0) return false;
    subscription_id = id;
    tellChanged();
    int next = 1;
    time_t renewed = time(nullptr);
    for (;;) {
        bool at_once = false;
        int interval = WATCH_POLL_SECONDS;
        if (!readEvents(http, id, &next, &at_once, &interval)) break;
        if (time(nullptr) - renewed > LEASE_SECONDS / 2) {
            if (!simpleRequest(http, IPP_OP_RENEW_SUBSCRIPTION, id)) break;
            renewed = time(nullptr);
        }
        if (at_once)
            sleep(interval > 0 && interval < WATCH_POLL_SECONDS ? interval : WATCH_POLL_SECONDS);
    }
    fprintf(stderr, "joblog-pin-agent: Lost the job events (%s); subscribing again\n",
            cupsLastErrorString());
    subscription_id = 0;
    return true;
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
    g_thread_unref(g_thread_new("job-watch", watch, nullptr));
}

void stopJobWatch() {
    int id = subscription_id.exchange(0);
    if (id <= 0) return;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (http == nullptr) return;
    simpleRequest(http, IPP_OP_CANCEL_SUBSCRIPTION, id);
    httpClose(http);
}
