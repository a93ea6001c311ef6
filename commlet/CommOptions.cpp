// The dispatch of the options exports to a session's options and to the
// library's own windows.
#include "CommManager.h"

#include "CommletApp.h"
#include "DlgCommStatus.h"
#include "HostMemory.h"
#include "PropertyPageLogin.h"
#include "Session.h"
#include "SetupSheet.h"
#include "SrvTest.h"

#include <cstring>
#include <vector>

namespace commlet {

namespace {

constexpr int kShowMonitorOption = 5;
constexpr int kMaxPointerList = 16;

enum OptionBit : int {
    kOptionLoginWindow = 0x01,
    kOptionSetupSheet = 0x02,
    kOptionReadSettings = 0x04,
    kOptionServerTest = 0x08,
    kOptionAdvancedOnly = 0x10,
};

// The pointer list of the monitor: an int32 count, then the values, in one
// global-memory block.
void OpenMonitorFromList(uint32_t listBlock)
{
    std::vector<uint8_t> head;
    if (!CopyHostBytes(listBlock, sizeof(int32_t), head))
        return;
    int32_t count = 0;
    std::memcpy(&count, head.data(), sizeof count);
    if (count <= 0 || count > kMaxPointerList)
        return;
    std::vector<uint8_t> bytes;
    if (!CopyHostBytes(listBlock, sizeof(int32_t) * size_t(count + 1), bytes))
        return;
    std::vector<uint32_t> entries(static_cast<size_t>(count));
    std::memcpy(entries.data(), bytes.data() + sizeof(int32_t), entries.size() * sizeof(uint32_t));
    OpenTrafficMonitor(entries.data(), count);
}

SetupPages AllPages()
{
    SetupPages pages;
    pages.quote = pages.information = pages.futures = pages.forex = pages.hongKong = pages.foreign = pages.trade = 1;
    return pages;
}

} // namespace

int CCommManager::SetCommOptions(int mode, const char* title, uint32_t target, int option, ConnectParams* record)
{
    if (mode == 0 && !title && !record) {
        if (option == kShowMonitorOption) {
            OpenMonitorFromList(target);
            return 1;
        }
        // Only a live session is given the option.
        CSession* session = Find(target);
        if (!session)
            return 0;
        CSession::CallGuard guard(*session);
        session->SetOption(option);
        return 1;
    }
    ClearLastError();
    if (option & kOptionSetupSheet)
        return RunSetupSheet(record, "", AllPages()) ? 1 : 0;
    if (option & kOptionServerTest) {
        RunServerTest(nullptr, nullptr, 0, HWND());
        return 1;
    }
    if (option & kOptionReadSettings) {
        CommletApp().ReadSiteCommon(CommletApp().SiteRecord());
        return 0;
    }
    if (option & kOptionLoginWindow) {
        if (!record)
            return 0;
        return RunLoginWindow(record) ? 1 : 0;
    }
    if (option & kOptionAdvancedOnly)
        return RunSetupSheet(record, "高级设置", SetupPages{}) ? 1 : 0;
    return 0;
}

} // namespace commlet
