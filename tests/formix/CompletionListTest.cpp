/*
 * Checks the help the formula view gives while text is written: the completion list and the tip
 * over a function name. The list is filled from the word before the caret, either with functions
 * containing it or, after a dot, with the outputs of the named formula. Choosing a row writes it
 * back into the view and hides the list. Some tests call the list directly, while others send
 * commands, Qt key events and mouse moves to the view. The last one checks that the view takes no
 * dragged text.
 */
#include "FormixTestSupport.h"

#include <CompletionList.h>
#include <ScriptEditViewFormula.h>

#include <BuiltinTable.h>
#include <FunExpresion.h>
#include <GuiTestSupport.h>
#include <KxDataTip.h>
#include <kxplat/Text.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QTextEdit>
#include <WidgetBackend.h>

#include <algorithm>

namespace {

class CompletionListTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        CExpressionMap* functions = host->functions.get();
        RegisterBuiltinFunctions(&functions);
        // MACD has two outputs for the dot completion. XG is of kind 2, so its output must not be
        // offered.
        CExpValue* macd = host->AddFormula("MACD", 1);
        macd->GetExp()->SetSource("DIF:CLOSE-OPEN;DEA:MA(DIF,9);");
        host->AddFormula("XG", 2)->GetExp()->SetSource("A:CLOSE;");
        TakeSharedObjects();
        ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), host.get(), 1026));
        view.SetMaps(host->formulas.get(), host->namedValues.get(), host->functions.get());
    }
    void TearDown() override
    {
        view.DestroyWindow();
        FormixCoreTest::TearDown();
    }
    std::vector<std::string> Rows()
    {
        CCompletionList& list = *view.GetCompletionList();
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(list.GetItemText(i, 0));
        return rows;
    }
    std::string Text() const
    {
        std::string text;
        view.GetWindowText(text);
        return text;
    }

    CScriptEditViewFormula view;
};

TEST_F(CompletionListTest, RowsFollowTheWord)
{
    CCompletionList& list = *view.GetCompletionList();
    // The numbers are the start and end of the word in the text. The flag is true for a word being
    // typed and false for a list asked for by the user, which matters when the word is empty.
    EXPECT_GT(list.Fill("ma", true, 0, 2), 2);
    auto rows = Rows();
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const std::string& r) { return r.find("MA") != std::string::npos; }));
    EXPECT_NE(std::find(rows.begin(), rows.end(), "EMA"), rows.end()) << "contained anywhere, not only at the start";

    EXPECT_EQ(list.Fill("macd.", true, 0, 5), 2);
    // Rows are sorted, so DEA comes first although the source defines DIF first.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"DEA-绘图", "DIF-绘图"}));
    EXPECT_EQ(list.Fill("XG.", true, 0, 3), 0) << "a formula of another kind";
    EXPECT_EQ(list.Fill("NONE.", true, 0, 5), 0);
    EXPECT_EQ(list.Fill("", true, 0, 0), 0);
    EXPECT_EQ(list.Fill("", false, 0, 0), host->functions->GetCount()) << "Ctrl+Space on nothing lists all";
}

TEST_F(CompletionListTest, ChoosingReplacesTheTypedWordOrInsertsAtTheCaret)
{
    view.SetWindowText("X:=ema");
    // The caret stands after the sixth character, so the word ema covers 3 to 6 and only that part
    // is replaced.
    view.SetSel(6, 6);
    view.SendMessage(WM_COMMAND, 32774, 0);
    CCompletionList& list = *view.GetCompletionList();
    ASSERT_GT(list.GetItemCount(), 0);
    EXPECT_TRUE(list.IsWindowVisible());
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    const std::string chosen = list.GetItemText(0, 0);
    list.OnChoose();
    EXPECT_EQ(Text(), "X:=" + chosen);
    long start = 0, end = 0;
    view.GetSel(start, end);
    EXPECT_EQ(start, long(3 + chosen.size()));
    EXPECT_FALSE(list.IsWindowVisible());

    view.SetWindowText("MACD.");
    view.SetSel(5, 5);
    view.SendMessage(WM_COMMAND, 32774, 0);
    list.OnChoose();  // no row marked: the first
    // Nothing follows the dot, so the name is inserted at the caret. Only DEA is written, without
    // the "-绘图" shown in its row.
    EXPECT_EQ(Text(), "MACD.DEA");
}

// Keys typed into the view's own text widget, as a user types them.
void Type(CWnd& view, Qt::Key key, const char* text)
{
    view.SetFocus();
    QWidget* window = KxWidgetOf(view.m_hWnd);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(window, nullptr);
    // sendEvent delivers to exactly the widget it is given, so the keys must go to the inner text
    // widget and not to the window around it.
    auto* widget = window->findChild<QTextEdit*>();
    ASSERT_NE(widget, nullptr);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, QString::fromUtf8(text));
        QCoreApplication::sendEvent(widget, &event);
    }
}

TEST_F(CompletionListTest, TypingOffersTheFunctionsContainingTheWordBeforeTheCaret)
{
    CCompletionList& list = *view.GetCompletionList();
    view.SetWindowText("X:=");
    view.SetSel(3, 3);
    Type(view, Qt::Key_E, "e");
    Type(view, Qt::Key_M, "m");
    EXPECT_EQ(Text(), "X:=em");
    ASSERT_TRUE(list.IsWindowVisible());
    const auto rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "EMA"), rows.end());
    EXPECT_EQ(::GetFocus(), view.m_hWnd) << "typing goes on in the view";

    // Leaves "X:=e", so there is still a word to list functions for.
    Type(view, Qt::Key_Backspace, "");
    EXPECT_TRUE(list.IsWindowVisible()) << "deleting updates a shown list";
    Type(view, Qt::Key_Space, " ");
    EXPECT_FALSE(list.IsWindowVisible()) << "no word before the caret";
    Type(view, Qt::Key_Return, "\r");
    Type(view, Qt::Key_Backspace, "");
    EXPECT_FALSE(list.IsWindowVisible()) << "Enter and Backspace open nothing";
}

TEST_F(CompletionListTest, TheMouseOverAFunctionShowsItsHelpAsATip)
{
    // Answers for a single section and key, so MA has help and CLOSE has none.
    SetFunctionHelpReader([](const std::string& section, const std::string& key) {
        return section == "MA" && key == "MA0" ? std::string("简单移动平均") : std::string();
    });
    view.SetWindowText("X:=MA(CLOSE,5);");
    // A little inside the character's corner, so the point falls on that character and not on its
    // border.
    const auto over = [&](int position) { return view.PosFromChar(UINT(position)) + CPoint(1, 2); };

    kxtest::MouseMove(view.m_hWnd, over(4));
    ASSERT_TRUE(view.GetTip());
    EXPECT_EQ(view.GetTip()->GetTitle(), "MA");
    EXPECT_EQ(view.GetTip()->GetText(), "简单移动平均");

    std::string word;
    int32_t start = 0, end = 0;
    EXPECT_EQ(view.GetTipText(over(8), 0, word, start, end), "") << "CLOSE has no help here";
    EXPECT_EQ(word, "CLOSE");
    // Mode 2 returns the word itself where mode 0 returns its help text.
    EXPECT_EQ(view.GetTipText(over(8), 2, word, start, end), "CLOSE");
    // The span is counted from the character under the mouse: 8 plus the five letters of CLOSE
    // gives 13.
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(8, 13));
    // Character 14 is the last one, so 60 pixels further right there is no text and the word comes
    // back empty.
    EXPECT_EQ(view.GetTipText(over(14) + CPoint(60, 0), 0, word, start, end), "") << "right of the text";
    EXPECT_EQ(word, "");
    // Put back so that the reader does not answer in later tests.
    SetFunctionHelpReader(nullptr);
}

TEST_F(CompletionListTest, TextDraggedOverTheViewIsRefused)
{
    view.SetWindowText("X:=1;");
    // Qt hands a drag to the nearest widget under the point that takes drops.
    QWidget* window = KxWidgetOf(view.m_hWnd);
    ASSERT_NE(window, nullptr);
    // childAt gives the innermost widget, which need not take drops itself, so the loop climbs to
    // the first parent that does.
    QWidget* target = window->childAt(QPoint(5, 5));
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    ASSERT_NE(target, nullptr);
    QMimeData data;
    data.setText("MA(CLOSE,5)");
    // A drag event carries coordinates of the widget receiving it, not of the window.
    const QPoint at = target->mapFrom(window, QPoint(5, 5));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(Text(), "X:=1;");
}

}  // namespace
