// The filter's copy loop: the job block by block from src to dest, with the
// snippet of the job's type spliced in front of the first marker line.
//
// The marker counts only at the head of a line. A held job (any type but
// Normal) must not reach the printer without its snippet, and its snippet
// must come before any of its code: its marker counts only while every line
// before it is a comment or blank, and those lines are held back until the
// marker comes. A comment ends where PostScript ends it, at a form feed too,
// so code after one is code. A held job without such a marker gets the
// snippet after its first line, when that line begins with "%!"; otherwise
// nothing of it is written. Its snippet is built before any of its bytes go
// out, so a held job that fails sends nothing. A job whose first code is a
// snippet of this filter's (a scheduler before this one ran the filter)
// goes through unchanged, unless the job must be locked and that snippet
// locks nothing, or not with the PIN typed at printing.
//
// Nothing of a held job, nor of one that must be locked, goes out from a PJL
// end of job (UEL) with more after it: JobOutput, which every byte passes,
// stops the job there, after what went out before it (a held job's header
// comments, and its snippet where that came first).
#include "Splice.h"

#include <stdlib.h>
#include <string.h>

#include "Buffer.h"
#include "CUPSFilter.h"
#include "Exception.h"
#include "HeldBytes.h"
#include "InsertString.h"
#include "JobOutput.h"

typedef struct Splice {
    FILE* src;
    JobOutput output;
    const JobInfo* job_info;
    char* insert_str;
    size_t size_of_insert_str;
    char* buf_for_input;
    int is_held_job;
    int asks_for_lock;    // the job must not reach the printer without a lock
    int first_code_seen;  // the job's first line of code has been looked at
    HeldBytes held;
} Splice;

// One block of the input as the search sees it.
typedef struct Block {
    char* data;
    size_t length;
    int at_line_head;  // the first byte begins a line (it follows a CR or an LF)
    int at_code_head;  // the first byte begins a PostScript line (a form feed ends one too)
} Block;

// How the search for the marker ends: spliced at the marker; without a
// marker (at the end of the input, or at a held job's first code: the
// snippet goes after its first line); at a snippet the job already carries.
enum SearchResult { SEARCH_FAILED, SEARCH_MARKER, SEARCH_NO_MARKER, SEARCH_DONE, SEARCH_GO_ON };

static int searchPhase(Splice* splice);
static int copyPhase(FILE* src, JobOutput* output, char* buf_for_input);
static int spliceAfterFirstLine(Splice* splice);
static int passOnUnchanged(Splice* splice);

int spliceJob(FILE* src, FILE* dest, const JobInfo* job_info, size_t size_of_insert_str) {
    Splice splice = {src, {}, job_info, nullptr, size_of_insert_str, nullptr, 0, 0, 0, {}};
    splice.insert_str = static_cast<char*>(malloc(size_of_insert_str));
    splice.buf_for_input = static_cast<char*>(malloc(INPUT_BLOCK_SIZE));
    splice.is_held_job = getJobType(job_info) != JOB_TYPE_NORMAL_PRINT;
    splice.asks_for_lock = asksForLock(&job_info->values);
    // A Normal job prints in the open anyway, and may be PJL of its own.
    startJobOutput(&splice.output, dest, splice.is_held_job || splice.asks_for_lock);
    initHeldBytes(&splice.held);
    int result = 1;
    int found;
    if (splice.insert_str == nullptr || splice.buf_for_input == nullptr)
        recordError(ERR_MEMORY);
    else if ((found = searchPhase(&splice)) == SEARCH_FAILED)
        result = 1;
    else if (found == SEARCH_NO_MARKER && splice.is_held_job && spliceAfterFirstLine(&splice) != 0)
        result = 1;
    else if (found == SEARCH_DONE && passOnUnchanged(&splice) != 0)
        result = 1;
    else
        result = copyPhase(src, &splice.output, splice.buf_for_input);
    if (result == 0) result = endOutput(&splice.output);
    releaseHeldBytes(&splice.held);
    free(splice.buf_for_input);
    free(splice.insert_str);
    return result;
}

// Bytes before the marker: out at once for a Normal job, held back otherwise.
static int writeBeforeMarker(Splice* splice, const char* piece, size_t length) {
    if (splice->is_held_job) return holdBytes(&splice->held, piece, length);
    return writeOutput(&splice->output, piece, length);
}

// Reads up to count bytes; fewer only at the end of the input. 0 on success.
static int readBlock(char* block, size_t count, FILE* src, size_t* read_count) {
    *read_count = fread(block, 1, count, src);
    if (ferror(src)) {
        recordError(ERR_READ_INPUT);
        return 1;
    }
    return 0;
}

static int writeSnippet(Splice* splice) {
    return writeOutput(&splice->output, splice->insert_str, strlen(splice->insert_str));
}

// At the marker line: what was held, the bytes before the line, the snippet,
// then the rest of the block. A held job's snippet is built first; a Normal
// job's bytes before the marker go out whatever becomes of it. The snippet's
// lines end as the block's first line does.
static int spliceAtMarker(Splice* splice, const Block* block, const char* head_of_line) {
    const char* linefeed_code = snippetLineEndInBlock(block->data, block->length);
    int built = getInsertStringWithLinefeed(splice->job_info, splice->insert_str,
                                            splice->size_of_insert_str, linefeed_code);
    if (built != 0 && splice->is_held_job) return 1;
    if (writeHeldBytes(&splice->held, 0, splice->held.length, &splice->output) != 0 ||
        writeOutput(&splice->output, block->data, head_of_line - block->data) != 0)
        return 1;
    if (built != 0 || writeSnippet(splice) != 0) return 1;
    return writeOutput(&splice->output, head_of_line, block->data + block->length - head_of_line);
}

// A marker line or a snippet that begins in the block's last bytes: the bytes
// before it go on (or are held), and the block begins anew at its head,
// filled up from the input. At the end of the input the block is just what
// was moved.
static int refillFrom(Splice* splice, Block* block, const char* head) {
    size_t before = head - block->data;
    int at_line_head = before == 0 ? block->at_line_head : isLineEnd(head[-1]);
    if (writeBeforeMarker(splice, block->data, before) != 0) return 1;
    size_t moved = block->length - before;
    memmove(block->data, head, moved);
    size_t added;
    if (readBlock(block->data + moved, INPUT_BLOCK_SIZE - moved, splice->src, &added) != 0)
        return 1;
    block->length = moved + added;
    block->at_line_head = at_line_head;
    block->at_code_head = 1;
    return 0;
}

// Where the job's first line of code is in the block, until it has been
// looked at; NULL after.
static const char* firstCode(const Splice* splice, const Block* block) {
    if (splice->first_code_seen) return nullptr;
    return searchFirstCodeLine(block->data, block->data + block->length - 1, block->at_code_head);
}

// The next line head after `after` (NULL: from the block's start) that could
// hold the marker.
static const char* nextCandidate(const Block* block, const char* after) {
    const char* end_of_data = block->data + block->length - 1;
    if (after == nullptr && block->at_line_head) return block->data;
    return searchNextCandidateHeadOfLine(after != nullptr ? after : block->data, end_of_data,
                                         SEARCH_STRING[0]);
}

// At a snippet the job carries: the request was made by the scheduler the job
// came from, with the values its user chose there, and stands. A job that
// must be locked and carries a request without a lock stops, whoever wrote
// it: a copied request must not unlock a confidential job. With a PIN typed
// at printing (which asks for a lock) the request stands only where it
// locks with that very PIN, as this filter wrote it for that job before (the
// joblog backend passes a job's documents through again); any other the PIN
// could not change, and the job stops rather than print without the lock
// its user gave the PIN for.
static int carriedSnippet(Splice* splice, const Block* block, int holds_lock) {
    if (splice->asks_for_lock && !holds_lock) {
        recordError(pinTypedAtPrinting(&splice->job_info->values) ? ERR_PIN_AFTER_SNIPPET
                                                                  : ERR_UNLOCKED_SNIPPET);
        return SEARCH_FAILED;
    }
    return writeBeforeMarker(splice, block->data, block->length) != 0 ? SEARCH_FAILED : SEARCH_DONE;
}

// The password a carried lock must hold: the PIN typed at printing; NULL
// (any) without one.
static const char* carriedLockPassword(const JobInfo* job_info) {
    return pinTypedAtPrinting(&job_info->values) ? job_info->values.auth_password : nullptr;
}

// Whether the job's first code, at `code`, is a snippet of this filter's, and
// for a job that must be locked whether a lock request (with the PIN typed at
// printing, where one was) follows it. Told once the block holds both whole
// or cannot hold more of them: a block that begins at the snippet is full,
// and a lock request beyond it is none.
static int compareCarried(const Splice* splice, const Block* block, const char* code,
                          int* holds_lock) {
    const char* end_of_data = block->data + block->length - 1;
    int job_ends = feof(splice->src);
    int comparison = compareWithSnippet(code, end_of_data, job_ends);
    *holds_lock = 0;
    if (comparison != COMPARE_MATCH || !splice->asks_for_lock) return comparison;
    int lock =
        compareWithLockRequest(code, end_of_data, job_ends, carriedLockPassword(splice->job_info));
    if (lock == COMPARE_PARTIAL && code != block->data) return COMPARE_PARTIAL;
    *holds_lock = lock == COMPARE_MATCH;
    return COMPARE_MATCH;
}

// Where the search stands in a block: the next line head that could hold the
// marker, the job's first line of code while it has not been looked at, and
// where the block's end cut off whichever of them was compared last.
typedef struct Cursor {
    const char* head_of_line;
    const char* code;
    const char* cut_off;
} Cursor;

static Cursor startOfBlock(const Splice* splice, const Block* block) {
    return Cursor{nextCandidate(block, nullptr), firstCode(splice, block), nullptr};
}

// What the search meets next in the block: a line head that could hold the
// marker, the first code (which comes first), or nothing more.
enum NextInBlock { NEXT_LINE_HEAD, NEXT_FIRST_CODE, NEXT_NOTHING };

static NextInBlock nextInBlock(const Cursor* cursor) {
    if (cursor->head_of_line != nullptr &&
        (cursor->code == nullptr || cursor->head_of_line < cursor->code))
        return NEXT_LINE_HEAD;
    return cursor->code != nullptr ? NEXT_FIRST_CODE : NEXT_NOTHING;
}

// How a step of the search ends besides the SearchResults: on in the same
// block, or at a piece the block's end cut off.
#define STEP_ON_IN_BLOCK (-1)
#define STEP_CUT_OFF (-2)

// At a line head: the marker, where the snippet goes in; or on to the next
// line head. A marker cut off at the block's start is the input's end.
static int atLineHead(Splice* splice, Block* block, Cursor* cursor) {
    const char* end_of_data = block->data + block->length - 1;
    switch (compareWithSearchString(cursor->head_of_line, end_of_data, SEARCH_STRING)) {
        case COMPARE_MATCH:
            return spliceAtMarker(splice, block, cursor->head_of_line) != 0 ? SEARCH_FAILED
                                                                            : SEARCH_MARKER;
        case COMPARE_MISMATCH:
            cursor->head_of_line = nextCandidate(block, cursor->head_of_line);
            return STEP_ON_IN_BLOCK;
        default:
            if (cursor->head_of_line == block->data) return SEARCH_GO_ON;
            cursor->cut_off = cursor->head_of_line;
            return STEP_CUT_OFF;
    }
}

// At the job's first code: a snippet the job carries, which decides the job;
// a held job's search ends (the snippet goes after its first line); a Normal
// job's goes on past it. A snippet longer than a block is none this filter
// writes.
static int atFirstCode(Splice* splice, Block* block, Cursor* cursor) {
    int holds_lock;
    int comparison = compareCarried(splice, block, cursor->code, &holds_lock);
    if (comparison == COMPARE_MATCH) return carriedSnippet(splice, block, holds_lock);
    if (comparison == COMPARE_PARTIAL && cursor->code != block->data) {
        cursor->cut_off = cursor->code;
        return STEP_CUT_OFF;
    }
    splice->first_code_seen = 1;
    if (splice->is_held_job)
        return holdBytes(&splice->held, block->data, block->length) != 0 ? SEARCH_FAILED
                                                                         : SEARCH_NO_MARKER;
    cursor->head_of_line = nextCandidate(block, cursor->code);
    cursor->code = nullptr;
    return STEP_ON_IN_BLOCK;
}

// Searches one block for the first marker line and the job's first line of
// code, whichever comes first, one step at a time. A piece the block's end
// cut off (a marker, a snippet) is completed from the next block. A block
// with neither goes on (or is held) whole.
static int searchBlock(Splice* splice, Block* block) {
    Cursor cursor = startOfBlock(splice, block);
    for (;;) {
        int step;
        switch (nextInBlock(&cursor)) {
            case NEXT_LINE_HEAD: step = atLineHead(splice, block, &cursor); break;
            case NEXT_FIRST_CODE: step = atFirstCode(splice, block, &cursor); break;
            default: step = SEARCH_GO_ON; break;
        }
        if (step == STEP_CUT_OFF) {
            if (refillFrom(splice, block, cursor.cut_off) != 0) return SEARCH_FAILED;
            cursor = startOfBlock(splice, block);
        } else if (step == SEARCH_GO_ON) {
            return writeBeforeMarker(splice, block->data, block->length) != 0 ? SEARCH_FAILED
                                                                              : SEARCH_GO_ON;
        } else if (step != STEP_ON_IN_BLOCK) {
            return step;
        }
    }
}

// Copies the job block by block up to the first marker line, writes the
// snippet in front of it and copies the rest of that block.
static int searchPhase(Splice* splice) {
    // The job's first byte begins a line; a later block's first byte does
    // when the block before ended with a line end.
    Block block = {splice->buf_for_input, 0, 1, 1};
    while (!feof(splice->src)) {
        if (readBlock(block.data, INPUT_BLOCK_SIZE, splice->src, &block.length) != 0)
            return SEARCH_FAILED;
        if (block.length == 0) break;
        int result = searchBlock(splice, &block);
        if (result != SEARCH_GO_ON) return result;
        char last = block.data[block.length - 1];
        block.at_line_head = isLineEnd(last);
        block.at_code_head = isPostScriptLineEnd(last);
    }
    return SEARCH_NO_MARKER;
}

// A held job without a marker that counts: the first line, the snippet with
// that line's line end, then what else was held; the rest of the job follows
// as it comes. Nothing at all when the job cannot take the snippet there.
static int spliceAfterFirstLine(Splice* splice) {
    HeldBytes* held = &splice->held;
    if (!canGoAfterFirstLine(held)) {
        recordError(ERR_NOT_HOLDABLE);
        return 1;
    }
    if (getInsertStringWithLinefeed(splice->job_info, splice->insert_str,
                                    splice->size_of_insert_str, held->first_line.found.code) != 0)
        return 1;
    if (writeHeldBytes(held, 0, held->first_line.end, &splice->output) != 0 ||
        writeSnippet(splice) != 0)
        return 1;
    return writeHeldBytes(held, held->first_line.end, held->length, &splice->output);
}

int discardJob(FILE* src) {
    char* buf_for_input = static_cast<char*>(malloc(INPUT_BLOCK_SIZE));
    if (buf_for_input == nullptr) {
        recordError(ERR_MEMORY);
        return 1;
    }
    int result = 0;
    size_t bytes_read;
    while (result == 0 && !feof(src))
        result = readBlock(buf_for_input, INPUT_BLOCK_SIZE, src, &bytes_read);
    free(buf_for_input);
    return result;
}

// A job that carries a snippet already: what was held up to it (a held
// job's) goes on unchanged, and the rest follows as it comes. The first
// scheduler's values stand.
static int passOnUnchanged(Splice* splice) {
    return writeHeldBytes(&splice->held, 0, splice->held.length, &splice->output);
}

// After the marker (or the end of the input) the job is copied as it comes.
static int copyPhase(FILE* src, JobOutput* output, char* buf_for_input) {
    while (!feof(src)) {
        size_t bytes_read;
        if (readBlock(buf_for_input, INPUT_BLOCK_SIZE, src, &bytes_read) != 0) return 1;
        if (writeOutput(output, buf_for_input, bytes_read) != 0) return 1;
    }
    return 0;
}
