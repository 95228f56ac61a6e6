#include "platform/refusal.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace {

// The files reported since the load began, by a hash of their path: a load names a few dozen
// files at most, and once the table is full every further refusal is still printed.
constexpr int MAX_REPORTED = 256;
uint64_t reported[MAX_REPORTED];
int reported_count = 0;

uint64_t path_hash(const char* path) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const char* p = path; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 1099511628211ull;
  return h;
}

// Records the path; false when it was already recorded since the load began.
bool first_report(const char* path) {
  const uint64_t h = path_hash(path);
  for (int i = 0; i < reported_count; ++i)
    if (reported[i] == h) return false;
  if (reported_count < MAX_REPORTED) reported[reported_count++] = h;
  return true;
}

}  // namespace

bool refuse(Refusal* why, const char* format, ...) {
  if (!why) return false;
  va_list args;
  va_start(args, format);
  vsnprintf(why->text, sizeof why->text, format, args);
  va_end(args);
  return false;
}

void report_refusal(const char* path, const Refusal& why) {
  if (!path || why.text[0] == 0 || !first_report(path)) return;
  fprintf(stderr, "%s: %s\n", path, why.text);
}

void begin_refusal_reports() { reported_count = 0; }
