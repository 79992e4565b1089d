// Linked into the program in sanitized builds only.
//
// The program tests judge a run by its exit status, and the sanitizers'
// own status, 1, is also what the program gives when a data file cannot be
// written: a report in a test that expects 1 would pass unseen.  86 is no
// status of the program's, so every report fails the test it happens in.
extern "C" {

const char* __asan_default_options() { return "exitcode=86"; }

const char* __ubsan_default_options() { return "exitcode=86:print_stacktrace=1"; }

}  // extern "C"
