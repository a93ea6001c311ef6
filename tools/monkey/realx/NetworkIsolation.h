// A network of the caller's own: a new network namespace with only its
// loopback, for this process and every process it starts afterwards. The
// program, its market and the message centre then bind their fixed ports
// without meeting other terminals on the machine, so a run behaves the same
// wherever it runs. Call it before any thread or child is started.
#pragma once

#include <string>

namespace kxrealx {

// True when the process now has a network of its own; false (with *why)
// when the system allows no namespace here, and the machine's is kept.
bool IsolateNetwork(std::string* why);

}  // namespace kxrealx
