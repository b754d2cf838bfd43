// Finding, checking and running the backend joblog wraps, by the rules cupsd
// applies to the backends it runs itself (scheduler/job.c, process.c).
#include "RealBackend.h"

#include <errno.h>
#include <grp.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cups/file.h>

#include "OptionNames.h"

// What cupsd runs backends as when cups-files.conf names no User or Group.
constexpr const char* DEFAULT_CUPS_USER = "lp";
constexpr const char* DEFAULT_CUPS_GROUP = "lp";

// A scheme as RFC 3986 has it: a letter, then letters, digits, "+", "-" and
// ".". Nothing else may become a file name in the backend directory.
static bool copyScheme(const char* uri, char* scheme, size_t size) {
    size_t length = strcspn(uri, ":");
    if (uri[length] != ':' || length == 0 || length >= size) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = uri[i];
        int letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        int other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other)) return false;
    }
    memcpy(scheme, uri, length);
    scheme[length] = '\0';
    return true;
}

// The URI without the "user:password@" of its authority, for argv[0], which
// any user can read. libcups reads the URI; one without credentials stays
// as it is. 0 for a URI libcups cannot read.
static bool sanitizeURI(const char* uri, char* sanitized, size_t size) {
    char scheme[SCHEME_SIZE], userpass[HTTP_MAX_URI], host[HTTP_MAX_HOST];
    char resource[HTTP_MAX_URI];
    int port;
    if (httpSeparateURI(HTTP_URI_CODING_NONE, uri, scheme, sizeof(scheme), userpass,
                        sizeof(userpass), host, sizeof(host), &port, resource,
                        sizeof(resource)) < HTTP_URI_STATUS_OK)
        return false;
    if (userpass[0] == '\0')
        return static_cast<size_t>(snprintf(sanitized, size, "%s", uri)) < size;
    return httpAssembleURI(HTTP_URI_CODING_NONE, sanitized, static_cast<int>(size), scheme, nullptr,
                           host, port, resource) == HTTP_URI_STATUS_OK;
}

RealBackendFailure findRealBackend(const char* device_uri, const char* serverbin,
                                   RealBackend* backend) {
    size_t prefix_length = strlen(JOBLOG_BACKEND_SCHEME);
    if (device_uri == nullptr || strncmp(device_uri, JOBLOG_BACKEND_SCHEME, prefix_length) != 0)
        return REAL_BACKEND_NO_URI;
    // cupsd keeps no longer device URI.
    if (strlen(device_uri) >= HTTP_MAX_URI) return REAL_BACKEND_LONG_URI;
    backend->uri = device_uri + prefix_length;
    if (!copyScheme(backend->uri, backend->scheme, sizeof(backend->scheme)))
        return REAL_BACKEND_NO_URI;
    if (!sanitizeURI(backend->uri, backend->sanitized_uri, sizeof(backend->sanitized_uri)))
        return REAL_BACKEND_BAD_URI;

    if (static_cast<size_t>(snprintf(backend->path, sizeof(backend->path), "%s/backend/%s",
                                     serverbin, backend->scheme)) >= sizeof(backend->path)) {
        errno = ENAMETOOLONG;
        return REAL_BACKEND_MISSING;
    }
    struct stat info;
    if (stat(backend->path, &info) != 0) return REAL_BACKEND_MISSING;
    backend->runs_as_root = !(info.st_mode & (S_IWGRP | S_IWOTH | S_IXOTH));
    return isTrustedProgram(backend->path) ? REAL_BACKEND_OK : REAL_BACKEND_INSECURE;
}

// cupsd runs no program that another user could change; as root, joblog
// would run it with cupsd's rights.
bool isTrustedProgram(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return false;
    errno = 0;
    return geteuid() != 0 ||
           (S_ISREG(info.st_mode) && info.st_uid == 0 && !(info.st_mode & (S_IWGRP | S_IWOTH)));
}

// A user or group as cups-files.conf names it: a name, or a number.
static bool isNumber(const char* text) {
    return *text != '\0' && strspn(text, "0123456789") == strlen(text);
}

// The user's ID, by number or by name; 0 when there is no such user.
static bool userID(const char* user, uid_t* uid) {
    if (isNumber(user)) {
        *uid = static_cast<uid_t>(strtoul(user, nullptr, 10));
        return true;
    }
    const struct passwd* account = getpwnam(user);
    if (account != nullptr) *uid = account->pw_uid;
    return account != nullptr;
}

// The group's ID, by number or by name; 0 when there is no such group.
static bool groupID(const char* group, gid_t* gid) {
    if (isNumber(group)) {
        *gid = static_cast<gid_t>(strtoul(group, nullptr, 10));
        return true;
    }
    const struct group* account = getgrnam(group);
    if (account != nullptr) *gid = account->gr_gid;
    return account != nullptr;
}

// cupsd's User and Group, from its cups-files.conf; the defaults where the
// file names none or cannot be read. Never root: cupsd refuses that User.
static bool findCupsUser(const char* server_root, uid_t* uid, gid_t* gid) {
    char user[256], group[256];
    snprintf(user, sizeof(user), "%s", DEFAULT_CUPS_USER);
    snprintf(group, sizeof(group), "%s", DEFAULT_CUPS_GROUP);
    char path[PATH_MAX], line[1024], *value;
    int line_number = 0;
    snprintf(path, sizeof(path), "%s/cups-files.conf", server_root);
    cups_file_t* conf = cupsFileOpen(path, "r");
    while (conf != nullptr && cupsFileGetConf(conf, line, sizeof(line), &value, &line_number)) {
        if (value == nullptr) continue;
        if (strcasecmp(line, "User") == 0) snprintf(user, sizeof(user), "%s", value);
        if (strcasecmp(line, "Group") == 0) snprintf(group, sizeof(group), "%s", value);
    }
    if (conf != nullptr) cupsFileClose(conf);

    return userID(user, uid) && groupID(group, gid) && *uid != 0;
}

RealBackendFailure becomeCupsUser(const char* server_root) {
    if (geteuid() != 0) return REAL_BACKEND_OK;
    // Like cupsd: the group alone, then the user, which drops root for good.
    uid_t uid;
    gid_t gid;
    if (!findCupsUser(server_root, &uid, &gid)) return REAL_BACKEND_NO_CUPS_USER;
    if (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
        return REAL_BACKEND_SWITCH_USER;
    return REAL_BACKEND_OK;
}

// What cupsd hands a job of the queue's auth-info: on a joblog queue, the
// PIN and the user ID given for it.
static const char* const CREDENTIALS[] = {AUTH_USER_NAME, AUTH_PASSWORD, AUTH_DOMAIN};

RealBackendFailure runRealBackend(const RealBackend* backend, char* argv[],
                                  const char* server_root) {
    if (!backend->runs_as_root) {
        RealBackendFailure failure = becomeCupsUser(server_root);
        if (failure != REAL_BACKEND_OK) return failure;
    }
    for (const char* name : CREDENTIALS) unsetenv(name);
    if (setenv("DEVICE_URI", backend->uri, 1) != 0) return REAL_BACKEND_EXEC;
    argv[0] = const_cast<char*>(backend->sanitized_uri);
    execv(backend->path, argv);
    return REAL_BACKEND_EXEC;
}

void reportRealBackendFailure(RealBackendFailure failure, const RealBackend* backend) {
    const char* system_text = strerror(errno);
    switch (failure) {
        case REAL_BACKEND_NO_URI:
            fputs(
                "ERROR: The device URI names no printer after joblog:; "
                "set it to joblog: followed by the printer's own URI\n",
                stderr);
            break;
        case REAL_BACKEND_LONG_URI:
            fprintf(stderr, "ERROR: The device URI is longer than %d bytes; CUPS keeps none such\n",
                    HTTP_MAX_URI - 1);
            break;
        case REAL_BACKEND_BAD_URI:
            fputs(
                "ERROR: The printer's URI after joblog: is no URI libcups can read "
                "(an @ in a password is written %40)\n",
                stderr);
            break;
        case REAL_BACKEND_MISSING:
            fprintf(stderr, "ERROR: Cannot find the backend %s: %s\n", backend->path, system_text);
            break;
        case REAL_BACKEND_INSECURE:
            fprintf(stderr,
                    "ERROR: %s is not root's or others may write it; "
                    "CUPS runs no such backend\n",
                    backend->path);
            break;
        case REAL_BACKEND_NO_CUPS_USER:
            fputs(
                "ERROR: No user to run the backend as: the User or Group of "
                "cups-files.conf is unknown\n",
                stderr);
            break;
        case REAL_BACKEND_SWITCH_USER:
            fprintf(stderr, "ERROR: Cannot run %s as CUPS's user: %s\n", backend->path,
                    system_text);
            break;
        default: fprintf(stderr, "ERROR: Cannot run %s: %s\n", backend->path, system_text); break;
    }
}
