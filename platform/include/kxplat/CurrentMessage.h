// The message a window procedure of the calling thread is handling now, for
// code that reacts differently to the same call during a button release.
#pragma once

#include "kxplat/Messages.h"

// The innermost message being handled on this thread (a handler may send
// another); a record with message 0 when the thread handles none. Good until
// the thread's next call.
const MSG* KxGetCurrentMessage();
