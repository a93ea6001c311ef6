// What becomes of an exception that a handler of the program lets escape.
// The platform catches it where it calls the handler (a window procedure, a
// timer procedure, a socket notification), reports it and goes on with the
// next message: one faulty handler costs its message, not the user's session.
#pragma once

#include <string>

#include "kxplat/Types.h"

#pragma GCC visibility push(default)

// Receives "<where>: <what the exception said>"; the program writes it to its
// run log. Returns the previous reporter; null restores the default, which
// writes the line to the standard error stream.
using KxHandlerFaultReporter = void (*)(const std::string& text);
KxHandlerFaultReporter KxSetHandlerFaultReporter(KxHandlerFaultReporter reporter);

#pragma GCC visibility pop
