/*
 * Installs empty functions as the process-wide message handlers of ALSA and the Wayland client, so
 * their text is dropped before it is ever formatted.
 */
#include "platform/hosts/desktop/window/quiet_libs.h"

#include <alsa/asoundlib.h>
#include <wayland-client-core.h>

#include <cstdarg>
#include <cstdlib>

namespace pc::desktop {

namespace {

// ALSA's handler type is variadic; the message is dropped.
void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}

void drop_wayland_message(const char*, va_list) {}

}  // namespace

// Only the variable's presence counts: a value of 0 also lets the messages through.
bool library_messages_wanted() { return std::getenv("TRILUXOR_LIBRARY_MESSAGES") != nullptr; }

void quiet_libraries() {
  if (library_messages_wanted()) return;
  snd_lib_error_set_handler(drop_alsa_message);
  wl_log_set_handler_client(drop_wayland_message);
}

}  // namespace pc::desktop
