// The names every part of the product shares with the printing system: the
// job options the Job Log pane writes and the filter reads, the standard IPP
// attributes that stand in for them, what a queue that asks for the PIN hands
// a job, the forms a value comes in, and the lengths of the fields. The
// pane, the filter, joblog and joblog-pin take them from here.
#ifndef JOBLOG_OPTIONNAMES_H
#define JOBLOG_OPTIONNAMES_H

// The print-settings ticket entries of the pane; the printing system hands
// each to the filter as a job option of the same name (the Boolean one with
// "..b." appended). String literals, so that the pane can write CFSTR(NAME).
#define OPTION_USER_ID "com.zelvo.pm.UserID"
#define OPTION_PASSWORD "com.zelvo.pm.Password"
#define OPTION_ENABLE_USER_CODE "com.zelvo.pm.EnableUserCode..b."
#define TICKET_ENABLE_USER_CODE "com.zelvo.pm.EnableUserCode"
#define OPTION_USER_CODE "com.zelvo.pm.UserCode"
#define OPTION_FILE_NAME "com.zelvo.pm.FileName"
#define OPTION_JOB_TYPE "com.zelvo.pm.JobType"
#define OPTION_TIME_ZONE "com.zelvo.pm.TimeZone"
// The creator the pane writes its ticket entries with.
#define TICKET_CREATOR "com.zelvo.printingmanager"

// Standard IPP job attributes that CUPS passes on when the queue offers them.
// Clients that do not write the options above (IPP Everywhere clients, phones,
// other desktops) send these for the same purposes; they stand in wherever
// the option of our own is absent.
#define ATTRIBUTE_ACCOUNTING_USER_ID "job-accounting-user-id"
#define ATTRIBUTE_ACCOUNT_ID "job-account-id"
#define ATTRIBUTE_PASSWORD "job-password"
#define ATTRIBUTE_PASSWORD_ENCRYPTION "job-password-encryption"
// The billing field of the Qt and GTK dialogs' job tabs; free text.
#define ATTRIBUTE_BILLING "job-billing"

// What the desktop asks the user for when a queue requires it (the queue's
// auth-info-required): cupsd hands it to the job's filters and backend in
// these environment variables. On a queue that prints through the joblog
// backend they are the Job PIN and the user ID.
#define AUTH_INFO_REQUIRED "AUTH_INFO_REQUIRED"
#define AUTH_USER_NAME "AUTH_USERNAME"
#define AUTH_PASSWORD "AUTH_PASSWORD"
#define AUTH_DOMAIN "AUTH_DOMAIN"
// Where the answers were given over the scheduler's socket: the number of
// the user who gave them (cupsd knows it from the socket, PeerCred).
#define AUTH_UID "AUTH_UID"
// The keywords of auth-info-required for a password and a user name.
#define AUTH_INFO_PASSWORD "password"
#define AUTH_INFO_USERNAME "username"

// The device URI of a queue whose jobs the joblog backend holds for their
// PIN: "joblog:" and the printer's own URI.
#define JOBLOG_BACKEND_SCHEME "joblog:"
// Set by joblog in the environment of the joblogfilter it runs over a job of
// several documents (to the number of documents): each document that
// follows a printer's end of job must be locked as the first.
#define JOBLOG_DOCUMENTS "JOBLOG_DOCUMENTS"
// The type joblogfilter writes: the destination type of its line in the
// model's PPD (*cupsFilter2), which cupsd names as a job's
// FINAL_CONTENT_TYPE when that line ended the job's filters.
#define JOBLOG_FILTER_OUTPUT_TYPE "application/postscript"

// What desktop dialogs send for the text options of the queue's PPD: a typed
// value as "Custom.VALUE", an untouched field as the fixed choice "Not-Set".
#define CUSTOM_VALUE_PREFIX "Custom."
#define NOT_SET_CHOICE "Not-Set"
// The custom choice itself: what a dialog that cannot type sends for the choice.
#define CUSTOM_CHOICE "Custom"

// The longest value of each text field the pane and the PPDs offer, and the
// password's digits: 4 on every model, up to 8 on those that take long ones.
#define USER_ID_MAX_LENGTH 8
#define USER_CODE_MAX_LENGTH 8
#define FILE_NAME_MAX_LENGTH 16
#define PASSWORD_MIN_DIGITS 4
#define SHORT_PASSWORD_MAX_DIGITS 4
#define LONG_PASSWORD_MAX_DIGITS 8

#endif
