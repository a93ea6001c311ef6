// The host's keyboard-wizard requests: stock slices and page hot keys handed
// to the list, and the popup shown where the user typed with that character.
#include "FormixTestSupport.h"

#include <FormulaLibExports.h>
#include <KeyboardRequests.h>
#include <WndKeyboard.h>

#include <StockManager.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/SystemMetrics.h>

#include <cstring>

namespace {

class KeyboardRequestsTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 0);
        // Wizard() dereferences the manager, so no test may run without one.
        ASSERT_TRUE(Formix().manager);
    }
    // Packs up to two objects into a request that lives for this one call; second stays null for
    // the list requests.
    static LRESULT Send(int command, int32_t type, void* object, void* second = nullptr)
    {
        ExpressRequest request(type);
        request.pObject = object;
        request.pSecond = second;
        return CFormulaLibExports::OpenExpress(command, &request);
    }
    CWndKeyboard& Wizard() { return KeyboardWizardOf(*Formix().manager); }
    std::string Input()
    {
        std::string text;
        Wizard().InputLine().GetWindowText(text);
        return text;
    }
};

TEST_F(KeyboardRequestsTest, ListRequestsHandOverSlicesAndHotKeys)
{
    MarketRecord market(0x1101);
    auto stock = std::make_unique<StockCodeInfo>();
    std::strncpy(stock->code.code, "600000", sizeof(stock->code.code));
    market.stocks.push_back(std::move(stock));
    market.stockCount = 1;
    KeyboardEntryList slices{{0, 1, {}, 0x1101, &market}};
    EXPECT_EQ(Send(kKeyboardMarkets, kKeyboardListRequest, &slices), 1);
    // The call takes the slices out of the caller's list, so the same list sent again would hand
    // over nothing.
    EXPECT_TRUE(slices.empty());
    KeyboardHotKeyList hotKeys{{901, "自选页"}};
    EXPECT_EQ(Send(kKeyboardPageHotKeys, kKeyboardListRequest, &hotKeys), 1);
    // The stock has neither name nor pinyin, which leaves their two separating spaces after the
    // code. back() reaches it because stocks follow commands and formulas.
    EXPECT_EQ(Wizard().List().FindMatches("60").back().text, "600000  ");
    ASSERT_EQ(Wizard().List().FindMatches("901").size(), 1u);
    EXPECT_EQ(Wizard().List().FindMatches("901")[0].text, "   901 $自选页");
}

TEST_F(KeyboardRequestsTest, PlacementShowsThePopupWithTheTypedCharacter)
{
    KeyboardWizardPlace place{120, 200, 400, 200, host->m_hWnd.id, kWizardPlaceRectFlags};
    EXPECT_EQ(Send(kKeyboardWizardOpen, kKeyboardWizardRequest, const_cast<char*>("a"), &place), 1);
    EXPECT_TRUE(Wizard().IsWindowVisible());
    // The character passed as a arrives in upper case.
    EXPECT_EQ(Input(), "A");
    CRect placed;
    Wizard().GetWindowRect(&placed);
    EXPECT_EQ(placed.TopLeft(), CPoint(120, 200));

    // A rectangle of zeros gives no new place: the popup stays at 120, 200 and, still open, adds
    // the 6 to the A already in its input line.
    KeyboardWizardPlace origin{0, 0, 0, 0, host->m_hWnd.id, kWizardPlaceRectFlags};
    Send(kKeyboardWizardOpen, kKeyboardWizardRequest, const_cast<char*>("6"), &origin);
    CRect kept;
    Wizard().GetWindowRect(&kept);
    EXPECT_EQ(kept.TopLeft(), placed.TopLeft());
    EXPECT_EQ(Input(), "A6");
}

TEST_F(KeyboardRequestsTest, APlacementNearTheScreensEdgeKeepsThePopupWhollyOnIt)
{
    // Read from the system so that the cases fit whatever screen the test runs on.
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // With 5 pixels left to the right and below, or a start 300 to the left, the popup has to be
    // moved back inside.
    const struct {
        const char* where;
        CPoint asked;
    } cases[] = {
        {"below the bottom right corner", CPoint(work.right - 5, work.bottom - 5)},
        {"past the bottom edge", CPoint(work.left + 10, work.bottom + 40)},
        {"left of the screen", CPoint(-300, work.top + 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        KeyboardWizardPlace place{int32_t(c.asked.x), int32_t(c.asked.y), 0, 0, host->m_hWnd.id,
                                  kWizardPlaceRectFlags};
        Send(kKeyboardWizardOpen, kKeyboardWizardRequest, const_cast<char*>("6"), &place);
        CRect placed;
        Wizard().GetWindowRect(&placed);
        // An empty rectangle could meet the four bounds below without a popup on the screen.
        ASSERT_FALSE(placed.IsRectEmpty());
        EXPECT_GE(placed.left, work.left);
        EXPECT_GE(placed.top, work.top);
        EXPECT_LE(placed.right, work.right);
        EXPECT_LE(placed.bottom, work.bottom);
    }
}

}  // namespace
