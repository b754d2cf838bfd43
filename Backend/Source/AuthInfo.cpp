// The queue's auth-info-required list as cupsd hands it to the backend.
#include "AuthInfo.h"

#include <string.h>

int listNamesKeyword(const char* list, const char* keyword) {
    size_t length = strlen(keyword);
    for (const char* item = list; item != nullptr; item = strchr(item, ',')) {
        if (*item == ',') ++item;
        if (strncmp(item, keyword, length) == 0 && (item[length] == ',' || item[length] == '\0'))
            return 1;
    }
    return 0;
}
