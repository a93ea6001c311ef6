#include "KeyboardWizard.h"

#include "FormixModule.h"
#include "MarketMenuFilter.h"

#include <KeyboardEntries.h>
#include <MarketHelpers.h>
#include <PublicData.h>
#include <SettingsFiles.h>
#include <StockManager.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Input.h>
#include <kxplat/Text.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace {

// Sub-markets the wizard never lists on their own.
constexpr uint16_t kWizardSkippedSubMarkets[] = {0x210C, 0x210B, 0x2302, 0x2303, 0x510B, 0x5903, 0x5207, 0x5403};

std::string KeyboardOrderKey(uint16_t marketKey) { return kx::Format("%X", marketKey); }

// Collects the wizard's entries: those the file places by position, the
// others in the order met (each written to the file for next time).
class KeyboardOrderBuilder {
public:
    // Without a style name there is no section: the markets keep table order.
    KeyboardOrderBuilder(std::string file, std::string section) : m_file(std::move(file)), m_section(std::move(section))
    {
        if (m_section.empty())
            return;
        std::vector<std::string> keys;
        ReadIniKeys(m_section.c_str(), keys, m_file);
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string value;
            if (ReadIniString(m_section.c_str(), keys[i].c_str(), value, m_file))
                m_remembered.emplace(kx::ToUpperAscii(keys[i]), static_cast<int>(i));  // the first listing wins
        }
    }

    void AddMarket(MarketRecord& market)
    {
        const int count = std::min<int>(market.subMarketCount, MarketInfoFixed::MaxSubMarkets);
        for (int i = 1; i < count; ++i) {
            const uint16_t key = market.subMarkets[i].marketType;
            if (std::find(std::begin(kWizardSkippedSubMarkets), std::end(kWizardSkippedSubMarkets), key) ==
                std::end(kWizardSkippedSubMarkets))
                AddSubMarket(market, market.subMarkets[i]);
        }
        if (count > 0)
            AddSubMarket(market, market.subMarkets[0]);
    }

    KeyboardEntryList TakeList()
    {
        KeyboardEntryList list = std::move(m_unplaced);
        for (auto& [position, entry] : m_placed)
            list.push_back(std::move(entry));
        return list;
    }

private:
    void AddSubMarket(MarketRecord& market, const SubMarketInfo& sub)
    {
        const uint16_t key = sub.marketType;
        if (sub.stockCount <= 0 || IsExcludedMarket(key) || IsMarketFiltered(key, nullptr) || !m_added.insert(key).second)
            return;
        KeyboardEntry entry{sub.firstStock, sub.stockCount, {}, key, &market};
        const std::string name = KeyboardOrderKey(key);
        const auto remembered = m_remembered.find(name);
        if (remembered != m_remembered.end() && !m_placed.count(remembered->second)) {
            m_placed.emplace(remembered->second, std::move(entry));
            return;
        }
        m_unplaced.push_back(std::move(entry));
        if (m_section.empty())
            return;
        const std::string displayName(sub.name, strnlen(sub.name, sizeof sub.name));
        WriteProfileStringTo(m_section.c_str(), name.c_str(), displayName.c_str(), m_file.c_str());
    }

    std::string m_file;
    std::string m_section;
    std::map<std::string, int> m_remembered;
    std::set<uint16_t> m_added;
    std::map<int, KeyboardEntry> m_placed;  // ascending position: the file's order
    KeyboardEntryList m_unplaced;
};

bool IsModifierHeld() { return GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0; }

// Keys that keep their own meaning: Backspace, Tab, Clear to Caps Lock,
// Escape, the page, arrow and editing keys, the system (logo) keys, F1-F24.
bool IsReservedKey(WPARAM key)
{
    return key == 8 || key == 9 || (key >= 12 && key <= 20) || key == 27 || (key >= 33 && key <= 47) || key == 91 ||
           key == 92 || (key >= 112 && key <= 135);
}

// Typed characters the page frame leaves to the view.
bool IsReservedChar(WPARAM ch)
{
    constexpr WPARAM kReserved[] = {13, 8, 27, 9, 16, '*', '/', '+', '-', '.'};
    return std::find(std::begin(kReserved), std::end(kReserved), ch) != std::end(kReserved);
}

// The start text of the wizard, none when the message does not open it. A
// character 0 opens it empty: the dialogs' add buttons send that.
std::optional<std::string> WizardStartText(MSG* message)
{
    WPARAM key = message->wParam;
    if (message->message == WM_CHAR) {
        if (key == 0)
            return std::string();
        if (IsReservedChar(key) || key > 0xFF)
            return std::nullopt;
        return std::string(1, static_cast<char>(key));
    }
    if (IsReservedKey(key) || key > 0xFF)
        return std::nullopt;
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        key -= VK_NUMPAD0 - '0';
        message->wParam = key;
    }
    return std::string(1, static_cast<char>(key));
}

// Which of the window's placement fields the wizard gets.
enum WizardPlacement : unsigned { kAtWindow = 1, kOwnedByWindow = 2 };

LRESULT OpenWizard(CWnd* window, MSG* message, unsigned placement)
{
    if (!window || !message || (message->message != WM_KEYDOWN && message->message != WM_CHAR) || IsModifierHeld() ||
        !IsFormixBound())
        return 0;
    const std::optional<std::string> text = WizardStartText(message);
    if (!text)
        return 0;
    KeyboardWizardPlace place;
    if (placement & kAtWindow) {
        CRect rect;
        window->GetWindowRect(&rect);
        place = {rect.left, rect.top, rect.right, rect.bottom, 0, kWizardPlaceRectFlags};
    }
    if (placement & kOwnedByWindow)
        place.owner = window->m_hWnd.id;
    ExpressRequest request(kKeyboardWizardRequest);
    request.pObject = const_cast<char*>(text->c_str());
    request.pSecond = &place;
    return g_formixModule->OpenExpress(kKeyboardWizardOpen, &request);
}

}  // namespace

int LoadKeyboardOrder()
{
    if (!IsFormixBound())
        return 0;
    ApplyMarketMenuFilter();
    CPublicData* settings = GetPublicData();
    KeyboardOrderBuilder builder(GetSysPath(SysPathSetting) + "KeyboardOrder.ini",
                                 settings ? settings->GetStyleName() : std::string());
    {
        auto lock = LockStockTables();
        for (uint16_t marketClass = 0; marketClass < 0x10; ++marketClass) {
            std::vector<MarketRecord*> markets;
            GetMarketsOfClass(static_cast<uint16_t>(marketClass << 12), markets);
            for (MarketRecord* market : markets)
                builder.AddMarket(*market);
        }
    }
    KeyboardEntryList entries = builder.TakeList();
    ExpressRequest request(kKeyboardListRequest);
    request.pObject = &entries;
    g_formixModule->OpenExpress(kKeyboardMarkets, &request);
    return 1;
}

LRESULT OpenKeyboardWizard(CWnd* window, MSG* message) { return OpenWizard(window, message, kAtWindow); }

LRESULT OpenKeyboardWizardFor(CWnd* window, MSG* message) { return OpenWizard(window, message, kOwnedByWindow); }

LRESULT OpenKeyboardWizardAt(CWnd* dialog, MSG* message)
{
    return OpenWizard(dialog, message, kAtWindow | kOwnedByWindow);
}
