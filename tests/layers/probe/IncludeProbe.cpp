// Compiled by the include-root tests with one library's include path: the header named by
// SEEKCOZY_PROBE_HEADER is either in that library's reach or not, and nothing else in here can fail.
#include SEEKCOZY_PROBE_HEADER
