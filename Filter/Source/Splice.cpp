// The filter's copy loop: the job block by block from src to dest, with the
// snippet of the job's type spliced in front of the first marker line.
//
// The marker counts only at the head of a line. A held job (any type but
// Normal) must not reach the printer without its request, and its request
// must come before any of its code: its marker counts only while every line
// before it is a comment or blank, and those lines are held back until the
// marker comes. A held job without such a marker gets the request after its
// first line, when that line begins with "%!"; otherwise nothing of it is
// written. Its request is built before any of its bytes go out, so a held job
// that fails sends nothing.
#include "Splice.h"

#include <stdlib.h>
#include <string.h>

#include "Buffer.h"
#include "CUPSFilter.h"
#include "HeldBytes.h"
#include "InsertString.h"

typedef struct Splice {
    FILE* src;
    FILE* dest;
    const JobInfo* job_info;
    char* insert_str;
    size_t size_of_insert_str;
    char* buf_for_input;
    int is_held_job;
    HeldBytes held;
    int found_marker;
} Splice;

static int searchPhase(Splice* splice);
static int copyPhase(FILE* src, FILE* dest, char* buf_for_input);
static int spliceAfterFirstLine(Splice* splice);

int spliceJob(FILE* src, FILE* dest, const JobInfo* job_info, size_t size_of_insert_str) {
    Splice splice = {src, dest, job_info, nullptr, size_of_insert_str, nullptr, 0, {}, 0};
    splice.insert_str = static_cast<char*>(malloc(size_of_insert_str));
    splice.buf_for_input = static_cast<char*>(malloc(INPUT_BLOCK_SIZE));
    splice.is_held_job = getJobType(job_info) != JOB_TYPE_NORMAL_PRINT;
    initHeldBytes(&splice.held);
    int result = 1;
    if (splice.insert_str == nullptr || splice.buf_for_input == nullptr)
        recordError(ERR_MEMORY);
    else if (searchPhase(&splice) != 0)
        result = 1;
    else if (!splice.found_marker && splice.is_held_job && spliceAfterFirstLine(&splice) != 0)
        result = 1;
    else
        result = copyPhase(src, dest, splice.buf_for_input);
    releaseHeldBytes(&splice.held);
    free(splice.buf_for_input);
    free(splice.insert_str);
    return result;
}

// Writes one piece whole; 0 on success. A piece of no bytes writes nothing.
static int writePiece(const char* piece, size_t length, FILE* dest) {
    if (length == 0 || fwrite(piece, 1, length, dest) == length) return 0;
    recordError(ERR_WRITE_OUTPUT);
    return 1;
}

// Bytes before the marker: out at once for a Normal job, held back otherwise.
static int writeBeforeMarker(Splice* splice, const char* piece, size_t length) {
    if (splice->is_held_job) return holdBytes(&splice->held, piece, length);
    return writePiece(piece, length, splice->dest);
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

// The snippet, once it is built. A value the job went on without (Normal
// Print's user ID) is no cause of a later failure.
static int writeSnippet(Splice* splice) {
    clearError();
    return writePiece(splice->insert_str, strlen(splice->insert_str), splice->dest);
}

// At the marker line: what was held, the bytes before the line, the snippet,
// then the rest of the block. A held job's snippet is built first; a Normal
// job's bytes before the marker go out whatever becomes of it.
static int spliceAtMarker(Splice* splice, const char* head_of_line, const char* end_of_data,
                          size_t input_block_num) {
    splice->found_marker = 1;
    const char* block = splice->buf_for_input;
    int built = getInsertString(splice->job_info, splice->insert_str, splice->size_of_insert_str,
                                block, static_cast<int>(input_block_num));
    if (built != 0 && splice->is_held_job) return 1;
    if (writeHeldBytes(&splice->held, 0, splice->held.length, splice->dest) != 0 ||
        writePiece(block, head_of_line - block, splice->dest) != 0)
        return 1;
    if (built != 0 || writeSnippet(splice) != 0) return 1;
    return writePiece(head_of_line, end_of_data - head_of_line + 1, splice->dest);
}

// Copies the job up to the first marker line, writes the snippet in front of
// it, and copies the rest of that block. A marker line that begins near the end
// of a block is moved to the block's start and completed from the input. A
// held job's search ends at its first line of code: the whole block is held
// and the job goes on as one without a marker.
static int searchPhase(Splice* splice) {
    char* buf_for_input = splice->buf_for_input;
    // The job's first byte begins a line; a later block's first byte does
    // when the block before ended with a line end.
    int at_line_head = 1;
    while (!feof(splice->src)) {
        size_t input_block_num;
        if (readBlock(buf_for_input, INPUT_BLOCK_SIZE, splice->src, &input_block_num) != 0)
            return 1;
        if (input_block_num == 0) return 0;

        const char* end_of_data = buf_for_input + input_block_num - 1;
        const char* code = splice->is_held_job
                               ? searchFirstCodeLine(buf_for_input, end_of_data, at_line_head)
                               : nullptr;
        const char* head_of_line = at_line_head ? buf_for_input
                                                : searchNextCandidateHeadOfLine(
                                                      buf_for_input, end_of_data, SEARCH_STRING[0]);
        for (;;) {
            if (head_of_line == nullptr || (code != nullptr && head_of_line > code)) {
                if (code != nullptr)
                    return holdBytes(&splice->held, buf_for_input, input_block_num);
                if (writeBeforeMarker(splice, buf_for_input, input_block_num) != 0) return 1;
                break;
            }
            int result_of_comparison =
                compareWithSearchString(head_of_line, end_of_data, SEARCH_STRING);
            if (result_of_comparison == COMPARE_MATCH)
                return spliceAtMarker(splice, head_of_line, end_of_data, input_block_num);

            if (result_of_comparison == COMPARE_PARTIAL) {
                if (writeBeforeMarker(splice, buf_for_input, head_of_line - buf_for_input) != 0)
                    return 1;
                size_t copy_byte = end_of_data - head_of_line + 1;
                memmove(buf_for_input, head_of_line, copy_byte);
                size_t added;
                if (readBlock(buf_for_input + copy_byte, INPUT_BLOCK_SIZE - copy_byte, splice->src,
                              &added) != 0)
                    return 1;
                // The input ended inside what could have been the marker.
                if (added == 0) return writeBeforeMarker(splice, buf_for_input, copy_byte);
                input_block_num = copy_byte + added;
                head_of_line = buf_for_input;
                end_of_data = buf_for_input + input_block_num - 1;
                // The moved bytes are a comment line's head; code can only
                // follow them.
                if (splice->is_held_job) code = searchFirstCodeLine(buf_for_input, end_of_data, 1);
                continue;
            }

            head_of_line =
                searchNextCandidateHeadOfLine(head_of_line, end_of_data, SEARCH_STRING[0]);
        }
        at_line_head = isLineEnd(*end_of_data);
    }
    return 0;
}

// A held job without a marker that counts: the first line, the snippet with
// that line's line end, then what else was held; the rest of the job follows
// as it comes. Nothing at all when the job cannot take the request there.
static int spliceAfterFirstLine(Splice* splice) {
    HeldBytes* held = &splice->held;
    if (!canGoAfterFirstLine(held)) {
        recordError(ERR_NOT_HOLDABLE);
        return 1;
    }
    if (getInsertStringWithLinefeed(splice->job_info, splice->insert_str,
                                    splice->size_of_insert_str, held->linefeed_code) != 0)
        return 1;
    if (writeHeldBytes(held, 0, held->first_line, splice->dest) != 0 || writeSnippet(splice) != 0)
        return 1;
    return writeHeldBytes(held, held->first_line, held->length, splice->dest);
}

// After the marker (or the end of the input) the job is copied as it comes.
static int copyPhase(FILE* src, FILE* dest, char* buf_for_input) {
    while (!feof(src)) {
        size_t input_block_num;
        if (readBlock(buf_for_input, INPUT_BLOCK_SIZE, src, &input_block_num) != 0) return 1;
        if (writePiece(buf_for_input, input_block_num, dest) != 0) return 1;
    }
    return 0;
}
