// The printf-style text of a finding, as every check writes its messages: one helper, so a long
// file name or quoted line is never cut at some fixed buffer in one check and not in another.
#pragma once
#include <string>

std::string finding_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
