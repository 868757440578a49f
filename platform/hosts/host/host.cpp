/*
 * Holds a non-owning pointer to the installed host; host() dereferences it unchecked, so
 * set_host() must come first.
 */
#include "platform/hosts/host/host.h"

namespace pc {

namespace {

Host* g_host = nullptr;

}  // namespace

Host& host() { return *g_host; }
void set_host(Host* h) { g_host = h; }
bool host_installed() { return g_host != nullptr; }

}  // namespace pc
