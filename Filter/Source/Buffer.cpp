// Line scanning inside one input block, and the one rule for where a line ends
// and with which bytes. A run of line ends (CR LF, empty lines) separates two
// lines like a single one.
#include "Buffer.h"

#include <string.h>

int isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

int isPostScriptLineEnd(char c) {
    return isLineEnd(c) || c == '\f';
}

int compareWithSearchString(const char* compared_str, const char* end_of_compare,
                            const char* search_str) {
    for (; *search_str != '\0'; ++compared_str, ++search_str) {
        if (*compared_str != *search_str) return COMPARE_MISMATCH;
        if (compared_str == end_of_compare)
            return search_str[1] == '\0' ? COMPARE_MATCH : COMPARE_PARTIAL;
    }
    return COMPARE_MATCH;
}

// Until the marker is found every byte of the job passes through here. Rather
// than stepping from line to line, jump from one first_byte to the next
// (memchr takes many bytes per step) and keep the first that begins a line.
const char* searchNextCandidateHeadOfLine(const char* current_head_of_line,
                                          const char* end_of_search, char first_byte) {
    const char* from = current_head_of_line + 1;
    while (from <= end_of_search) {
        const char* found = static_cast<const char*>(
            memchr(from, first_byte, static_cast<size_t>(end_of_search - from) + 1));
        if (found == nullptr) return nullptr;
        if (isLineEnd(found[-1])) return found;
        from = found + 1;
    }
    return nullptr;
}

const char* searchFirstCodeLine(const char* block, const char* end_of_data, int at_line_head) {
    for (const char* p = block; p <= end_of_data; ++p) {
        int head = p == block ? at_line_head : isPostScriptLineEnd(p[-1]);
        if (head && *p != '%' && !isPostScriptLineEnd(*p)) return p;
    }
    return nullptr;
}

LineEnd lineEndAt(char at, int next) {
    if (at == '\r' && next == '\n') return LineEnd{2, "\r\n"};
    return LineEnd{1, at == '\r' ? "\r" : "\n"};
}

void startLineEndSearch(LineEndSearch* search, int with_form_feed) {
    memset(search, 0, sizeof(*search));
    search->with_form_feed = with_form_feed;
}

static void foundLineEnd(LineEndSearch* search, unsigned long long at, LineEnd line_end) {
    search->found = line_end;
    search->end = at + line_end.length;
}

void searchLineEnd(LineEndSearch* search, const char* piece, size_t length) {
    if (search->end != 0 || length == 0) {
        search->scanned += length;
        return;
    }
    // A CR that ended the last piece: this piece's first byte tells.
    if (search->after_cr) {
        search->after_cr = 0;
        foundLineEnd(search, search->scanned - 1, lineEndAt('\r', piece[0]));
    }
    for (size_t i = 0; search->end == 0 && i < length; ++i) {
        char c = piece[i];
        if (!(search->with_form_feed ? isPostScriptLineEnd(c) : isLineEnd(c))) continue;
        if (c == '\r' && i + 1 == length)
            search->after_cr = 1;
        else
            foundLineEnd(search, search->scanned + i, lineEndAt(c, c == '\r' ? piece[i + 1] : -1));
        break;
    }
    search->scanned += length;
}

void endLineEndSearch(LineEndSearch* search, int job_ended) {
    if (search->after_cr && job_ended)
        foundLineEnd(search, search->scanned - 1, lineEndAt('\r', -1));
    search->after_cr = 0;
}

const char* snippetLineEndInBlock(const char* block, size_t length) {
    LineEndSearch search;
    startLineEndSearch(&search, 0);
    size_t skip = length > 0 && block[0] == '\n' ? 1 : 0;
    searchLineEnd(&search, block + skip, length - skip);
    endLineEndSearch(&search, 0);
    return search.end != 0 ? search.found.code : "\n";
}
