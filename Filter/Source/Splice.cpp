// The filter's copy loop: the job block by block from src to dest, with the
// snippet of the job's type spliced in front of the first marker line.
#include "Splice.h"

#include <stdlib.h>
#include <string.h>

#include "Buffer.h"
#include "CUPSFilter.h"
#include "InsertString.h"

static int searchPhase(FILE* src, FILE* dest, const JobInfo* job_info, char* insert_str,
                       size_t size_of_insert_str, char* buf_for_input);
static int copyPhase(FILE* src, FILE* dest, char* buf_for_input);

int spliceJob(FILE* src, FILE* dest, const JobInfo* job_info, size_t size_of_insert_str)
{
    char* insert_str = static_cast<char*>(malloc(size_of_insert_str));
    char* buf_for_input = static_cast<char*>(malloc(INPUT_BLOCK_SIZE));
    int result = 1;
    if (insert_str == nullptr || buf_for_input == nullptr)
        recordError(ERR_MEMORY);
    else if (searchPhase(src, dest, job_info, insert_str, size_of_insert_str, buf_for_input) == 0)
        result = copyPhase(src, dest, buf_for_input);
    free(buf_for_input);
    free(insert_str);
    return result;
}

// Writes one piece whole; 0 on success. A piece of no bytes writes nothing.
static int writePiece(const char* piece, size_t length, FILE* dest)
{
    if (length == 0 || fwrite(piece, 1, length, dest) == length)
        return 0;
    recordError(ERR_WRITE_OUTPUT);
    return 1;
}

// Reads up to count bytes; fewer only at the end of the input. 0 on success.
static int readBlock(char* block, size_t count, FILE* src, size_t* read_count)
{
    *read_count = fread(block, 1, count, src);
    if (ferror(src)) {
        recordError(ERR_READ_INPUT);
        return 1;
    }
    return 0;
}

// Copies the job up to the first marker line, writes the snippet in front of
// it, and copies the rest of that block. A marker line that begins near the end
// of a block is moved to the block's start and completed from the input.
static int searchPhase(FILE* src, FILE* dest, const JobInfo* job_info, char* insert_str,
                       size_t size_of_insert_str, char* buf_for_input)
{
    while (!feof(src)) {
        size_t input_block_num;
        if (readBlock(buf_for_input, INPUT_BLOCK_SIZE, src, &input_block_num) != 0)
            return 1;
        if (input_block_num == 0)
            return 0;

        // Every block's first byte is a comparison point.
        const char* head_of_line = buf_for_input;
        const char* end_of_data = buf_for_input + input_block_num - 1;
        for (;;) {
            int result_of_comparison = compareWithSearchString(head_of_line, end_of_data, SEARCH_STRING);
            if (result_of_comparison == COMPARE_MATCH) {
                if (writePiece(buf_for_input, head_of_line - buf_for_input, dest) != 0)
                    return 1;
                if (getInsertString(job_info, insert_str, size_of_insert_str, buf_for_input,
                                    static_cast<int>(input_block_num)) != 0) {
                    recordError(ERR_JOB_INFO);
                    return 1;
                }
                if (writePiece(insert_str, strlen(insert_str), dest) != 0)
                    return 1;
                return writePiece(head_of_line, end_of_data - head_of_line + 1, dest);
            }

            if (result_of_comparison == COMPARE_PARTIAL) {
                if (writePiece(buf_for_input, head_of_line - buf_for_input, dest) != 0)
                    return 1;
                size_t copy_byte = end_of_data - head_of_line + 1;
                memmove(buf_for_input, head_of_line, copy_byte);
                size_t added;
                if (readBlock(buf_for_input + copy_byte, INPUT_BLOCK_SIZE - copy_byte, src, &added) != 0)
                    return 1;
                // The input ended inside what could have been the marker.
                if (added == 0)
                    return writePiece(buf_for_input, copy_byte, dest);
                input_block_num = copy_byte + added;
                head_of_line = buf_for_input;
                end_of_data = buf_for_input + input_block_num - 1;
                continue;
            }

            head_of_line = searchNextCandidateHeadOfLine(head_of_line, end_of_data, SEARCH_STRING[0]);
            if (head_of_line == nullptr) {
                if (writePiece(buf_for_input, input_block_num, dest) != 0)
                    return 1;
                break;
            }
        }
    }
    return 0;
}

// After the marker (or the end of the input) the job is copied as it comes.
static int copyPhase(FILE* src, FILE* dest, char* buf_for_input)
{
    while (!feof(src)) {
        size_t input_block_num;
        if (readBlock(buf_for_input, INPUT_BLOCK_SIZE, src, &input_block_num) != 0)
            return 1;
        if (writePiece(buf_for_input, input_block_num, dest) != 0)
            return 1;
    }
    return 0;
}
