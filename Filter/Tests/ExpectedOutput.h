// What the filter is expected to write, for every test that checks it: the
// snippet of each job type with its time stamps as "(STAMP)", the stamp a
// zone's wall clock gives, and the normaliser that puts "(STAMP)" in place of
// the stamps of real output. The one home of the expected snippet text.
#ifndef JOBLOG_EXPECTEDOUTPUT_H
#define JOBLOG_EXPECTEDOUTPUT_H

#include <stdlib.h>
#include <time.h>

#include <string>

// The values a snippet carries.
struct SnippetValues {
    std::string user_id;
    std::string user_code;
    std::string password;
    std::string file_name;
};

// The user-information request that begins every snippet.
inline std::string userInfoRequest(const SnippetValues& v, const std::string& lf) {
    return "mark" + lf + "  (" + v.user_id + ") (" + v.user_code +
           ") (STAMP) {setuserinfo} stopped" + lf + "cleartomark" + lf;
}

// The job-type dictionary of Paused, Saved and Save Document Print; save_digit
// 0 for none (Paused Print has neither a password nor "/JobAttr").
inline std::string jobTypeRequest(const SnippetValues& v, const std::string& lf, int save_digit) {
    std::string request = "mark {" + lf + "<<" + lf + "\t/JobType 3" + lf +
                          "\t/JobInfo <<\t/UserID (" + v.user_id + ")" + lf + "\t\t/Time (STAMP)" +
                          lf;
    if (save_digit != 0) request += "\t\t/Password (" + v.password + ")" + lf;
    request += "\t\t/JobID (" + v.file_name + ")" + lf + "\t>>" + lf;
    if (save_digit != 0)
        request += "\t/JobAttr <<\t/Save " + std::to_string(save_digit) + lf + "\t\t/Public false" +
                   lf + "\t\t>>" + lf;
    return request + ">> /ZDeviceProcSet /ProcSet findresource /SetJobType get exec" + lf +
           "} stopped cleartomark" + lf;
}

// The snippet of a job type, named as the job type option names it
// ("Locked Print"); "" for a name that is none.
inline std::string expectedSnippet(const std::string& job_type, const SnippetValues& v,
                                   const std::string& lf) {
    const std::string user_info = userInfoRequest(v, lf);
    auto plain = [&](const std::string& operands, const char* procedure) {
        return user_info + "mark" + lf + "  " + operands + " {" + procedure + "} stopped" + lf +
               "cleartomark" + lf;
    };
    const std::string who_when = "(" + v.user_id + ") (STAMP)";
    if (job_type == "Normal") return user_info;
    if (job_type == "Locked Print") return plain(who_when + " (" + v.password + ")", "secureprint");
    if (job_type == "Sample Print") return plain(who_when, "proofprint");
    if (job_type == "Document Server")
        return plain(who_when + " (" + v.password + ") (" + v.file_name + ")", "storedprint");
    if (job_type == "Paused Print") return user_info + jobTypeRequest(v, lf, 0);
    if (job_type == "Saved Print") return user_info + jobTypeRequest(v, lf, 1);
    if (job_type == "Save Document Print") return user_info + jobTypeRequest(v, lf, 2);
    return "";
}

// The error line of a job that must be locked and carries a snippet of this
// filter's without a lock.
inline const std::string kUnlockedSnippet =
    "ERROR: The job must be locked, but it carries a Job Log request without a lock; nothing was "
    "printed\n";

// The error line of a held job, or one that must be locked, that holds a PJL
// end of job with more after it.
inline const std::string kPjlEndOfJob =
    "ERROR: The job holds a PJL end of job (UEL) with more after it; nothing from there on was "
    "sent to the printer\n";

// The 12-digit stamp of the wall clock in a POSIX TZ zone at time `at`.
inline std::string stampIn(const std::string& zone, time_t at) {
    const char* saved = getenv("TZ");
    std::string saved_zone = saved != nullptr ? saved : "";
    setenv("TZ", zone.c_str(), 1);
    tzset();
    struct tm local;
    localtime_r(&at, &local);
    char stamp[16];
    strftime(stamp, sizeof(stamp), "%Y%m%d%H%M", &local);
    if (saved != nullptr)
        setenv("TZ", saved_zone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    return stamp;
}

// The output with every 12-digit time stamp "(YYYYMMDDhhmm)" replaced by
// "(STAMP)", so whole outputs can be compared across a minute boundary.
inline std::string withoutTimeStamps(const std::string& output) {
    std::string result;
    size_t at = 0;
    while (at < output.size()) {
        bool stamp = output[at] == '(' && at + 13 < output.size() && output[at + 13] == ')';
        for (size_t digit = at + 1; stamp && digit < at + 13; ++digit)
            stamp = output[digit] >= '0' && output[digit] <= '9';
        if (stamp) {
            result += "(STAMP)";
            at += 14;
        } else {
            result += output[at++];
        }
    }
    return result;
}

#endif
