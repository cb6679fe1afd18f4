// The session bus library keeps process-wide memory that it only frees on a
// shutdown call SDL does not make; under the leak checker that is noise, not
// a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
