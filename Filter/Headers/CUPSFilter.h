// What the filter's driver and its line scanning share: the block and snippet
// sizes, and the marker the snippet goes in front of.
#ifndef JOBLOG_CUPSFILTER_H
#define JOBLOG_CUPSFILTER_H

// Every read asks for one block; the driver never holds more than one.
#define INPUT_BLOCK_SIZE 4096

// The snippet buffer for values of ordinary length; the driver grows it by what
// the values of the job could add (see insertStringSizeForJob).
#define INSERT_STRING_SIZE 1024

// The snippet goes in front of the first line that begins with this.
#define SEARCH_STRING "%%BeginProlog"

#endif
