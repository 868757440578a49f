// The temporary files of outputs being written, known by folder and name so that a signal
// that ends the program can remove them: an ended run leaves no partial file behind.
#pragma once

namespace pc {

// Remembers the file `name` in the folder open as `folder_fd`; -1 when the table is full (the
// file is then left behind only if a signal ends the program while it is written).
int temporary_add(int folder_fd, const char* name);
// Forgets the entry that temporary_add gave (nothing for -1).
void temporary_forget(int slot);
// Removes every remembered file. Async-signal-safe: for a handler of a signal that ends the
// program.
void temporaries_remove();
// For a program without signal handlers of its own: the signals that end a program by
// default (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, ...; not the crashes) remove the
// temporaries first, then end it by that signal as before. A signal ignored at
// the start stays ignored.
void temporaries_remove_on_signals();

}  // namespace pc
