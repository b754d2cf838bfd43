// joblog-pin-agent: the desktop session's watch on the user's print jobs.
// When one of them waits for its PIN on a queue that asks for one, it says
// so in a notification whose action asks for the PIN in the desktop's own
// dialog and gives it to the scheduler (CUPS-Authenticate-Job), which
// releases the job; it then says what became of the job. A job released or
// canceled elsewhere takes its notification with it. The PIN travels only
// on the dialog's pipe and in the request, and is wiped once sent.
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>

#include <map>
#include <string>
#include <vector>

#include <cups/cups.h>
#include <glib-unix.h>
#include <glib.h>

#include "AgentTexts.h"
#include "AutostartRule.h"
#include "HeldJobs.h"
#include "JobValues.h"
#include "JobWatch.h"
#include "Notifications.h"
#include "OptionNames.h"
#include "PinPrompt.h"

enum class Stage { WAITING, ASKING, RELEASED };

struct TrackedJob {
    std::string title;
    std::string queue;
    uint32_t notification = 0;  // 0: none on the screen
    Stage stage = Stage::WAITING;
};

// The user's jobs that wait for their PIN or were released by the agent and
// have not ended yet, by job ID.
static std::map<int, TrackedJob> jobs;
static PromptKind prompt_kind = PROMPT_NONE;

static void lookAtJobs();
static void onAction(uint32_t notification);
static void onClosed(uint32_t notification);
static const char* loginAnswer(const char* prompt, http_t* http, const char* method,
                               const char* resource, void* context);
static gboolean quit(gpointer loop);

int main(int argc, char* argv[]) {
    bool autostart = argc == 2 && strcmp(argv[1], "--autostart") == 0;
    if (argc != 1 && !autostart) {
        fputs("Usage: joblog-pin-agent [--autostart]\n", stderr);
        return 2;
    }
    char applet[1024];
    if (autostart && printAppletStartsHere(applet, sizeof(applet))) {
        printf("joblog-pin-agent: system-config-printer's applet asks for PINs here (%s)\n",
               applet);
        return 0;
    }
    // No core file and no other process of the user's reading the PIN out
    // of this one's memory.
    prctl(PR_SET_DUMPABLE, 0);
    signal(SIGPIPE, SIG_IGN);
    if (!connectNotifications({onAction, onClosed})) return 1;
    prompt_kind = sessionPrompt();
    cupsSetPasswordCB2(loginAnswer, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_unix_signal_add(SIGTERM, quit, loop);
    g_unix_signal_add(SIGINT, quit, loop);
    g_unix_signal_add(SIGHUP, quit, loop);
    startJobWatch(lookAtJobs);
    g_main_loop_run(loop);
    // The agent's notifications lead to it: they go with it.
    stopJobWatch();
    for (auto& entry : jobs)
        if (entry.second.stage != Stage::RELEASED) closeNotification(entry.second.notification);
    g_main_loop_unref(loop);
    return 0;
}

static gboolean quit(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_CONTINUE;
}

static void show(TrackedJob* job, const NotificationText& text, bool give_pin_action) {
    job->notification = showNotification(job->notification, text.summary.c_str(), text.body.c_str(),
                                         give_pin_action);
}

static void collectJob(const WaitingJob& job, void* context) {
    static_cast<std::vector<WaitingJob>*>(context)->push_back(job);
}

// What a job the agent released came to, once it ends; false while it has
// not ended.
static bool sayOutcome(int id, TrackedJob* job) {
    JobOutcome outcome;
    if (!findJobOutcome(id, cupsUser(), &outcome)) return true;
    switch (outcome.state) {
        case IPP_JSTATE_STOPPED:
        case IPP_JSTATE_ABORTED:
            show(job, notPrintedText(job->title.c_str(), job->queue.c_str(), outcome.message),
                 false);
            return true;
        case IPP_JSTATE_CANCELED: show(job, canceledText(job->title.c_str()), false); return true;
        case IPP_JSTATE_COMPLETED: return true;
        default: return false;
    }
}

// The scheduler's word on the user's jobs, after a subscription or an
// event: each job that newly waits gets its notification; each that no
// longer does loses it, or, when the agent released it, says what became
// of it. A scheduler that cannot be asked changes nothing.
static void lookAtJobs() {
    if (!connectToScheduler()) return;
    std::vector<WaitingJob> waiting;
    if (!forEachJobWaitingForPin(cupsUser(), collectJob, &waiting)) {
        disconnectFromScheduler();
        return;
    }
    std::map<int, bool> waits;
    for (const WaitingJob& found : waiting) {
        waits[found.id] = true;
        bool known = jobs.count(found.id) != 0;
        TrackedJob& job = jobs[found.id];
        if (known && job.stage != Stage::RELEASED) continue;
        // New, or released and then held again (resumed, say).
        job.title = found.title;
        job.queue = found.queue;
        job.stage = Stage::WAITING;
        show(&job, waitingText(found.title, found.queue), true);
    }
    for (auto entry = jobs.begin(); entry != jobs.end();) {
        TrackedJob& job = entry->second;
        bool ended = false;
        // A job whose prompt is open is left to its answer: sending it, the
        // agent looks where the job is and says so.
        if (waits.count(entry->first) == 0 && job.stage != Stage::ASKING) {
            if (job.stage == Stage::RELEASED) {
                ended = sayOutcome(entry->first, &job);
            } else {
                closeNotification(job.notification);
                ended = true;
            }
        }
        entry = ended ? jobs.erase(entry) : std::next(entry);
    }
    disconnectFromScheduler();
}

// One PIN prompt: the answers to what the job's queue asks for, in its
// order, asked one after the other; and, where the scheduler asks who gives
// them (a print server over the network), the user's password there.
struct PinRequest {
    int job_id;
    PinQueue queue;
    int asked = 0;
    char answers[AUTH_INFO_MAX][PROMPT_ANSWER_SIZE];
    char login[PROMPT_ANSWER_SIZE];
    bool login_given = false;
};

static void askNext(PinRequest* request);

static void endRequest(PinRequest* request) {
    explicit_bzero(request->answers, sizeof(request->answers));
    explicit_bzero(request->login, sizeof(request->login));
    delete request;
}

// libcups's question when the scheduler asks the user to log in: the
// password the user gave for this request, once (a wrong one is not tried
// again and again); never standard input, as libcups's own would read.
static const char* current_login = nullptr;

static const char* loginAnswer(const char*, http_t*, const char*, const char*, void*) {
    const char* login = current_login;
    current_login = nullptr;
    return login;
}

static void onAction(uint32_t notification) {
    for (auto& entry : jobs) {
        TrackedJob& job = entry.second;
        if (job.notification != notification || job.stage != Stage::WAITING) continue;
        PinRequest* request = new PinRequest;
        request->job_id = entry.first;
        bool found = connectToScheduler() && findPinQueue(entry.first, cupsUser(), &request->queue);
        disconnectFromScheduler();
        if (!found) {
            endRequest(request);
            lookAtJobs();
            return;
        }
        job.stage = Stage::ASKING;
        askNext(request);
        return;
    }
}

static void onClosed(uint32_t notification) {
    for (auto& entry : jobs)
        if (entry.second.notification == notification) entry.second.notification = 0;
}

// The answers given: the scheduler gets them, if the job still waits where
// they were asked for, and they are wiped. A job that moved or no longer
// waits is left to the scheduler; its notification says where it went.
static void askLogin(PinRequest* request);

static void release(PinRequest* request, TrackedJob* job) {
    const char* answers[AUTH_INFO_MAX];
    for (int i = 0; i < request->queue.required.count; ++i) answers[i] = request->answers[i];
    char moved_to[128] = "";
    ReleaseOutcome outcome = RELEASE_REFUSED;
    current_login = request->login_given ? request->login : nullptr;
    if (connectToScheduler())
        outcome = authenticateJob(request->job_id, cupsUser(), request->queue, answers, moved_to);
    current_login = nullptr;
    std::string why = cupsLastErrorString();
    // The scheduler asked who gives the PIN, and libcups had no answer.
    ipp_status_t status = cupsLastError();
    bool asks_login = outcome == RELEASE_REFUSED && !request->login_given &&
                      (status == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
                       status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED);
    disconnectFromScheduler();
    // Through its socket a scheduler knows the user; elsewhere it asks.
    if (asks_login && cupsServer()[0] != '/') {
        askLogin(request);
        return;
    }
    int id = request->job_id;
    endRequest(request);
    switch (outcome) {
        case RELEASE_DONE:
            job->stage = Stage::RELEASED;
            show(job, releasedText(job->title.c_str(), job->queue.c_str()), false);
            break;
        case RELEASE_REFUSED:
            job->stage = Stage::WAITING;
            show(job, refusedText(job->title.c_str(), why.c_str()), true);
            break;
        default:
            show(job, notGivenText(job->title.c_str(), outcome == RELEASE_MOVED ? moved_to : ""),
                 false);
            jobs.erase(id);
            break;
    }
}

// A PIN the job's model cannot take is not sent: the job would only wait again.
static bool isPinForQueue(PinRequest* request, TrackedJob* job) {
    const PinQueue& queue = request->queue;
    const char* keyword = queue.required.keywords[request->asked];
    if (strcmp(keyword, AUTH_INFO_PASSWORD) != 0 ||
        isPinForModel(request->answers[request->asked], queue.pin_min_digits, queue.pin_max_digits))
        return true;
    char rule[128];
    describePinForModel(rule, sizeof(rule), queue.pin_min_digits, queue.pin_max_digits);
    endRequest(request);
    job->stage = Stage::WAITING;
    show(job, refusedText(job->title.c_str(), rule), true);
    return false;
}

static void answered(void* context, bool given) {
    PinRequest* request = static_cast<PinRequest*>(context);
    auto entry = jobs.find(request->job_id);
    // Gone meanwhile (canceled, released elsewhere): nothing to send.
    if (entry == jobs.end()) {
        endRequest(request);
        return;
    }
    TrackedJob& job = entry->second;
    if (!given) {
        // Not now: the job waits, and its notification is there again.
        endRequest(request);
        job.stage = Stage::WAITING;
        show(&job, waitingText(job.title.c_str(), job.queue.c_str()), true);
        return;
    }
    if (!isPinForQueue(request, &job)) return;
    ++request->asked;
    if (request->asked < request->queue.required.count)
        askNext(request);
    else
        release(request, &job);
}

static void loginAnswered(void* context, bool given) {
    PinRequest* request = static_cast<PinRequest*>(context);
    auto entry = jobs.find(request->job_id);
    if (entry == jobs.end() || !given) {
        endRequest(request);
        if (entry == jobs.end()) return;
        entry->second.stage = Stage::WAITING;
        show(&entry->second, waitingText(entry->second.title.c_str(), entry->second.queue.c_str()),
             true);
        return;
    }
    request->login_given = true;
    release(request, &entry->second);
}

static void askLogin(PinRequest* request) {
    const TrackedJob& job = jobs[request->job_id];
    PromptQuestion question;
    question.window_title = promptTitle(job.title.c_str());
    question.secret = true;
    question.question = loginQuestion(cupsUser(), cupsServer());
    askQuestion(prompt_kind, question, request->login, loginAnswered, request);
}

static void askNext(PinRequest* request) {
    const TrackedJob& job = jobs[request->job_id];
    const char* keyword = request->queue.required.keywords[request->asked];
    PromptQuestion question;
    question.window_title = promptTitle(job.title.c_str());
    if (strcmp(keyword, AUTH_INFO_PASSWORD) == 0) {
        question.secret = true;
        question.question = pinQuestion(job.title.c_str(), job.queue.c_str());
    } else if (strcmp(keyword, AUTH_INFO_USERNAME) == 0) {
        question.secret = false;
        question.question = userIdQuestion(job.title.c_str(), job.queue.c_str());
        question.offered = cupsUser();
    } else {
        fprintf(stderr,
                "joblog-pin-agent: The queue of job %d asks for a %s, which the agent "
                "cannot give\n",
                request->job_id, keyword);
        answered(request, false);
        return;
    }
    askQuestion(prompt_kind, question, request->answers[request->asked], answered, request);
}
