// joblog-pin-agent's texts. Each text from outside is made fit to show
// first (ShownText.h): GLib's markup and D-Bus take valid UTF-8 alone.
#include "AgentTexts.h"

#include <glib.h>

#include "ShownText.h"

// Makes the text fit to show, then escapes it for the notification body's markup, so "a<b & c"
// becomes "a&lt;b &amp; c"; the string GLib allocates is copied and freed here.
static std::string escaped(const char* text) {
    char* markup = g_markup_escape_text(shownText(text).c_str(), -1);
    std::string copy = markup;
    g_free(markup);
    return copy;
}

NotificationText waitingText(const char* title, const char* queue) {
    return {shownText(title) + " waits for its PIN on " + shownText(queue),
            "Give its PIN to print it; the printer keeps the job until the PIN is entered there."};
}

NotificationText releasedText(const char* title, const char* queue) {
    return {shownText(title) + " goes on to " + shownText(queue),
            "Enter the PIN at the printer to print it."};
}

// Only the body is markup: the summary keeps the title plain, while libcups's reason is escaped
// for the body.
NotificationText refusedText(const char* title, const char* why) {
    return {shownText(title) + " still waits for its PIN", escaped(why)};
}

NotificationText notPrintedText(const char* title, const char* queue, const char* message) {
    // With no message from the filter or the queue, the body names the queue instead, escaped like
    // any other markup.
    if (*message == '\0')
        return {shownText(title) + " was not printed", "It stopped on " + escaped(queue) + "."};
    return {shownText(title) + " was not printed", escaped(message)};
}

NotificationText canceledText(const char* title) {
    return {shownText(title) + " was canceled", ""};
}

NotificationText notGivenText(const char* title, const char* queue) {
    // An empty queue means the job no longer waits for a PIN, and a non-empty one names the queue
    // it was moved to.
    if (*queue == '\0')
        return {shownText(title) + " was not given its PIN", "It no longer waits for one."};
    return {shownText(title) + " was not given its PIN", "It is on " + escaped(queue) + " now."};
}

std::string promptTitle(const char* title) {
    return "PIN for " + shownText(title);
}

// The prompts are left unescaped because each dialog escapes them for its own markup.
std::string pinQuestion(const char* title, const char* queue) {
    return "PIN for " + shownText(title) + " on " + shownText(queue) + ":";
}

std::string userIdQuestion(const char* title, const char* queue) {
    return "User ID for " + shownText(title) + " on " + shownText(queue) + ":";
}

std::string loginQuestion(const char* user, const char* server) {
    return "Password of " + shownText(user) + " at " + shownText(server) + " (your login there):";
}
