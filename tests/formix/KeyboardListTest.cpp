// The keyboard wizard's list: which commands, formulas and stocks a typed
// text finds and in what order, what choosing a line hands the host, the
// host's own commands and stock slices, the search thread's lifetime, and
// Enter in the wizard's input line before the search has caught up.
#include "FormixTestSupport.h"

#include <KeyboardListBox.h>
#include <WndKeyboard.h>

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <kxplat/CommCtrl.h>
#include <GuiTestSupport.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Plays the window that receives a choice. It records g_msgCompileDragData messages in the order
// they arrive and leaves the rest to CWnd, so a test drives the list first and reads choices
// afterwards.
class DragTarget : public CWnd {
public:
    struct Choice {
        WPARAM wParam;
        int32_t command;
        std::string text;
        std::string code;
        LPARAM lParam;
    };
    std::vector<Choice> choices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != g_msgCompileDragData)
            return CWnd::WindowProc(message, wParam, lParam);
        Choice choice{wParam, 0, {}, {}, lParam};
        // With 4098 and 4099 lParam does not point to a DragDataRecord; for 4098 it is the formula
        // itself. Otherwise the fields are copied out here, so a choice stays readable once the
        // sender's record is gone.
        if (wParam != 4098 && wParam != 4099) {
            const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
            choice.command = record->command;
            choice.text = record->text;
            choice.code = record->stock.GetCodeString();
        }
        choices.push_back(choice);
        return 0;
    }
};

// Appends a stock that the market then owns. Slices and the match table refer to stocks by their
// position in market.stocks, so the order of the calls in SetUp matters.
void AddStock(MarketRecord& market, uint16_t marketType, const char* code, const char* name, const char* pinyin)
{
    auto stock = std::make_unique<StockCodeInfo>();
    stock->code.marketType = marketType;
    std::strncpy(stock->code.code, code, sizeof(stock->code.code));
    std::strncpy(stock->name, name, sizeof(stock->name));
    std::strncpy(stock->pinyin, pinyin, sizeof(stock->pinyin));
    market.stocks.push_back(std::move(stock));
    market.stockCount = int32_t(market.stocks.size());
}

std::vector<std::string> Texts(const std::vector<KeyboardLine>& lines)
{
    std::vector<std::string> texts;
    for (const KeyboardLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

class KeyboardListTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        host->AddFormula("6DAYS", 1)->GetExp()->SetDescription("六日线");
        host->AddFormula("60XG", 2)->GetExp()->SetDescription("选股");
        // Begins with 6, as does 6BIN of kind 16 below, but neither may be listed: a search for 6
        // expects two formulas, 6DAYS and 60XG.
        host->AddFormula("6SECRET", 1, "保密", 0x20000000);
        host->AddFormula("6BIN", 16, "回收");
        TakeSharedObjects();
        AddStock(market, 0x1101, "600000", "蒲帆银行", "PFYH");
        AddStock(market, 0x1101, "601988", "中冠银行", "ZGYH");
        AddStock(market, 0x1201, "200001", "深旺康Ｂ", "SWKB");
        ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    }

    // Builds a list whose choices go to target, with one slice over the three stocks. The default
    // folder does not exist, which leaves the built-in commands; a test passes a real folder to
    // supply its own.
    std::unique_ptr<CKeyboardListBox> MakeList(const std::string& folder = "/nonexistent/")
    {
        auto list = std::make_unique<CKeyboardListBox>(folder);
        EXPECT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                 CRect(0, 0, 200, 200), host.get(), 101));
        list->SetTarget(target.m_hWnd);
        KeyboardEntryList slices{{0, 3, {}, 0x1101, &market}};
        list->HandleRequest(kKeyboardListRequest, &slices, nullptr);
        return list;
    }

    // Types the text and waits until the search thread has listed its matches.
    static void Type(CKeyboardListBox& list, const std::string& text, const std::string& expectMatched)
    {
        list.SetSearchText(text);
        EXPECT_TRUE(KxPumpMessagesUntil(
            [&] { return list.LastMatchedText() == expectMatched && list.GetCount() > 0; }, 3000));
        // One line in the list already satisfies the wait above, so pumping goes on for 150 ms to
        // let lines still on their way arrive before the caller counts or chooses.
        KxPumpMessagesFor(150);
    }

    MarketRecord market{0x1101};
    DragTarget target;
};

TEST_F(KeyboardListTest, SixListsCommandsThenFormulasThenStocks)
{
    const auto list = MakeList();
    const std::vector<KeyboardLine> lines = list->FindMatches("6");
    std::vector<std::string> texts = Texts(lines);
    // 11 commands, namely 6 and 60 to 69, then two formulas and two stocks. 6SECRET or 6BIN
    // slipping in would make it 16 or more.
    ASSERT_EQ(texts.size(), 11u + 4u);
    // Codes are right-aligned to six characters: 6 gets five spaces, 60 gets four and 600000 none.
    EXPECT_EQ(texts[0], "     6 深债报价");
    EXPECT_EQ(texts[1], "    60 Ａ股涨幅");
    EXPECT_EQ(texts[2], "    61 上Ａ涨幅");
    EXPECT_EQ(texts[10], "    69 中小盘涨幅");
    // Map order among formulas is not fixed; kinds and protection are.
    const std::vector<std::string> formulas(texts.begin() + 11, texts.begin() + 13);
    EXPECT_NE(std::find(formulas.begin(), formulas.end(), " 6DAYS 六日线"), formulas.end());
    EXPECT_NE(std::find(formulas.begin(), formulas.end(), "  60XG 选股"), formulas.end());
    EXPECT_EQ(texts[13], "600000 蒲帆银行 PFYH");
    EXPECT_EQ(texts[14], "601988 中冠银行 ZGYH");
    EXPECT_EQ(lines[0].kind, KeyboardLineKind::Command);
    EXPECT_EQ(lines[11].kind, KeyboardLineKind::Formula);
    EXPECT_EQ(lines[13].kind, KeyboardLineKind::Stock);
    EXPECT_EQ(CKeyboardListBox::LineColour(lines[0].kind), 0x0000FFu);
    EXPECT_EQ(CKeyboardListBox::LineColour(lines[13].kind), 0xFF0000u);
}

TEST_F(KeyboardListTest, EightListsItsCommandsAndEveryMinuteEntry)
{
    const auto list = MakeList();
    const std::vector<std::string> texts = Texts(list->FindMatches("8"));
    // Eight commands between 80 and 89 with seven minute entries apiece: 8 x 7 = 56. Those of 80
    // take indexes 8 to 14, from 8001 to 8015.
    ASSERT_EQ(texts.size(), 8u + 56u);
    EXPECT_EQ(texts[0], "    80 Ａ股综和");
    EXPECT_EQ(texts[7], "    89 中小盘综和");
    EXPECT_EQ(texts[8], "  8001 Ａ股综和一分钟");
    EXPECT_EQ(texts[14], "  8015 Ａ股综和十五分钟");
    EXPECT_EQ(texts.back(), "  8915 中小盘综和十五分钟");
    EXPECT_EQ(list->ParamPrefixes(), (std::vector<std::string>{",D", ",M", ",S"}));
}

TEST_F(KeyboardListTest, StocksMatchByCodeNamePinyinAndShortenedB)
{
    // Expected 0 means the key finds the stock, 1 that it does not. FY gives 1 although PFYH
    // contains it, because it does not start there. For 0001 against 200001 the leading 00 is
    // dropped and 01 is sought in 0001, the code from its third character on.
    const struct {
        const char* key;
        size_t stock;
        int expected;
    } cases[] = {
        {"6000", 0, 0}, {"蒲帆", 0, 0}, {"PF", 0, 0}, {"FY", 0, 1},
        {"0001", 2, 0},  // 00 + rest anywhere from the third character on
        {"0001", 1, 1},  // only for that market
        {"2000", 2, 0}, {"SW", 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchStockEntry(*market.stocks[c.stock], c.key), c.expected) << c.key << " " << c.stock;
}

TEST_F(KeyboardListTest, SlicesAreReplacedAtOnceAndBoundedByTheTable)
{
    const auto list = MakeList();
    // Starts at index 1, which leaves out 600000, and asks for 50 where the market holds three, so
    // the search has to stop at the last stock.
    KeyboardEntryList pastEnd{{1, 50, {}, 0x1101, &market}};
    list->HandleRequest(kKeyboardListRequest, &pastEnd, nullptr);
    EXPECT_EQ(Texts(list->FindMatches("60")), (std::vector<std::string>{"    60 Ａ股涨幅", "  60XG 选股", "601988 中冠银行 ZGYH"}));
    KeyboardEntryList none;
    list->HandleRequest(kKeyboardListRequest, &none, nullptr);
    // Searches for 600 and not 60, because the command 60 and the formula 60XG would still answer
    // to 60 with the stocks gone.
    EXPECT_EQ(list->FindMatches("600").size(), 0u);
}

TEST_F(KeyboardListTest, CommandFileReplacesTheBuiltInTable)
{
    const std::string folder = (std::filesystem::temp_directory_path() / "keyboard-list-test").string() + "/";
    std::filesystem::create_directories(folder);
    // Names the style, and KeyShortCut.ini holds a section of that name. Both streams are
    // temporaries, closed at the end of their statements, so the files are complete before the
    // list reads them.
    std::ofstream(folder + "windowstyle.ini") << "[页面风格]\n当前风格=经典\n";
    std::ofstream(folder + "KeyShortCut.ini") << "[经典]\n61=涨幅;3;4;5\nab=小写;1;2;3\n99=短;1;2\n";
    const auto list = MakeList(folder);
    // Three lines give two commands; the 99 line has three fields where the others have four. Of
    // the numbers 3, 4 and 5 behind 61, the first becomes value0 and the last the market type.
    ASSERT_EQ(list->Commands().size(), 2u);
    EXPECT_EQ(list->Commands()[0]->code, "61");
    EXPECT_EQ(list->Commands()[0]->pageItem->value0, 3);
    EXPECT_EQ(list->Commands()[0]->pageItem->code.marketType, 5);
    EXPECT_TRUE(list->ParamPrefixes().empty());
    EXPECT_TRUE(list->FindMatches("AB").empty());
    std::filesystem::remove_all(folder);
}

TEST_F(KeyboardListTest, ChoosingALineHandsTheHostWhatItStandsFor)
{
    const auto list = MakeList();
    Type(*list, "61", "61");
    list->ChooseLine("61", false);
    Type(*list, "6000", "6000");
    list->ChooseLine("6000", false);
    Type(*list, "6D", "6D");
    list->ChooseLine("6D", false);
    // The same line chosen with true reports 4099 in place of 4098. The two comma texts after it
    // are chosen without a search, and both report 4114.
    list->ChooseLine("6D", true);
    list->ChooseLine(",D5", false);
    list->ChooseLine(",5", false);
    ASSERT_EQ(target.choices.size(), 6u);
    EXPECT_EQ(target.choices[0].wParam, 4096u);
    EXPECT_EQ(target.choices[0].command, 4097);
    EXPECT_EQ(target.choices[0].text, "61");
    EXPECT_EQ(target.choices[1].wParam, 4096u);
    EXPECT_EQ(target.choices[1].code, "600000");
    EXPECT_EQ(target.choices[2].wParam, 4098u);
    EXPECT_EQ(reinterpret_cast<CExpression*>(target.choices[2].lParam)->GetName(), "6DAYS");
    EXPECT_EQ(target.choices[3].wParam, 4099u);
    EXPECT_EQ(target.choices[4].wParam, 4114u);
    EXPECT_EQ(target.choices[4].text, ",D5");
    EXPECT_EQ(target.choices[5].wParam, 4114u);
}

// Enter right after the last character: the search thread cannot have listed
// the text yet (its lines reach the list only while the popup's thread pumps),
// so the choice must come from the text as typed. A text with no match keeps
// the matches of the last text that had some. The popup then hides and the
// page that opened it holds the keyboard again.
TEST_F(KeyboardListTest, EnterChoosesFromTheTextAsTypedAndHandsTheKeyboardBack)
{
    // Declared before the wizard, which is handed its address, so it is destroyed after it.
    MarketRecord shares{0x1101};
    AddStock(shares, 0x1101, "600000", "蒲帆银行", "PFYH");
    AddStock(shares, 0x1101, "600001", "蒲江能源", "PJNY");
    CWndKeyboard wizard(CWndKeyboard::kManagerFlags, "/nonexistent/");
    ASSERT_TRUE(wizard.Create(host.get(), 0, 0, 0, 0));
    KeyboardEntryList slices{{0, 2, {}, 0x1101, &shares}};
    wizard.List().HandleRequest(kKeyboardListRequest, &slices, nullptr);
    wizard.List().SetTarget(target.m_hWnd);
    // PJ begins the pinyin PJNY, while P alone also fits PFYH, so a choice from the lines of P
    // could give 600000. 600009 fits nothing and falls back to the matches of 60000, the first
    // being 600000.
    const struct {
        const char* listed;  // typed and searched first
        char last;           // typed, then Enter at once
        const char* chosen;
    } cases[] = {{"60000", '1', "600001"}, {"P", 'J', "600001"}, {"60000", '9', "600000"}};
    for (const auto& c : cases) {
        wizard.ShowKeyboard(SW_SHOW);
        for (const char* ch = c.listed; *ch; ++ch)
            wizard.OnWizardChar(UINT(uint8_t(*ch)), &wizard.List());
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return wizard.List().LastMatchedText() == c.listed; }, 3000));
        KxPumpMessagesFor(100);
        target.choices.clear();
        wizard.OnWizardChar(UINT(uint8_t(c.last)), &wizard.List());
        wizard.OnWizardChar(VK_RETURN, &wizard.InputLine());
        ASSERT_EQ(target.choices.size(), 1u) << c.listed << c.last;
        EXPECT_EQ(target.choices[0].code, c.chosen) << c.listed << c.last;
        EXPECT_FALSE(wizard.IsWindowVisible());
        EXPECT_EQ(::GetFocus(), target.m_hWnd);
    }
}

TEST_F(KeyboardListTest, HostCommandIsListedChosenAndRemoved)
{
    const auto list = MakeList();
    // The third value is 0 to add the command and 1 to remove it; both go out as request 0x501.
    const KeyboardHostCommand add{"900", "ABC", 0};
    list->HandleRequest(0x500 | 1, nullptr, &add);
    EXPECT_EQ(Texts(list->FindMatches("900")), (std::vector<std::string>{"   900 $ABC"}));
    Type(*list, "900", "900");
    list->ChooseLine("900", false);
    ASSERT_EQ(target.choices.size(), 1u);
    EXPECT_EQ(target.choices[0].wParam, 4104u);
    EXPECT_EQ(target.choices[0].command, 4104);
    // A host command reports its text, ABC, where a built-in one reports its code, such as 61.
    EXPECT_EQ(target.choices[0].text, "ABC");
    const KeyboardHostCommand remove{"900", "ABC", 1};
    list->HandleRequest(0x500 | 1, nullptr, &remove);
    EXPECT_TRUE(list->FindMatches("900").empty());
}

TEST_F(KeyboardListTest, TextWithoutMatchesKeepsTheLastMatches)
{
    const auto list = MakeList();
    Type(*list, "60", "60");
    const int shown = list->GetCount();
    // Type is no use here: it waits for the new text to become the last matched one, which must
    // not happen. A fixed 400 ms gives the search time to end without a result.
    list->SetSearchText("60Q");
    KxPumpMessagesFor(400);
    EXPECT_EQ(list->LastMatchedText(), "60");
    EXPECT_EQ(list->GetCount(), shown);
}

TEST_F(KeyboardListTest, RendersLinesInTheirKindsColours)
{
    const auto list = MakeList();
    const KeyboardHostCommand add{"6000", "ABC", 0};
    list->HandleRequest(0x500 | 1, nullptr, &add);
    // Enlarged from 200 by 200, because stocks come last and some of their text has to be inside
    // the captured area.
    list->MoveWindow(0, 0, 280, 300);
    Type(*list, "6", "6");
    const auto canvas = kxtest::CaptureWindow(list->m_hWnd);
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + "keyboard-wizard.png").c_str(),
                                  KxPictureFormat::Png));
    // Some text of every kind on the screen in its kind's colour.
    for (const KeyboardLineKind kind : {KeyboardLineKind::Command, KeyboardLineKind::Formula, KeyboardLineKind::Stock})
        EXPECT_GT(canvas->CountColor(CKeyboardListBox::LineColour(kind)), 0) << int(kind);
}

TEST_F(KeyboardListTest, DestroyingWhileSearchingStopsTheThread)
{
    // No messages are pumped between starting the search and destroying the window, so the thread
    // may still be at work. Nothing is compared: a hang or a crash is what would fail the test.
    for (const char* text : {"6", "8", ""}) {
        auto list = MakeList();
        list->SetSearchText(text);
        list->DestroyWindow();
        list.reset();
    }
    SUCCEED();
}

}  // namespace
