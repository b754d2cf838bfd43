// The filter's copy loop: the job block by block from src to dest, with the
// snippet of the job's type spliced in front of the first marker line.
//
// A held job (any type but Normal) must not reach the printer without its
// request: its bytes before the marker are held back until the marker comes.
// A held job without a marker gets the request after its first line, when
// that line begins with "%!"; otherwise nothing of it is written.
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
    else if (!splice.found_marker && splice.is_held_job)
        result = spliceAfterFirstLine(&splice);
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

// The snippet, built once the job is known to go on, then written. A value
// the job went on without (Normal Print's user ID) is no cause of a later
// failure.
static int writeSnippet(Splice* splice, int built) {
    if (built != 0) {
        recordError(ERR_JOB_INFO);
        return 1;
    }
    clearError();
    return writePiece(splice->insert_str, strlen(splice->insert_str), splice->dest);
}

// At the marker line: what was held, the bytes before the line, the snippet,
// then the rest of the block.
static int spliceAtMarker(Splice* splice, const char* head_of_line, const char* end_of_data,
                          size_t input_block_num) {
    splice->found_marker = 1;
    const char* block = splice->buf_for_input;
    if (writeHeldBytes(&splice->held, 0, splice->held.length, splice->dest) != 0 ||
        writePiece(block, head_of_line - block, splice->dest) != 0)
        return 1;
    int built = getInsertString(splice->job_info, splice->insert_str, splice->size_of_insert_str,
                                block, static_cast<int>(input_block_num));
    if (writeSnippet(splice, built) != 0) return 1;
    return writePiece(head_of_line, end_of_data - head_of_line + 1, splice->dest);
}

// Copies the job up to the first marker line, writes the snippet in front of
// it, and copies the rest of that block. A marker line that begins near the end
// of a block is moved to the block's start and completed from the input.
static int searchPhase(Splice* splice) {
    char* buf_for_input = splice->buf_for_input;
    while (!feof(splice->src)) {
        size_t input_block_num;
        if (readBlock(buf_for_input, INPUT_BLOCK_SIZE, splice->src, &input_block_num) != 0)
            return 1;
        if (input_block_num == 0) return 0;

        // Every block's first byte is a comparison point.
        const char* head_of_line = buf_for_input;
        const char* end_of_data = buf_for_input + input_block_num - 1;
        for (;;) {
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
                continue;
            }

            head_of_line =
                searchNextCandidateHeadOfLine(head_of_line, end_of_data, SEARCH_STRING[0]);
            if (head_of_line == nullptr) {
                if (writeBeforeMarker(splice, buf_for_input, input_block_num) != 0) return 1;
                break;
            }
        }
    }
    return 0;
}

// A held job that ended without a marker: the first line, the snippet with
// that line's line end, then the rest; or nothing at all when the job cannot
// take the request there.
static int spliceAfterFirstLine(Splice* splice) {
    HeldBytes* held = &splice->held;
    if (!canGoAfterFirstLine(held)) {
        recordError(ERR_NOT_HOLDABLE);
        return 1;
    }
    if (writeHeldBytes(held, 0, held->first_line, splice->dest) != 0) return 1;
    int built = getInsertStringWithLinefeed(splice->job_info, splice->insert_str,
                                            splice->size_of_insert_str, held->linefeed_code);
    if (writeSnippet(splice, built) != 0) return 1;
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
