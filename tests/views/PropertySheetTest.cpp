// The "属性" sheet of a drawn line: what goes in, what comes back on OK and
// the defaults kept for the tool.
#include "ViewsTestSupport.h"

#include <KxPropertySheetBase.h>
#include <LinePropertyPages.h>
#include <LineToolDefaults.h>

#include <kxplat/TabCtrl.h>

#include <gtest/gtest.h>

#include <array>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

// Returns the first page of the wanted class, or null, so the tests need not know the page order.
template <class Page>
Page* FindPage(CKxPropertySheetBase& sheet)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* page = dynamic_cast<Page*>(sheet.GetPage(i)))
            return page;
    return nullptr;
}

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = new CKxBaseView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &host, 1, nullptr));
    }

    // Runs the sheet with the user's edits and end code.
    void Answer(INT_PTR code, std::function<void(CKxPropertySheetBase&)> edit)
    {
        // Runs in place of the modal sheet: notes the page count, applies the edits to the pages,
        // then returns the code as if the user had closed it. The code and the edit are copied
        // because the hook runs after Answer has returned. Locals that an edit captures by
        // reference must still be alive at that time.
        scope.hooks().runPropertySheet = [this, code, edit](CKxPropertySheetBase& sheet) {
            pages = sheet.GetPageCount();
            edit(sheet);
            return code;
        };
    }

    HostHooksScope scope;
    HostWindow host{220, 170};
    CKxBaseView* view = nullptr;
    int pages = 0;
};

TEST_F(PropertySheetTest, OkWritesTheStyleBackPacksPositiveValuesAndStoresTheToolDefaults)
{
    // The width starts at 1 and the colour comes last; both are checked on the page or after the
    // sheet closes.
    LineStyleRecord style{0, 1, 0, 0x0000FF};
    // The nine places not listed are zero, which means unused.
    std::array<double, 12> values{0.382, 0.5, 0.618};
    // Stored tool defaults outlive the fixture. The cancel test expects to find none, so it uses
    // an ID of its own, 30300.
    int32_t toolId = 30299;
    PropertySheetArg styleArg{kSheetArgLineStyle, &style, 16};
    // The last number is the record's size in bytes: 96 is twelve doubles of 8 bytes.
    PropertySheetArg valuesArg{kSheetArgLineValues, values.data(), 96};
    PropertySheetArg idArg{kSheetArgToolId, &toolId, 4};
    PropertySheetArg toolArg{kSheetArgDefaultsTool, view, 257};
    // A null pointer ends the list. The kinds may come in any order: the tool is first here and
    // last in the cancel test.
    const PropertySheetArg* args[] = {&toolArg, &styleArg, &idArg, &valuesArg, nullptr};

    std::array<double, 12> seen{};
    Answer(IDOK, [&](CKxPropertySheetBase& sheet) {
        CLineStylePage* stylePage = FindPage<CLineStylePage>(sheet);
        CLineStatPage* statPage = FindPage<CLineStatPage>(sheet);
        // A failed ASSERT only leaves this lambda, which must return void for it to compile; the
        // end code comes from Answer.
        ASSERT_TRUE(stylePage && statPage);
        EXPECT_EQ(stylePage->m_style.colour, 0x0000FFu);
        // Copied before the edits below, so it shows what the sheet was opened with.
        seen = statPage->m_values;
        stylePage->m_style.widthX = 3;
        // The user clears the middle value and fills one of the second row.
        statPage->m_values[1] = 0;
        statPage->m_values[7] = 1.5;
        // A negative value has to be dropped just like a zero.
        statPage->m_values[8] = -2;
    });
    EXPECT_EQ(view->ShowPropertySheet(nullptr, args), 0);

    EXPECT_EQ(pages, 2);
    EXPECT_EQ(seen, (std::array<double, 12>{0.382, 0.5, 0.618}));
    EXPECT_EQ(style.widthX, 3);
    // After the edits the page holds 0.382, 0, 0.618, then 1.5 at index 7 and -2 at index 8. Only
    // the positive ones are kept, moved to the front in order, and the rest of the record is
    // filled with zeros.
    EXPECT_EQ(values, (std::array<double, 12>{0.382, 0.618, 1.5}));
    const LineToolDefaults* defaults = FindLineToolDefaults(30299);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->style.widthX, 3);
    // The stored defaults hold just the three packed values, without the zeros that fill up the
    // caller's record.
    EXPECT_EQ(defaults->values, (std::vector<double>{0.382, 0.618, 1.5}));
}

TEST_F(PropertySheetTest, CancelWritesNothingAndWithoutValuesTheStylePageIsAlone)
{
    LineStyleRecord style{0, 1, 0, 0x00FF00};
    int32_t toolId = 30300;
    PropertySheetArg styleArg{kSheetArgLineStyle, &style, 16};
    PropertySheetArg idArg{kSheetArgToolId, &toolId, 4};
    PropertySheetArg toolArg{kSheetArgDefaultsTool, view, 257};
    const PropertySheetArg* args[] = {&styleArg, &idArg, &toolArg, nullptr};

    // The edit does reach the page; the cancel code is what must keep the 9 out of the caller's
    // record.
    Answer(IDCANCEL, [](CKxPropertySheetBase& sheet) { FindPage<CLineStylePage>(sheet)->m_style.widthX = 9; });
    view->ShowPropertySheet(nullptr, args);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(style.widthX, 1);
    // The ID and the tool were both passed, so only the cancel can be the reason that nothing was
    // stored.
    EXPECT_EQ(FindLineToolDefaults(30300), nullptr);

    // Kind 3 alone, without the tool of kind 32, stores no defaults either.
    const PropertySheetArg* withoutTool[] = {&styleArg, &idArg, nullptr};
    // Ends with OK this time, so the missing tool is the only thing that prevents storing.
    Answer(IDOK, [](CKxPropertySheetBase&) {});
    view->ShowPropertySheet(nullptr, withoutTool);
    EXPECT_EQ(FindLineToolDefaults(30300), nullptr);
}

TEST_F(PropertySheetTest, AShortValueRecordIsReadAndWrittenOnlyAsFarAsItsSize)
{
    // Three doubles in a record of exactly that size: the sheet must neither
    // read nor write past it (the sanitizer build watches).
    auto record = std::make_unique<double[]>(3);
    record[0] = 2;
    record[1] = 0;
    record[2] = 4;
    // 24 bytes, so the record has room for three values although the page has twelve.
    PropertySheetArg valuesArg{kSheetArgLineValues, record.get(), 3 * sizeof(double)};
    const PropertySheetArg* args[] = {&valuesArg, nullptr};
    Answer(IDOK, [](CKxPropertySheetBase& sheet) {
        CLineStatPage* page = FindPage<CLineStatPage>(sheet);
        // Index 3 is the first place the record does not cover; it must show zero, not memory
        // behind the record.
        EXPECT_EQ(page->m_values[3], 0.0);
        // Clearing the first value and adding two leaves 4, 7 and 8 as the positive ones, which
        // just fill the three places.
        page->m_values[0] = 0;
        page->m_values[5] = 7;
        page->m_values[6] = 8;
    });
    view->ShowPropertySheet(nullptr, args);
    EXPECT_EQ(record[0], 4);
    EXPECT_EQ(record[1], 7);
    EXPECT_EQ(record[2], 8);
}

}  // namespace

namespace {

TEST_F(PropertySheetTest, TheSheetOpensWithItsNamedPages)
{
    // All values are zero, yet the values page must still appear, since the record itself was
    // passed.
    std::array<double, 12> values{};
    PropertySheetArg valuesArg{kSheetArgLineValues, values.data(), 96};
    const PropertySheetArg* args[] = {&valuesArg, nullptr};
    std::vector<std::string> tabs;
    scope.hooks().runPropertySheet = [&](CKxPropertySheetBase& sheet) {
        // Modeless, so the test can look at the pages the templates make.
        EXPECT_TRUE(sheet.Create(view));
        CTabCtrl* tab = sheet.GetTabControl();
        for (int i = 0; i < tab->GetItemCount(); ++i) {
            // GetItem copies the caption into this buffer, up to cchTextMax characters, so the
            // buffer must stay valid during the call.
            char text[64] = {};
            TCITEM item;
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            tab->GetItem(i, &item);
            tabs.emplace_back(text);
        }
        EXPECT_TRUE(::IsWindow(sheet.GetActivePage()->GetSafeHwnd()));
        // Only the window is destroyed here; the sheet object belongs to the caller of the hook.
        sheet.DestroyWindow();
        return static_cast<INT_PTR>(IDCANCEL);
    };
    view->ShowPropertySheet(nullptr, args);
    // Only a values record was passed, but the style page is there too and comes first.
    EXPECT_EQ(tabs, (std::vector<std::string>{"线条风格", "直线状态"}));
}

}  // namespace
