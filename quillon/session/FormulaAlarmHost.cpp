#include "FormulaAlarmHost.h"

#include <BlockAnalyseGroup.h>
#include <BlockLists.h>
#include <CalcRecords.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <StatusWnd.h>
#include <SysPath.h>
#include <kxplat/Sound.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <vector>

namespace formula_alarm_host {

enum Code : WPARAM {
    kBlockNames = 24,
    kHit = 27,
    kRegisterManager = 28,
    kStopSound = 29,
    kBlockMembers = 30,
    kBlockSize = 31,
    kPageStocks = 32,
    kShowManager = 33,
};
constexpr WPARAM kManagerShow = 5;
constexpr UINT kAlarmCommand = 30079;
constexpr uint16_t kSoundFlag = 0x0002;
constexpr uint16_t kPopUpFlag = 0x0004;
constexpr uint16_t kKeepWatchingFlag = 0x0008;

// The known members of a block, as the block file lists them.
std::vector<StockCodeInfo*> BlockMembers(const std::string* name)
{
    std::vector<StockCodeInfo*> members;
    if (name && GetPublicData())
        GetPublicData()->LoadBlockFile(&members, name->c_str(), false, nullptr, nullptr, nullptr);
    return members;
}

void SendBlockNames(LPARAM argument)
{
    auto* dialog = reinterpret_cast<CWnd*>(argument);
    if (!dialog || !GetPublicData())
        return;
    std::vector<std::string> names;
    GetPublicData()->ListBlocks(kListBlockFiles, &names, nullptr, nullptr);
    dialog->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(&names));
}

LRESULT FillBlockMembers(LPARAM argument)
{
    const auto* request = reinterpret_cast<const BlockMembersRequest*>(argument);
    if (!request || !request->stocks)
        return 0;
    const std::vector<StockCodeInfo*> members = BlockMembers(request->name);
    if (request->stocks->size() < members.size())
        return 0;
    std::copy(members.begin(), members.end(), request->stocks->begin());
    return 1;
}

}  // namespace formula_alarm_host

std::string FormatAlarmBoxText(const std::string& code, const std::string& condition, const std::string& time,
                               const std::string& description)
{
    return kx::Format("股票%s预警提示信息开始\r\n\r\n预警条件:%s\r\n预警时间:%s\r\n预警描述:%s\r\n\r\n股票%s预警提示信息终止\r\n\r\n",
                      code.c_str(), condition.c_str(), time.c_str(),
                      description.empty() ? "无" : description.c_str(), code.c_str());
}

BEGIN_MESSAGE_MAP(CFormulaAlarmBox, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CFormulaAlarmBox::CreateBox()
{
    if (!CreateEx(0, nullptr, "预警", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, CRect(0, 0, 420, 300),
                  nullptr, 0))
        return FALSE;
    // No place is given: the box opens in the middle of the work area, not
    // over the menu bar at the screen's corner.
    CenterWindow();
    CRect client;
    GetClientRect(&client);
    return m_text.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, client, this, 1);
}

void CFormulaAlarmBox::Append(const std::string& text)
{
    m_text.SetSel(m_text.GetWindowTextLength(), m_text.GetWindowTextLength());
    m_text.ReplaceSel(text.c_str());
}

std::string CFormulaAlarmBox::Text() const
{
    std::string text;
    m_text.GetWindowText(text);
    return text;
}

void CFormulaAlarmBox::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (::IsWindow(m_text.m_hWnd))
        m_text.MoveWindow(0, 0, cx, cy);
}

bool FormulaAlarmHost::Answer(WPARAM code, LPARAM argument, LRESULT& answer, const FormulaAlarmPage& page)
{
    using namespace formula_alarm_host;
    switch (code) {
    case kHit:
        answer = RecordHit(argument);
        if (argument)
            SendAlarmNotice(kAlarmNoticeHit);
        return true;
    case kBlockNames:
        SendBlockNames(argument);
        answer = 0;
        return true;
    case kBlockSize:
        answer = LRESULT(BlockMembers(reinterpret_cast<const std::string*>(argument)).size());
        return true;
    case kBlockMembers:
        answer = FillBlockMembers(argument);
        return true;
    case kPageStocks: {
        std::vector<const StockCodeInfo*> stocks;
        if (StockCodeInfo* stock = page.currentStock ? page.currentStock() : nullptr)
            stocks.push_back(stock);
        if (argument != -1 && argument != 0)
            reinterpret_cast<CWnd*>(argument)->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(&stocks));
        answer = LRESULT(stocks.size());
        return true;
    }
    case kShowManager:
        ShowManagerOrAlarms(page);
        answer = 0;
        return true;
    case kRegisterManager:
        m_manager = reinterpret_cast<CWnd*>(argument);
        answer = 0;
        return true;
    case kStopSound:
        if (m_soundPlaying)
            PlaySound(nullptr, nullptr, 0);
        m_soundPlaying = false;
        answer = 0;
        return false;  // the code is also the system test's: it answers too
    default:
        return false;
    }
}

void FormulaAlarmHost::Close()
{
    if (m_box && ::IsWindow(m_box->m_hWnd))
        m_box->DestroyWindow();
    m_box.reset();
    m_manager = nullptr;
}

void FormulaAlarmHost::ShowManagerOrAlarms(const FormulaAlarmPage& page)
{
    if (m_manager && ::IsWindow(m_manager->m_hWnd) && m_manager->IsWindowVisible())
        m_manager->SendMessage(g_msgCompileData, formula_alarm_host::kManagerShow, 0);
    else if (page.frame)
        page.frame->SendMessage(WM_COMMAND, formula_alarm_host::kAlarmCommand, 0);
}

LRESULT FormulaAlarmHost::RecordHit(LPARAM argument)
{
    using namespace formula_alarm_host;
    auto* hit = reinterpret_cast<AlarmHit*>(argument);
    if (!hit)
        return -1;
    const LRESULT answer =
        m_manager && ::IsWindow(m_manager->m_hWnd) ? m_manager->SendMessage(g_msgCompileData, 0, argument) : -1;
    if (answer == -1)
        return 0;  // no manager took it: the entry stops
    const auto flags = uint16_t(answer);
    if ((flags & kSoundFlag) && !m_soundPlaying) {
        const std::string sound = GetSysPath(SysPathSetting) + "AlarmSound.wav";
        m_soundPlaying = PlaySound(sound.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_LOOP) != FALSE;
    }
    if (flags & kPopUpFlag) {
        if (!m_box) {
            m_box = std::make_unique<CFormulaAlarmBox>();
            if (!m_box->CreateBox())
                m_box.reset();
        }
        if (m_box) {
            m_box->Append(FormatAlarmBoxText(hit->stock.GetCodeString(), hit->conditionName, hit->FormatTime(),
                                             hit->description));
            m_box->ShowWindow(SW_SHOW);
        }
    }
    return flags & kKeepWatchingFlag;
}

void SendAlarmNotice(AlarmNotice notice)
{
    if (CStatusWnd* status = StatusWndPointer(); status && ::IsWindow(status->m_hWnd))
        status->SendMessage(g_msgCompileData, notice, 0);
}

FormulaAlarmHost& PageFormulaAlarms()
{
    static FormulaAlarmHost alarms;
    return alarms;
}
