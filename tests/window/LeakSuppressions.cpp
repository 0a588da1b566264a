// Allocations the system libraries keep for the life of the process; the leak checker of
// sanitizer builds should not report them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
