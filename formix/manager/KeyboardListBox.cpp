#include "KeyboardListBox.h"

#include "FormixState.h"

#include <GridInPlaceEdit.h>

#include <Expression.h>
#include <ExpressionMap.h>
#include <ExchangeRecords.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <StockManager.h>
#include <TextTools.h>
#include <Value.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/WindowDc.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace keyboard_list {

constexpr uint32_t kProtectedFormula = 0x20000000;
constexpr int kProtoKinds = 1 | 2 | 4 | 8;
constexpr uint16_t kMarketWithPrefix = 0x1201;

struct BuiltInCommand {
    const char* code;
    const char* name;
};

constexpr BuiltInCommand kBuiltInCommands[] = {
    {"1", "上Ａ报价"},  {"2", "上Ｂ报价"},  {"3", "深Ａ报价"},  {"4", "深Ｂ报价"},
    {"5", "上债报价"},  {"6", "深债报价"},  {"7", "ＬＯＦ报价"}, {"9", "中小盘报价"},
    {"01", "热键F1 成交明细"},   {"02", "热键F2 分价表"},       {"03", "热键F3 上证领先指数"},
    {"04", "热键F4 深证领先指数"}, {"05", "热键F5"},              {"06", "热键F6 自选板块"},
    {"07", "热键F7 周期逆切换"},   {"08", "热键F8 周期切换"},     {"09", "热键Ctrl+X 画线工具"},
    {"10", "热键F10 个股资讯"},    {"15", "个股公告信息"},        {"31", "板块排名"},
    {"60", "Ａ股涨幅"},  {"80", "Ａ股综和"},
    {"61", "上Ａ涨幅"},  {"62", "上Ｂ涨幅"},  {"63", "深Ａ涨幅"},  {"64", "深Ｂ涨幅"},
    {"65", "上债涨幅"},  {"66", "深债涨幅"},  {"67", "上金涨幅"},  {"68", "深金涨幅"},
    {"69", "中小盘涨幅"}, {"71", "上证信息"},  {"72", "深证信息"},  {"73", "券商信息1"},
    {"74", "券商信息2"},  {"75", "财经信息"},  {"76", "紧急公告"},  {"81", "上Ａ综和"},
    {"82", "上Ｂ综和"},  {"83", "深Ａ综和"},  {"84", "深Ｂ综和"},  {"85", "上债综和"},
    {"86", "深债综和"},  {"89", "中小盘综和"},
};

struct MinuteMarket {
    char digit;
    const char* name;
};
constexpr MinuteMarket kMinuteMarkets[] = {{'0', "Ａ股"}, {'1', "上Ａ"}, {'2', "上Ｂ"}, {'3', "深Ａ"},
                                           {'4', "深Ｂ"}, {'5', "上债"}, {'6', "深债"}, {'9', "中小盘"}};
struct MinuteSpan {
    const char* digits;
    const char* numeral;
};
constexpr MinuteSpan kMinuteSpans[] = {{"01", "一"}, {"02", "二"}, {"03", "三"}, {"04", "四"},
                                       {"05", "五"}, {"10", "十"}, {"15", "十五"}};

constexpr BuiltInCommand kParamCommands[] = {
    {",D", "多日线(可带参数)"}, {",M", "多分钟线(可带参数)"}, {",S", "多秒线(可带参数)"}};
constexpr int kParamTag = 6;

constexpr int kDragStock = 4096;
constexpr int kDragCommandRecord = 4097;
constexpr int kDragFormula = 4098;
constexpr int kDragFormulaCtrl = 4099;
constexpr int kDragHostCommand = 4104;
constexpr int kDragPageItem = 4113;
constexpr int kDragParamCommand = 4114;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string FormatLine(const std::string& code, const std::string& rest) { return kx::Format("%6s %s", code.c_str(), rest.c_str()); }

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Lets messages sent from the search thread through while the GUI thread waits.
void PumpSentMessages()
{
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace keyboard_list

int MatchStockEntry(const StockCodeInfo& stock, const std::string& upperKey)
{
    const std::string code = stock.code.GetCodeString();
    if (keyboard_list::StartsWith(code, upperKey))
        return 0;
    if (stock.code.marketType == keyboard_list::kMarketWithPrefix && upperKey.size() >= 2 &&
        keyboard_list::StartsWith(upperKey, "00")) {
        if (code.size() > 2 && code.find(upperKey.substr(2), 2) != std::string::npos)
            return 0;
    }
    if (keyboard_list::StartsWith(kx::ToUpperAscii(TrimBlanks(stock.GetName())), upperKey))
        return 0;
    return keyboard_list::StartsWith(kx::ToUpperAscii(GetPinyinText(stock)), upperKey) ? 0 : 1;
}

CKeyboardListBox::CKeyboardListBox(const std::string& settingFolder)
{
    ReadCommandFile(settingFolder);
    if (m_commands.empty())
        AddBuiltInCommands();
}

CKeyboardListBox::~CKeyboardListBox() { StopSearch(); }

void CKeyboardListBox::ReadCommandFile(const std::string& settingFolder)
{
    const std::string styleFile = settingFolder + "windowstyle.ini";
    const std::string commandFile = settingFolder + "KeyShortCut.ini";
    std::string style;
    if (!ReadProfileStringTo("页面风格", "当前风格", style, styleFile.c_str()) || style.empty())
        return;
    std::vector<std::string> keys;
    if (!ReadProfileSectionNames(style.c_str(), keys, commandFile.c_str()))
        return;
    for (const std::string& key : keys) {
        std::string value;
        ReadProfileStringTo(style.c_str(), key.c_str(), value, commandFile.c_str());
        const std::vector<std::string> parts = keyboard_list::SplitAt(value, ';');
        if (parts.size() < 4)
            continue;
        auto command = std::make_unique<KeyboardCommand>();
        command->code = key;
        command->name = parts[0];
        command->pageItem = std::make_unique<PageItem>();
        std::memset(command->pageItem.get(), 0, sizeof(PageItem));
        command->pageItem->value0 = int32_t(std::atol(parts[1].c_str()));
        command->pageItem->value1 = int32_t(std::atol(parts[2].c_str()));
        command->pageItem->code.marketType = uint16_t(std::atol(parts[3].c_str()));
        m_commands.push_back(std::move(command));
    }
}

void CKeyboardListBox::AddBuiltInCommands()
{
    for (const auto& entry : keyboard_list::kBuiltInCommands)
        AddOrRemoveCommand(entry.code, entry.name, false, 0);
    for (const auto& market : keyboard_list::kMinuteMarkets)
        for (const auto& span : keyboard_list::kMinuteSpans)
            AddOrRemoveCommand(std::string("8") + market.digit + span.digits,
                               std::string(market.name) + "综和" + span.numeral + "分钟", false, 0);
    for (const auto& entry : keyboard_list::kParamCommands) {
        AddOrRemoveCommand(entry.code, entry.name, false, keyboard_list::kParamTag);
        m_paramPrefixes.push_back(entry.code);
    }
}

BOOL CKeyboardListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CListBox::Create(style, rect, parent, id))
        return FALSE;
    ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    // Fixed pitch keeps the right-aligned codes in one column.
    SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT))));
    return TRUE;
}

const KeyboardCommand* CKeyboardListBox::FindCommand(const std::string& code, const std::string& name) const
{
    for (const auto& command : m_commands)
        if (kx::EqualsNoCase(command->code, code) && kx::EqualsNoCase(command->name, name))
            return command.get();
    return nullptr;
}

void CKeyboardListBox::AddOrRemoveCommand(std::string code, std::string name, bool remove, int tag)
{
    code = kx::ToUpperAscii(TrimBlanks(code));
    name = kx::ToUpperAscii(TrimBlanks(name));
    const KeyboardCommand* found = FindCommand(code, name);
    if (remove) {
        std::erase_if(m_commands, [found](const auto& command) { return command.get() == found; });
        return;
    }
    if (found)
        return;
    auto command = std::make_unique<KeyboardCommand>();
    command->code = std::move(code);
    command->name = std::move(name);
    command->tag = tag;
    m_commands.push_back(std::move(command));
}

void CKeyboardListBox::PauseAndWait()
{
    m_pause = 1;
    while (m_passRunning) {
        keyboard_list::PumpSentMessages();
        keyboard_list::SleepMs(5);
    }
}

void CKeyboardListBox::HandleRequest(int command, const KeyboardEntryList* slices,
                                     const KeyboardHostCommand* hostCommand)
{
    // A pass reads the commands and slices: it must be off them first.
    const int wasPaused = m_pause;
    PauseAndWait();
    if (command == kKeyboardListRequest) {
        m_slices.clear();
        if (slices)
            for (const KeyboardEntry& slice : *slices)
                m_slices.push_back({slice.firstStock, slice.stockCount, {}, slice.marketKey, slice.codeList});
    } else if (hostCommand) {
        AddOrRemoveCommand(hostCommand->code, "$" + hostCommand->name, hostCommand->remove != 0, 0);
    }
    m_pause = wasPaused;
}

std::string CKeyboardListBox::SearchText() const
{
    const std::lock_guard<std::mutex> lock(m_textLock);
    return m_searchText;
}

std::string CKeyboardListBox::LastMatchedText() const
{
    const std::lock_guard<std::mutex> lock(m_textLock);
    return m_lastMatched;
}

int CKeyboardListBox::SetSearchText(const std::string& text)
{
    if (kx::EqualsNoCase(text, SearchText()))
        return 0;
    m_pause = 1;
    {
        const std::lock_guard<std::mutex> lock(m_textLock);
        m_searchText = text;
    }
    m_pause = 0;
    if (m_searchState == 0) {
        if (m_thread.joinable())
            m_thread.join();
        m_searchState = 1;
        try {
            m_thread = std::thread([this] {
                try {
                    SearchLoop();
                } catch (...) {
                    m_searchState = -1;
                }
                m_passRunning = false;
                m_searchState = 0;
            });
        } catch (const std::system_error&) {
            m_searchState = 0;  // no thread: nothing to wait for
        }
    }
    return 1;
}

void CKeyboardListBox::StopSearch()
{
    if (m_searchState != 0 && m_searchState != -1) {
        m_searchState = 2;
        while (m_searchState > 0 || m_searchState == -2) {
            keyboard_list::PumpSentMessages();
            keyboard_list::SleepMs(20);
        }
    }
    if (m_thread.joinable())
        m_thread.join();
    m_searchState = 0;
}

void CKeyboardListBox::SearchLoop()
{
    // A stop asked for before the thread got going stands.
    int starting = 1;
    m_searchState.compare_exchange_strong(starting, -2);
    while (m_searchState != 2) {
        if (m_pause) {
            keyboard_list::SleepMs(100);
            continue;
        }
        std::string key = SearchText();
        if (key.empty()) {
            m_pause = 1;
            continue;
        }
        bool added = false;
        if (!RunPass(key, added))
            continue;
        const std::lock_guard<std::mutex> lock(m_textLock);
        if (added) {
            m_lastMatched = m_searchText;
        } else if (!m_lastMatched.empty() && !kx::EqualsNoCase(m_searchText, m_lastMatched)) {
            // No match: keep showing what the last text found.
            m_searchText = m_lastMatched;
            continue;
        }
        if (kx::EqualsNoCase(key, m_searchText))
            m_pause = 1;
    }
    m_searchState = -1;
}

bool CKeyboardListBox::PassBroken(size_t keyLength) const
{
    return m_pause || m_searchState == 2 || SearchText().size() != keyLength;
}

bool CKeyboardListBox::RunPass(const std::string& text, bool& added)
{
    m_passRunning = true;
    if (m_pause) {
        m_passRunning = false;
        return false;
    }
    const std::string key = kx::ToUpperAscii(text);
    const std::vector<KeyboardLine> lines = FindMatches(key);
    bool broken = PassBroken(key.size());
    if (!broken) {
        SendMessage(kResetLinesMessage, 0, reinterpret_cast<LPARAM>(&key));
        for (const KeyboardLine& line : lines) {
            if ((broken = PassBroken(key.size())))
                break;
            SendMessage(kAddLineMessage, 0, reinterpret_cast<LPARAM>(&line));
        }
        if (!broken)
            SendMessage(kPassDoneMessage);
    }
    m_passRunning = false;
    added = !lines.empty();
    return !broken;
}

std::vector<KeyboardLine> CKeyboardListBox::FindMatches(const std::string& key) const
{
    std::vector<KeyboardLine> lines;
    if (m_groupMask & (0x10 | 0x40))
        for (const auto& command : m_commands)
            if (keyboard_list::StartsWith(command->code, key))
                lines.push_back({keyboard_list::FormatLine(command->code, command->name),
                                 command->pageItem ? KeyboardLineKind::PageCommand : KeyboardLineKind::Command,
                                 command->pageItem ? command.get() : nullptr});
    const CExpressionMap* formulas = m_formulas ? m_formulas : GetSharedMaps().formulas;
    if ((m_groupMask & (0x10 | 0x80)) && formulas)
        for (const auto& [name, value] : formulas->GetEntries()) {
            auto* entry = dynamic_cast<CExpValue*>(value);
            CExpression* formula = entry ? entry->GetExp() : nullptr;
            if (!formula || formula->TestFlag(keyboard_list::kProtectedFormula) ||
                !(formula->GetKind() & keyboard_list::kProtoKinds) || formula->GetKind() > 8)
                continue;
            const std::string upperName = kx::ToUpperAscii(formula->GetName());
            if (keyboard_list::StartsWith(upperName, key))
                lines.push_back({keyboard_list::FormatLine(upperName, formula->GetDescription()),
                                 KeyboardLineKind::Formula, formula});
        }
    if (m_groupMask & (0x10 | 0x20))
        for (const KeyboardEntry& slice : m_slices) {
            if (!slice.codeList)
                continue;
            const int32_t end = std::min(slice.codeList->GetMarketStockCount(), slice.firstStock + slice.stockCount);
            for (int32_t i = std::max(slice.firstStock, 0); i < end; ++i) {
                const StockCodeInfo* stock = slice.codeList->GetMarketStock(i);
                if (stock && MatchStockEntry(*stock, key) == 0)
                    lines.push_back({kx::Format("%6s %s %s", stock->code.GetCodeString().c_str(),
                                                stock->GetName().c_str(), GetPinyinText(*stock).substr(0, 4).c_str()),
                                     KeyboardLineKind::Stock, stock});
            }
        }
    return lines;
}

void CKeyboardListBox::ResetLines(const std::string& key)
{
    ResetContent();
    m_listedKey = key;
    m_listedWhole = false;
}

void CKeyboardListBox::ListMatchesOf(const std::string& text)
{
    const std::string key = kx::ToUpperAscii(text);
    if (key.empty() || (m_listedWhole && m_listedKey == key))
        return;
    const std::vector<KeyboardLine> lines = FindMatches(key);
    if (lines.empty())
        return;
    ResetLines(key);
    for (const KeyboardLine& line : lines)
        AddLine(line);
    m_listedWhole = true;
}

void CKeyboardListBox::AddLine(const KeyboardLine& line)
{
    const int index = AddString(line.text.c_str());
    if (index < 0)
        return;
    if (size_t(index) >= m_lineData.size())
        m_lineData.resize(size_t(index) + 1);
    m_lineData[size_t(index)] = std::make_unique<KeyboardLine>(line);
    SetItemData(index, reinterpret_cast<DWORD_PTR>(m_lineData[size_t(index)].get()));
    if (index == 0)
        SetCurSel(0);
}

void CKeyboardListBox::ClearLastMatched()
{
    const std::lock_guard<std::mutex> lock(m_textLock);
    m_lastMatched.clear();
}

CSize CKeyboardListBox::GetPreferredSize()
{
    CClientDC dc(this);
    CFont* oldFont = GetFont() ? dc.SelectObject(GetFont()) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    if (oldFont)
        dc.SelectObject(oldFont);
    return {GetSystemMetrics(SM_CYVSCROLL) + 4 * GetSystemMetrics(SM_CYEDGE) + 19 * metrics.tmAveCharWidth + 16,
            10 * metrics.tmHeight};
}

LRESULT CKeyboardListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* parent = GetParent();
    const auto askParent = [&] {
        return parent && parent->SendMessage(kWizardCharMessage, wParam, reinterpret_cast<LPARAM>(this)) != 0;
    };
    switch (message) {
    case kResetLinesMessage: ResetLines(*reinterpret_cast<const std::string*>(lParam)); return 0;
    case kAddLineMessage: AddLine(*reinterpret_cast<const KeyboardLine*>(lParam)); return 0;
    case kPassDoneMessage: m_listedWhole = true; return 0;
    case WM_CHAR:
        if (askParent())
            return 0;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            ChooseLine(m_input ? m_input->GetSavedText() : std::string(), GetKeyState(VK_CONTROL) < 0);
            return 0;
        }
        if ((wParam == VK_LEFT || wParam == VK_RIGHT) && askParent())
            return 0;
        break;
    case WM_LBUTTONDBLCLK:
        SendMessage(WM_KEYDOWN, VK_RETURN);
        if (parent)
            parent->SendMessage(kWizardCharMessage, VK_RETURN, reinterpret_cast<LPARAM>(this));
        break;
    default: break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

uint32_t CKeyboardListBox::LineColour(KeyboardLineKind kind)
{
    switch (kind) {
    case KeyboardLineKind::Command: return 0x0000FF;
    case KeyboardLineKind::Stock: return 0xFF0000;
    case KeyboardLineKind::Formula: return 0x808040;
    case KeyboardLineKind::PageCommand: return 0x000000;
    }
    return 0;
}

void CKeyboardListBox::DrawItem(LPDRAWITEMSTRUCT draw)
{
    if (GetCount() <= 0 || int(draw->itemID) < 0)
        return;
    std::string text;
    GetText(int(draw->itemID), text);
    if (text.empty())
        return;
    CDC* dc = CDC::FromHandle(draw->hDC);
    CRect rect(draw->rcItem);
    const auto* line = reinterpret_cast<const KeyboardLine*>(draw->itemData);
    COLORREF colour = line ? LineColour(line->kind) : 0;
    const bool fullOrSelect = draw->itemAction & (ODA_SELECT | ODA_DRAWENTIRE);
    if ((draw->itemState & ODS_SELECTED) && fullOrSelect) {
        dc->FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
        colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (draw->itemAction & (ODA_SELECT | ODA_DRAWENTIRE)) {
        dc->FillSolidRect(&rect, 0xFFFFFF);
    }
    CFont* oldFont = GetFont() ? dc->SelectObject(GetFont()) : nullptr;
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    rect.left += 1;
    dc->DrawText(text, &rect, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    if (oldFont)
        dc->SelectObject(oldFont);
}

bool CKeyboardListBox::IsParamText(const std::string& text) const
{
    for (const char* fixed : {",D", ",S", ",M"})
        if (text.compare(0, 2, fixed) == 0)
            return true;
    return !m_paramPrefixes.empty() && text.size() >= 2 && text[0] == ',' && text[1] >= '0' && text[1] <= '9';
}

void CKeyboardListBox::ChooseLine(const std::string& savedText, bool ctrlHeld)
{
    const HWND target = m_target ? m_target : Formix().hostWindow;
    if (!m_alwaysShow && m_input && GetParent()) {
        GetParent()->ShowWindow(SW_HIDE);
        // The hidden popup held the keyboard: it goes back to the page that
        // opened the wizard, before that page acts on the choice and may
        // hand it on to a page it opens.
        if (target && ::IsWindow(target))
            ::SetFocus(target);
    }
    static DragDataRecord result;
    result.Clear();
    WPARAM wParam = 0;
    LPARAM lParam = reinterpret_cast<LPARAM>(&result);
    if (IsParamText(savedText)) {
        result.command = keyboard_list::kDragParamCommand;
        result.SetText(savedText);
        wParam = keyboard_list::kDragParamCommand;
    } else {
        if (GetCount() <= 0)
            return;
        const int selected = std::max(GetCurSel(), 0);
        const auto* line = reinterpret_cast<const KeyboardLine*>(GetItemData(selected));
        if (!line)
            return;
        switch (line->kind) {
        case KeyboardLineKind::Stock:
            result.command = keyboard_list::kDragStock;
            result.SetCode(&static_cast<const StockCodeInfo*>(line->item)->code);
            wParam = keyboard_list::kDragStock;
            break;
        case KeyboardLineKind::Formula:
            wParam = ctrlHeld ? keyboard_list::kDragFormulaCtrl : keyboard_list::kDragFormula;
            lParam = reinterpret_cast<LPARAM>(line->item);
            break;
        case KeyboardLineKind::PageCommand:
            result.command = keyboard_list::kDragPageItem;
            result.SetPageItem(static_cast<const KeyboardCommand*>(line->item)->pageItem.get());
            wParam = keyboard_list::kDragPageItem;
            break;
        default: {
            result.command = keyboard_list::kDragCommandRecord;
            wParam = keyboard_list::kDragStock;
            std::string text = TrimBlanks(line->text);
            if (const size_t blank = text.find(' '); blank != std::string::npos) {
                if (const size_t dollar = text.find('$'); dollar != std::string::npos) {
                    text = text.substr(dollar + 1);
                    result.command = keyboard_list::kDragHostCommand;
                    wParam = keyboard_list::kDragHostCommand;
                } else {
                    text = text.substr(0, blank);
                }
            }
            result.SetText(text);
        }
        }
    }
    if (target)
        ::SendMessage(target, g_msgCompileDragData, wParam, lParam);
}
