// Signals while the desktop host runs. Before and after the graphics, SIGINT, SIGTERM and
// SIGHUP end the program with the terminal restored; during the graphics they ask the demo
// to end as Esc does (a second one ends it at once). Every other signal that ends a program
// restores the terminal first; SIGPIPE is ignored. After a stop, the continue has the key
// mode taken back at the next read of the keys, once the terminal is the program's again.
#pragma once

namespace pc::desktop::signals {

void install();
void uninstall();            // the handlers of before install()
void set_graphics(bool on);  // the window is open
// A quit was asked for during the graphics since the last call.
bool take_quit_request();

}  // namespace pc::desktop::signals
