/*
 * Lets a test run the real modal settings sheet and look inside it while it is up. A test first
 * writes the style and template entries the sheet reads, and holds a RecordedServices so that
 * whatever the pages ask of the shell lands in its lists. RunSheet then blocks in the modal loop,
 * and a driver set up beforehand runs the test's step and closes the sheet. Within that step,
 * ShowPage and Notify stand in for the user. The service slots are shared by the whole process, so
 * one recorder should live at a time.
 */
#include "SheetTestSupport.h"

#include "ModalLoopDriver.h"
#include "SettingsTestFolder.h"

#include <Expression.h>
#include <ExchangeRecords.h>
#include <PublicData.h>
#include <SettingsFiles.h>
#include <SettingsLogs.h>
#include <SysPath.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>
#include <kxplat/PropertyPage.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace sheettest {

void UseStyleTemplates(const std::string& colour, const std::string& font, const std::string& hotKey)
{
    GetPublicData()->m_style.m_name = "经典";
    WriteTestFile(GetWindowStyleFile(), "[页面风格]\r\n当前风格=经典\r\n配色模板=" + colour + "\r\n字体模板=" + font +
                                            "\r\n[经典]\r\n风格ID=128\r\n快键模板=" + hotKey + "\r\n");
}

std::string TemplateFile(const char* name) { return GetSysPath(SysPathSetting) + name; }

void SetCurrentTemplateEntry(const char* file, const std::string& name)
{
    // A null value makes the profile call delete the entry, so an empty name leaves no entry
    // rather than an empty one.
    WritePrivateProfileString("system", file, name.empty() ? nullptr : name.c_str(), GetMainSettingsFile().c_str());
}

// The slots capture this object's address, so it must stay in place until the destructor clears
// them.
RecordedServices::RecordedServices()
{
    SettingsSheetServices& services = SettingsSheetServices::Get();
    services.refreshAllFrames = [this] { calls.push_back("refresh"); };
    services.applySystemOptions = [this] { calls.push_back("options"); };
    services.updateShellColours = [this] { calls.push_back("colours"); };
    services.promptInputText = [this](const std::string& title, const std::string& prompt,
                                      const std::vector<std::string>*) {
        prompts.push_back(title + "|" + prompt);
        if (answers.empty())
            return std::string();
        std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    services.notifyFormulaLibrary = [this](WPARAM code, CExpression* formula) {
        calls.push_back("notice " + std::to_string(code) + " " + (formula ? formula->GetName() : ""));
    };
    services.callOpenExpress = [this](int type, ExpressRequest* request) {
        // A null request is recorded as -1, for example "open 0 -1".
        calls.push_back("open " + std::to_string(type) + " " + std::to_string(request ? request->requestType : -1));
    };
}

// Assigning a fresh set also clears slots a test filled by itself, such as pickFormula; earlier
// contents are not brought back.
RecordedServices::~RecordedServices() { SettingsSheetServices::Get() = SettingsSheetServices(); }

int RecordedServices::Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

INT_PTR RunSheet(int start, const std::function<void(CSystemSetProSheet&)>& act, UINT closeWith)
{
    // The order counts: a start value that is no key is taken as a position, and 3 means 10102
    // here.
    static const UINT kKeys[] = {130, 30853, 294, 10102, 10161, 10020, 30849, 10091, 30851};
    CSystemSetProSheet sheet("系统设置", nullptr);
    for (const UINT key : kKeys)
        sheet.AddSettingsPage(MakeSystemSettingsPage(key, nullptr).release(), int32_t(key), 0);
    sheet.SetStartPage(start);
    // The driver has to exist before DoModal, which returns only once the sheet is closed.
    kxtest::ModalLoopDriver driver([&sheet] { return sheet.m_hWnd && sheet.IsWindowVisible(); },
                                   [&] {
                                       act(sheet);
                                       sheet.SendMessage(WM_COMMAND, closeWith, 0);
                                   });
    const INT_PTR result = sheet.DoModal();
    // Without this check a sheet that never showed would skip the step, and the expectations
    // inside it, unnoticed.
    EXPECT_TRUE(driver.Acted());
    return result;
}

CPropertyPage* ShowPage(CSystemSetProSheet& sheet, int key)
{
    CPropertyPage* page = sheet.FindPage(key);
    if (page)
        sheet.SetActivePage(page);
    return page;
}

void Pump() { KxPumpPendingMessages(); }

void Notify(CWnd& page, UINT controlId, UINT code)
{
    CWnd* control = page.GetDlgItem(int(controlId));
    // Laid out as a control's own WM_COMMAND: id in the low word, code in the high word, control
    // handle as LPARAM. It is sent, not posted, so the page has handled it when this returns.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(controlId, code), LPARAM(control ? control->m_hWnd.id : 0));
}

}  // namespace sheettest
