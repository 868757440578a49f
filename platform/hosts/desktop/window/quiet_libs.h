// The libraries under SDL (ALSA, the Wayland client) write their own complaints to standard
// error when no display or sound output can be had, around the one message that matters.
// They are kept quiet unless TRILUXOR_LIBRARY_MESSAGES is set. Called by the desktop host
// before SDL starts.
#pragma once

namespace pc::desktop {

void quiet_libraries();
// The libraries' messages are asked for.
bool library_messages_wanted();

}  // namespace pc::desktop
