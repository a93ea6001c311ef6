// The settings commands of the page frame: the communication settings and
// the system settings sheet "系统设置".
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPropertyPage;
class CWnd;

struct SystemSettingsPage {
    UINT templateId;
    const char* caption;
};
// The nine pages of the sheet, in order.
const std::vector<SystemSettingsPage>& SystemSettingsPages();
// A start value below the page count is an index; any other is looked up
// among the template ids; the first page when none has it.
int SystemSettingsStartIndex(const std::vector<UINT>& templateIds, int start);

// What the sheet and the finance command ask of the settings dialogs and the
// cut page built elsewhere; an empty slot is a step that is skipped (a page
// without a maker is left out).
struct SettingsSeams {
    std::function<std::unique_ptr<CPropertyPage>(const SystemSettingsPage& page, CWnd* parent)> makePage;
    std::function<void(CWnd* cutPage)> showFinanceChart;
    // The sheet run modally with its start page; its result.
    std::function<INT_PTR(const std::string& caption, CWnd* parent, const std::vector<CPropertyPage*>& pages,
                          int startIndex)>
        runSheet;
};
SettingsSeams DefaultSettingsSeams();
SettingsSeams& CurrentSettingsSeams();

INT_PTR ShowSystemSettings(CWnd* parent, int startPage);
// The finance chart shows securities of the stock markets, not their indices.
bool HasFinanceChart(uint16_t marketType);
int ShowCommSettings(int);
