// Commands the page view carries out itself: those its chart objects pass
// up, and the K-line pan mode with the chart notifications of WM_USER+101.
#include "ViewCutPage.h"

#include "DataOutput.h"
#include "TableBaseWnd.h"

#include <CutRBottom.h>
#include <CutTechAnalysis.h>
#include <DrawHelpers.h>
#include <KxBase.h>
#include <PublicData.h>
#include <QuorMessageBox.h>
#include <RegisteredMessages.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>

#include <cstdio>
#include <cstring>

namespace {

enum ViewObjectCommand : UINT {
    kCommandRightPanelOptions = 28741,
    kCommandShowTip = 30220,
    kCommandHtmlWindow = 40007,
};
// Arguments of 28741.
constexpr uintptr_t kToggleRightPanel = 128;
constexpr uint32_t kOptionRightPanel = 0x80;

constexpr WPARAM kPanModeRequest = 0x8000;
constexpr uint32_t kObjectPanMode = 0x8000;
constexpr uint8_t kPanCodeOn = 5;
constexpr uint8_t kPanCodeOff = 6;
constexpr UINT kPanNoticeFlags = 0x2000030;
constexpr int kPanDragCode = -1;

// The record of a chart notification: its kind, the view it concerns and a value.
struct ChartNotifyRecord {
    int32_t kind;
    CViewCutPage* view;
    const StockCodeInfo* value;
};

int ToggleRightPanelOption(CViewCutPage& view)
{
    CPublicData* data = GetPublicData();
    if (!data)
        return 2;
    const bool on = (data->m_dwOptions & kOptionRightPanel) == 0;
    if (on)
        data->SetOptionBits(kOptionRightPanel, 0);
    else
        data->ClearOptionBits(kOptionRightPanel, 0);
    view.ShowRightPanelFor(on ? 1 : 0, 1, 0);
    return 2;
}

int ShowObjectTip(const OpenPageRequest* record)
{
    if (!record || record->title.empty())
        return 0;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ShowTipMessage(cursor.x, cursor.y, record->title, record->address, 0, 0);
    return 1;
}

// The right panel's HTML window: shown, destroyed or hidden as asked.
void ApplyHtmlWindowAction(const PanelCommandRecord* record)
{
    CWnd* window = record ? static_cast<CWnd*>(record->windowOrCodes) : nullptr;
    if (!window || !::IsWindow(window->GetSafeHwnd()))
        return;
    switch (record->action) {
    case kPanelWindowShown:
    case kPanelWindowShow:
        if (!window->IsWindowVisible()) {
            window->ShowWindow(SW_SHOW);
            window->EnableWindow(TRUE);
        }
        break;
    case kPanelWindowDestroy:
        window->DestroyWindow();
        break;
    case kPanelWindowHide:
        if (window->IsWindowVisible()) {
            window->ShowWindow(SW_HIDE);
            window->EnableWindow(FALSE);
        }
        break;
    default:
        break;
    }
}

}  // namespace

int CViewCutPage::ExecuteCommand(UINT command, CKxBase* sender, void* data)
{
    (void)sender;
    if (command == g_msgOpenDetailReport)
        return data ? 1 : 0;
    switch (command) {
    case kCommandRightPanelOptions:
        if (reinterpret_cast<uintptr_t>(data) == kToggleRightPanel)
            return ToggleRightPanelOption(*this);
        return 2;
    case kCommandShowTip:
        return ShowObjectTip(static_cast<const OpenPageRequest*>(data));
    case kCommandHtmlWindow:
        ApplyHtmlWindowAction(static_cast<const PanelCommandRecord*>(data));
        return 0;
    default:
        return 0;
    }
}

LRESULT CViewCutPage::OnChartNotify(WPARAM wParam, LPARAM lParam)
{
    CKxBase* main = GetMainObject();
    if ((wParam & kPanModeRequest) && main) {
        uint8_t code = kPanCodeOff;
        if (TestMainObjectFlags(kObjectPanMode)) {
            ClearObjectFlags(kObjectPanMode, true);
        } else {
            QuorMessageBox(GetSafeHwnd(), "将切换到K线平移状态。\n可用Esc键返回到非平移状态!", "提示", kPanNoticeFlags, 0,
                           FALSE, "K线平移状态");
            SetObjectFlags(kObjectPanMode, true);
            code = kPanCodeOn;
        }
        int32_t values[2] = {static_cast<int32_t>((wParam & ~WPARAM(0xFF)) | code), static_cast<int32_t>(lParam)};
        main->OnDragData(kPanDragCode, values);
        return 0;
    }
    const auto* record = reinterpret_cast<const ChartNotifyRecord*>(lParam);
    if (!record)
        return 0;
    if (record->kind >= 11 && record->kind <= 13) {
        SetCurrentCutPage(record->view);
    } else {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        auto* under = dynamic_cast<CViewCutPage*>(CWnd::FromHandle(::WindowFromPoint(cursor)));
        if (!under || !record->kind || !record->view || !record->value)
            return 0;
        SetCurrentCutPage(under);
        if (record->kind == 1 || record->kind == 2)
            ShowStock(record->value, 1, nullptr, nullptr);
    }
    CViewCutPage* current = GetCurrentCutPage();
    CKxBase* currentMain = current ? current->GetMainObject() : nullptr;
    return currentMain ? currentMain->OnDragData(static_cast<int>(wParam), const_cast<ChartNotifyRecord*>(record)) : 0;
}

void CViewCutPage::ExportPage()
{
    CWnd* parent = GetParent();
    CDataOutput output(CDataOutput::kModePage, parent);
    if (output.DoModal() != IDOK || output.GetPath().empty())
        return;
    const std::string& path = output.GetPath();
    const char* question = kx::FileExists(path) ? "文件：%s已存在，确定要覆盖吗？" : "确定输出文件到：%s吗？";
    char text[1024];
    std::snprintf(text, sizeof(text), question, path.c_str());
    if (::MessageBox(GetSafeHwnd(), text, "确认提示", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    const int format = output.GetFormat();
    if (HasTableWindow()) {
        if (auto* table = dynamic_cast<CTableBaseWnd*>(m_pTableWnd))
            table->ExportToFile(path, format);
        return;
    }
    CKxBase* main = GetMainObject();
    if (!main)
        return;
    if (format == CDataOutput::kFormatPicture)
        ExportPicture(path, parent, format);
    else
        main->ExportToFile(path, format, parent);
}
