// Running one of the build's programs from a test, as a player or a script would from a shell: its
// exit status and everything it wrote on standard output, read whole. A command line ending in
// "2>&1" hands over its messages too.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// The exit status of `command` (-1 when it could not be started or did not exit by itself), with
// its standard output in `out`.
inline int run_command(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
