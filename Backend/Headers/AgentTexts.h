// What joblog-pin-agent says: its notifications and its prompts, in one
// place. A job is named by its title and its queue ("Report", "office").
// Whatever comes from the scheduler is made fit to show (ShownText.h).
// Bodies are the notification service's markup, so it is escaped in them;
// summaries and the prompts' texts are plain text (PinPrompt.cpp escapes
// them for each dialog's own markup).
#ifndef JOBLOG_AGENTTEXTS_H
#define JOBLOG_AGENTTEXTS_H

#include <string>

constexpr const char* TEXT_APP_NAME = "Print jobs";
constexpr const char* TEXT_GIVE_PIN_ACTION = "Give PIN";

struct NotificationText {
    std::string summary;
    std::string body;
};

// The job waits for its PIN.
NotificationText waitingText(const char* title, const char* queue);
// The scheduler took the PIN and runs the job.
NotificationText releasedText(const char* title, const char* queue);
// The scheduler refused the PIN (why: libcups's words); the job still waits.
NotificationText refusedText(const char* title, const char* why);
// The job, released, stopped or was aborted: the filter's message says why
// (a PIN the printer cannot take).
NotificationText notPrintedText(const char* title, const char* queue, const char* message);
NotificationText canceledText(const char* title);
// Its PIN was not sent: the job is on another queue now (queue), or no
// longer waits for a PIN (queue "").
NotificationText notGivenText(const char* title, const char* queue);

// The prompts: the dialog's title and the question above its field.
std::string promptTitle(const char* title);
std::string pinQuestion(const char* title, const char* queue);
std::string userIdQuestion(const char* title, const char* queue);
// Where the scheduler asks who gives the PIN (a print server over the
// network): the user's password there.
std::string loginQuestion(const char* user, const char* server);

#endif
