// Test programs that hold the whole program bind the message centre's socket
// to a port the system picks: suites running side by side on one machine
// would otherwise meet on the fixed port, and the one that lost would stop
// at the centre's "创建失败!" box.
#include <MsgCenterSession.h>

namespace {

[[maybe_unused]] const bool g_systemChosenPort = [] {
    MsgCenterPortsInUse().local = 0;
    return true;
}();

}  // namespace
