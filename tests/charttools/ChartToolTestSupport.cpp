/*
 * Sets up the state the dialog tests share and drives their windows. MakeStockTables has to run
 * before Stock, which searches the tables it fills. RunModal blocks in DoModal while a driver
 * waits for the visible window and runs the action, from which ClickControl and Text reach the
 * controls.
 */
#include "ChartToolTestSupport.h"

#include <ApplicationProfile.h>
#include <ModalLoopDriver.h>
#include <SettingsFiles.h>
#include <StockManager.h>
#include <TestMarkets.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstring>

#include <vector>

namespace charttest {

StockCode Code(uint16_t type, const std::string& text)
{
    StockCode code{};
    code.marketType = type;
    // Text longer than the field is cut, and shorter text leaves the rest zero.
    std::memcpy(code.code, text.data(), std::min(text.size(), sizeof code.code));
    return code;
}

StockCodeInfo* Stock(uint16_t type, const std::string& code)
{
    const StockCode key = Code(type, code);
    return GetStock(&key, false);
}

void MakeStockTables()
{
    // Releasing first lets each test start from the same tables, however often this is called.
    ReleaseAllMarkets();
    CreateDefaultMarkets();
    kxtest::AddTestMarket(0x1100, "上海", 1000,
                          {{kShanghaiIndex, "1A0001", "上证指数", "SZZS"},
                           {kShanghaiA, "600000", "蒲帆银行", "PFYH"},
                           {kShanghaiA, "600036", "昭山银行", "ZSYH"}});
    kxtest::AddTestMarket(0x1200, "深圳", 1000, {{0x1201, "000001", "屏岸银行"}});
    kxtest::AddTestMarket(0x4100, "期货", 1000, {{kFuturesType, "X1", "A 1"}, {kFuturesType, "Y2", "B2"}});
}

void UseEmptyProfile()
{
    InitMainSettingsFile();
    kx::DeleteFilePath(GetMainSettingsFile());
    SetApplicationProfile(&GetMainSettingsProfile());
}

INT_PTR RunModal(CDialog& dialog, const std::function<void()>& act)
{
    kxtest::ModalLoopDriver driver([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); }, act);
    const INT_PTR result = dialog.DoModal();
    // Fails a dialog that closed before its action ran, since the checks inside would have been
    // skipped.
    EXPECT_TRUE(driver.Acted());
    return result;
}

void ClickControl(CWnd& dialog, UINT id)
{
    CWnd* control = dialog.GetDlgItem(id);
    dialog.SendMessage(WM_COMMAND, WPARAM(id), control ? LPARAM(control->GetSafeHwnd().id) : 0);
}

std::string Text(CDialog& dialog, UINT id)
{
    std::string text;
    dialog.GetDlgItemText(id, text);
    return text;
}

}  // namespace charttest
