#pragma once
// Trace hook kept at the places where the program notes what it is doing in detail. It takes a
// printf-style text and its arguments and does nothing at all: no formatting, no output, no state.
inline void DebugTrace(const char* /*format*/, ...) __attribute__((format(printf, 1, 2)));
inline void DebugTrace(const char* /*format*/, ...) {}
