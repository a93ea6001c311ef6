#include "ViewSpecial.h"

#include <OutDataPlugin.h>
#include <RegisteredMessages.h>

#include <kxplat/WinApp.h>

#include <cstring>

namespace viewspecial {

constexpr uint32_t kKeyDownMessage = 256;
constexpr uint32_t kCharMessage = 258;
constexpr uint32_t kEscapeKey = 27;

// The record the module sends: the message at byte 6, its two parameters
// at bytes 10 and 14.
struct ModuleMessage {
    uint32_t message;
    uint32_t wParam;
    uint32_t lParam;
};

ModuleMessage ReadModuleMessage(const uint8_t* record)
{
    ModuleMessage parsed{};
    std::memcpy(&parsed.message, record + 6, 4);
    std::memcpy(&parsed.wParam, record + 10, 4);
    std::memcpy(&parsed.lParam, record + 14, 4);
    return parsed;
}

}  // namespace viewspecial

void SendNewsModuleCloseRequest()
{
    // The binding lives only for the call, so the module is never kept
    // loaded behind a page that is gone.
    CExternDataDll module(kNewsModuleFile);
    uint16_t closeCode = 2;
    ExternDataBuffer request{};
    request.Init(false);
    request.data = reinterpret_cast<uint8_t*>(&closeCode);
    ExternDataBuffer* requestAddress = &request;
    module.GetOutData(&request, &requestAddress, 0);
}

IMPLEMENT_DYNCREATE(CViewSpecial, CViewCutPage)

int CViewSpecial::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CViewCutPage::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CViewSpecial::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    MoveMainObject(CRect(), 0);
}

void CViewSpecial::OnDestroy()
{
    RemoveAllObjects();
    CViewCutPage::OnDestroy();
}

void CViewSpecial::RemoveAllObjects()
{
    SendNewsModuleCloseRequest();
    CViewCutPage::RemoveAllObjects();
}

LRESULT CViewSpecial::OnCommData(WPARAM, LPARAM lParam)
{
    using namespace viewspecial;
    const auto* record = reinterpret_cast<const uint8_t*>(lParam);
    if (!record)
        return 0;
    const ModuleMessage message = ReadModuleMessage(record);
    if (message.message == kKeyDownMessage && message.wParam == kEscapeKey) {
        SendMessage(WM_KEYDOWN, VK_ESCAPE, static_cast<LPARAM>(message.lParam));
        return 1;
    }
    if (message.message == kCharMessage) {
        SendMessage(WM_CHAR, message.wParam, static_cast<LPARAM>(message.lParam));
        return 1;
    }
    if (message.message == g_msgZiXunDataRequest) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(g_msgZiXunDataRequest, message.wParam, static_cast<LPARAM>(message.lParam));
    }
    return 0;
}
