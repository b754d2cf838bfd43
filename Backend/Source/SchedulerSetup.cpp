// Reading the scheduler's set-up as cupsd reads it (scheduler/conf.c,
// policy.c, auth.c): the queue's OpPolicy, the policy's <Limit> blocks and
// what each demands of a request.
#include "SchedulerSetup.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include <cups/file.h>

// The operations that release, hold, move, restart, change or cancel a job
// that waits for its PIN; each must authenticate its user as the job's owner.
static const char* const JOB_OPERATIONS[] = {
    "CUPS-Authenticate-Job", "Release-Job",   "Hold-Job",   "Restart-Job",
    "Set-Job-Attributes",    "CUPS-Move-Job", "Cancel-Job",
};
// The operations that make a job; cupsd keeps the login they ask for.
static const char* const PRINT_OPERATIONS[] = {"Print-Job", "Create-Job"};

// What a <Limit> block demands, as cupsd's location record has it.
struct Limit {
    std::vector<std::string> operations;
    std::string auth_type;     // "" where the block has no AuthType
    bool asks_user = false;    // AuthType or Require: the user must authenticate
    bool names_users = false;  // Require user NAMES or group NAMES: not every user may
};

struct Configuration {
    std::string default_policy = "default";
    std::string default_auth_type = "Basic";
    std::string dirty_clean_interval = "30";
    std::vector<std::pair<std::string, Limit>> limits;  // by policy, in the file's order
};

// A block's name as cupsd reads it from "<Policy NAME>": what stands before
// the ">", without quotes.
static std::string blockName(const char* value) {
    std::string name = value != nullptr ? value : "";
    size_t end = name.find('>');
    if (end != std::string::npos) name.erase(end);
    while (!name.empty() && (name.back() == ' ' || name.back() == '"')) name.pop_back();
    size_t start = name.find_first_not_of(" \"");
    return start == std::string::npos ? "" : name.substr(start);
}

static std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
        size_t end = text.find_first_of(" \t", at);
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

// A directive inside a <Limit>, by the rules of cupsd's parse_aaa.
static void readLimitLine(const char* line, const char* value, Limit* limit) {
    std::string text = value != nullptr ? value : "";
    if (strcasecmp(line, "AuthType") == 0) {
        limit->auth_type = text;
        limit->asks_user = strcasecmp(text.c_str(), "None") != 0;
        if (!limit->asks_user) limit->names_users = false;
    } else if (strcasecmp(line, "Require") == 0) {
        std::vector<std::string> parts = words(text);
        limit->asks_user = true;
        limit->names_users = parts.size() > 1 && strcasecmp(parts[0].c_str(), "valid-user") != 0;
    }
}

static bool readConfiguration(const std::string& path, Configuration* conf) {
    cups_file_t* file = cupsFileOpen(path.c_str(), "r");
    if (file == nullptr) return false;
    char line[2048], *value;
    int line_number = 0;
    std::string policy;
    Limit limit;
    bool in_limit = false;
    while (cupsFileGetConf(file, line, sizeof(line), &value, &line_number)) {
        if (strcasecmp(line, "<Policy") == 0) {
            policy = blockName(value);
        } else if (strcasecmp(line, "</Policy>") == 0) {
            policy.clear();
        } else if (!policy.empty() && strcasecmp(line, "<Limit") == 0) {
            limit = Limit();
            limit.operations = words(blockName(value));
            in_limit = true;
        } else if (in_limit && strcasecmp(line, "</Limit>") == 0) {
            conf->limits.emplace_back(policy, limit);
            in_limit = false;
        } else if (in_limit) {
            readLimitLine(line, value, &limit);
        } else if (policy.empty() && value != nullptr) {
            if (strcasecmp(line, "DefaultPolicy") == 0) conf->default_policy = value;
            if (strcasecmp(line, "DefaultAuthType") == 0) conf->default_auth_type = value;
            if (strcasecmp(line, "DirtyCleanInterval") == 0) conf->dirty_clean_interval = value;
        }
    }
    cupsFileClose(file);
    return true;
}

// The OpPolicy of the queue's block in printers.conf or classes.conf; "" when
// the block names none (cupsd then takes the default), false when there is
// no such queue or no file.
static bool findQueuePolicy(const std::string& path, const char* opening, const char* queue,
                            std::string* policy) {
    cups_file_t* file = cupsFileOpen(path.c_str(), "r");
    if (file == nullptr) return false;
    char line[2048], *value;
    int line_number = 0;
    bool in_queue = false, found = false;
    std::string default_opening = std::string("<Default") + (opening + 1);
    while (cupsFileGetConf(file, line, sizeof(line), &value, &line_number)) {
        if (strcasecmp(line, opening) == 0 || strcasecmp(line, default_opening.c_str()) == 0) {
            in_queue = blockName(value) == queue;
            found = found || in_queue;
        } else if (line[0] == '<' && line[1] == '/') {
            in_queue = false;
        } else if (in_queue && strcasecmp(line, "OpPolicy") == 0 && value != nullptr) {
            *policy = value;
        }
    }
    cupsFileClose(file);
    return found;
}

// The block that governs the operation: the first that names it, else the
// first that names All; NULL when none does (cupsd then refuses it).
static const Limit* limitFor(const Configuration& conf, const std::string& policy,
                             const char* operation) {
    for (const char* name : {operation, "All"})
        for (const auto& entry : conf.limits) {
            if (strcasecmp(entry.first.c_str(), policy.c_str()) != 0) continue;
            for (const std::string& listed : entry.second.operations)
                if (strcasecmp(listed.c_str(), name) == 0) return &entry.second;
        }
    return nullptr;
}

// The scheme a request authenticates with; "" where it does not.
static std::string authenticationOf(const Configuration& conf, const Limit& limit) {
    if (!limit.asks_user || limit.auth_type.empty()) return "";
    std::string type = strcasecmp(limit.auth_type.c_str(), "Default") == 0 ? conf.default_auth_type
                                                                           : limit.auth_type;
    return strcasecmp(type.c_str(), "None") == 0 ? "" : type;
}

static bool hasPolicy(const Configuration& conf, const std::string& policy) {
    for (const auto& entry : conf.limits)
        if (strcasecmp(entry.first.c_str(), policy.c_str()) == 0) return true;
    return false;
}

// A time as cupsd reads one: a number, then w, d, h or m, else seconds.
static bool isZeroTime(const std::string& text) {
    char* end;
    double number = strtod(text.c_str(), &end);
    return end != text.c_str() && number == 0 && strspn(end, "wdhmsWDHMS") == strlen(end);
}

static SchedulerSetup setupFault(SetupFault fault, const std::string& policy,
                                 const char* operation) {
    SchedulerSetup setup = {fault, "", "", 0};
    snprintf(setup.policy, sizeof(setup.policy), "%s", policy.c_str());
    snprintf(setup.operation, sizeof(setup.operation), "%s", operation);
    return setup;
}

SchedulerSetup checkSchedulerSetup(const char* server_root, const char* printer,
                                   const char* class_name) {
    std::string root = server_root;
    Configuration conf;
    if (!readConfiguration(root + "/cupsd.conf", &conf)) {
        SchedulerSetup setup = setupFault(SETUP_UNREADABLE, "", "");
        setup.system_error = errno;
        return setup;
    }
    if (!isZeroTime(conf.dirty_clean_interval))
        return setupFault(SETUP_DIRTY_INTERVAL, "", conf.dirty_clean_interval.c_str());

    bool is_class = class_name != nullptr && *class_name != '\0';
    const char* queue = is_class ? class_name : printer != nullptr ? printer : "";
    std::string policy;
    if (!findQueuePolicy(root + (is_class ? "/classes.conf" : "/printers.conf"),
                         is_class ? "<Class" : "<Printer", queue, &policy))
        return setupFault(SETUP_NO_QUEUE, "", queue);
    if (policy.empty()) policy = conf.default_policy;
    if (!hasPolicy(conf, policy)) return setupFault(SETUP_NO_POLICY, policy, "");

    for (const char* operation : JOB_OPERATIONS) {
        const Limit* limit = limitFor(conf, policy, operation);
        if (limit != nullptr && (authenticationOf(conf, *limit).empty() || !limit->names_users))
            return setupFault(SETUP_TRUSTS_NAMES, policy, operation);
    }
    for (const char* operation : PRINT_OPERATIONS) {
        const Limit* limit = limitFor(conf, policy, operation);
        std::string scheme = limit != nullptr ? authenticationOf(conf, *limit) : "";
        if (!scheme.empty() && strcasecmp(scheme.c_str(), "Negotiate") != 0)
            return setupFault(SETUP_LOGIN_TO_PRINT, policy, operation);
    }
    return setupFault(SETUP_OK, policy, "");
}

void reportSchedulerSetup(const SchedulerSetup& setup) {
    switch (setup.fault) {
        case SETUP_OK: break;
        case SETUP_UNREADABLE:
            fprintf(stderr, "ERROR: Cannot read cupsd.conf to check the queue's policy: %s\n",
                    strerror(setup.system_error));
            break;
        case SETUP_NO_QUEUE:
            fprintf(stderr,
                    "ERROR: The scheduler has not written the queue %s to disk; a queue that "
                    "asks for the PIN needs DirtyCleanInterval 0\n",
                    setup.operation);
            break;
        case SETUP_DIRTY_INTERVAL:
            fprintf(stderr,
                    "ERROR: A queue that asks for the PIN needs DirtyCleanInterval 0 in "
                    "cupsd.conf (not %s); see " JOBLOG_POLICY_FILE "\n",
                    setup.operation);
            break;
        case SETUP_NO_POLICY:
            fprintf(stderr,
                    "ERROR: The queue's policy %s is not in cupsd.conf; see " JOBLOG_POLICY_FILE
                    "\n",
                    setup.policy);
            break;
        case SETUP_TRUSTS_NAMES:
            fprintf(stderr,
                    "ERROR: The queue's policy %s lets %s go without authentication; give the "
                    "queue printer-op-policy joblog (" JOBLOG_POLICY_FILE ")\n",
                    setup.policy, setup.operation);
            break;
        case SETUP_LOGIN_TO_PRINT:
            fprintf(stderr,
                    "ERROR: The queue's policy %s asks for a password to print, which cupsd "
                    "would hand on as the PIN; give the queue printer-op-policy joblog\n",
                    setup.policy);
            break;
    }
}
