/* Preloaded into the sanitizer runs: dlclose keeps every module mapped. The graphics stack unloads
   its drivers when SDL closes the display, and LeakSanitizer, which checks at exit, could then
   only show "<unknown module>" for the few allocations Mesa keeps for the life of the process;
   with the drivers still mapped they can be named and suppressed (scripts/lsan.supp). */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
