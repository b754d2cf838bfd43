// libcups's PPD API, which CUPS still hands every PPD-based queue's filters.
// It is marked deprecated; this file is the product's only user of it.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include "QueuePPD.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cups/ppd.h>

struct QueuePPD {
    ppd_file_t* ppd;
};

QueuePPD* openQueuePPD(const char* ppd_path, int num_options, cups_option_t* options) {
    ppd_file_t* ppd = ppdOpenFile(ppd_path);
    if (ppd == nullptr) return nullptr;
    QueuePPD* queue_ppd = static_cast<QueuePPD*>(malloc(sizeof(QueuePPD)));
    if (queue_ppd == nullptr) {
        ppdClose(ppd);
        return nullptr;
    }
    queue_ppd->ppd = ppd;
    ppdMarkDefaults(ppd);
    cupsMarkOptions(ppd, num_options, options);
    return queue_ppd;
}

QueuePPD* openSchedulerQueuePPD(http_t* http, const char* queue) {
    char path[1024] = "";
    time_t modified = 0;
    if (cupsGetPPD3(http, queue, &modified, path, sizeof(path)) != HTTP_STATUS_OK) return nullptr;
    // The copy is ours alone, in the user's TMPDIR; open, it may go.
    QueuePPD* ppd = openQueuePPD(path, 0, nullptr);
    unlink(path);
    return ppd;
}

void closeQueuePPD(QueuePPD* ppd) {
    if (ppd == nullptr) return;
    ppdClose(ppd->ppd);
    free(ppd);
}

// The custom parameter of an option is named after its last name component.
static ppd_cparam_t* customParameter(ppd_file_t* ppd, const char* option_name) {
    ppd_coption_t* custom_option = ppdFindCustomOption(ppd, option_name);
    if (custom_option == nullptr) return nullptr;
    const char* dot = strrchr(option_name, '.');
    return ppdFindCustomParam(custom_option, dot != nullptr ? dot + 1 : option_name);
}

const char* markedValue(QueuePPD* ppd, const char* option_name) {
    ppd_choice_t* choice = ppdFindMarkedChoice(ppd->ppd, option_name);
    if (choice == nullptr) return nullptr;
    if (strcmp(choice->choice, "Custom") != 0) return choice->choice;
    ppd_cparam_t* parameter = customParameter(ppd->ppd, option_name);
    if (parameter == nullptr) return nullptr;
    switch (parameter->type) {
        case PPD_CUSTOM_STRING:
        case PPD_CUSTOM_PASSCODE:
        case PPD_CUSTOM_PASSWORD: return parameter->current.custom_string;
        default: return nullptr;
    }
}

int passcodeLength(QueuePPD* ppd, const char* option_name, int* min_digits, int* max_digits) {
    ppd_cparam_t* parameter = customParameter(ppd->ppd, option_name);
    if (parameter == nullptr || parameter->type != PPD_CUSTOM_PASSCODE) return 0;
    *min_digits = parameter->minimum.custom_passcode;
    *max_digits = parameter->maximum.custom_passcode;
    return 1;
}
