// The printf-style text of one message of a check (a whole list of findings is findings_text):
// one helper, so a long file name or quoted line is never cut at some fixed buffer in one check
// and not in another.
#pragma once
#include <string>

std::string message_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
