#include "CommWindows.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <IniProfile.h>
#include <RunLog.h>

#include <kxplat/DynamicLibrary.h>

namespace commwindows {

constexpr int kCommOptionsServerTest = 0x08;
// A request type the data-interface window serves with nothing: it only
// makes the window.
constexpr int kDataInterfaceNoRequest = 0;

using XKxInterFaceFn = int (*)(int code, int a, int b, int c);

}  // namespace commwindows

int RunServerTest()
{
    CCommDataManager& manager = GetCommDataManager();
    CCommConnection* connection = manager.GetConnection(GetSiteSwitchCount());
    if (!connection)
        return 0;
    // The test reorders the servers: no entry may reconnect meanwhile.
    manager.SetTimersEnabled(false);
    connection->SetCommOptions(commwindows::kCommOptionsServerTest, HWND());
    manager.SetTimersEnabled(true);
    return 1;
}

bool OpenDataInterfaceWindow()
{
    // The connections keep the library loaded; the window goes with it, when
    // the last of them lets it go at the end of the program.
    const HMODULE library = LoadLibrary("Commlet.dll");
    const auto open = reinterpret_cast<commwindows::XKxInterFaceFn>(library ? GetProcAddress(library, "XKxInterFace") : nullptr);
    if (open)
        open(commwindows::kDataInterfaceNoRequest, 0, 0, 0);
    else
        WriteRunLog("the data-interface window: " + kx::GetLastLoadError());
    if (library)
        FreeLibrary(library);
    return open != nullptr;
}
