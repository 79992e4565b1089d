// Linked into the program in sanitized builds only.
//
// With DISPLAY naming an X display that cannot be opened, SDL's start-up
// brings libdbus to look for a session bus through that display
// (autolaunch); what libdbus allocates on the way it keeps to the end of the
// process, past SDL_Quit.  The leak is the system library's, so it is
// suppressed, silently: the no-display test holds stderr to one line.
extern "C" {

const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

const char* __lsan_default_options() { return "print_suppressions=0"; }

}  // extern "C"
