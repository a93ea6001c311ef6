// Everything of the layer's sockets: the vocabulary, the framework's
// asynchronous socket, its blocking form that runs the message loop while it
// waits, and the blocking socket for worker threads.
#pragma once

#include "kxplat/AsyncSocket.h"
#include "kxplat/BlockingSocket.h"
#include "kxplat/Socket.h"
#include "kxplat/SocketTypes.h"
