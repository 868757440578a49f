// The desktop host's helper threads take no signals: they stay with the program's thread,
// whose handlers and interrupted waits expect them.
#pragma once
#include <functional>
#include <thread>

namespace pc::desktop {

std::thread thread_without_signals(std::function<void()> f);

}  // namespace pc::desktop
