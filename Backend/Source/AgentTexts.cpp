// joblog-pin-agent's texts.
#include "AgentTexts.h"

#include <glib.h>

static std::string escaped(const char* text) {
    char* markup = g_markup_escape_text(text, -1);
    std::string copy = markup;
    g_free(markup);
    return copy;
}

NotificationText waitingText(const char* title, const char* queue) {
    return {std::string(title) + " waits for its PIN on " + queue,
            "Give its PIN to print it; the printer keeps the job until the PIN is entered there."};
}

NotificationText releasedText(const char* title, const char* queue) {
    return {std::string(title) + " goes on to " + queue,
            "Enter the PIN at the printer to print it."};
}

NotificationText refusedText(const char* title, const char* why) {
    return {std::string(title) + " still waits for its PIN", escaped(why)};
}

NotificationText notPrintedText(const char* title, const char* queue, const char* message) {
    if (*message == '\0')
        return {std::string(title) + " was not printed", "It stopped on " + escaped(queue) + "."};
    return {std::string(title) + " was not printed", escaped(message)};
}

NotificationText canceledText(const char* title) {
    return {std::string(title) + " was canceled", ""};
}

NotificationText notGivenText(const char* title, const char* queue) {
    if (*queue == '\0')
        return {std::string(title) + " was not given its PIN", "It no longer waits for one."};
    return {std::string(title) + " was not given its PIN", "It is on " + escaped(queue) + " now."};
}

std::string promptTitle(const char* title) {
    return std::string("PIN for ") + title;
}

std::string pinQuestion(const char* title, const char* queue) {
    return std::string("PIN for ") + title + " on " + queue + ":";
}

std::string userIdQuestion(const char* title, const char* queue) {
    return std::string("User ID for ") + title + " on " + queue + ":";
}
