// Page files: the view records of cut pages (unsplit, split, linked), the
// view a record names, and the saved page chosen for a page command.
#include "ViewsTestSupport.h"

#include <KxChildFrame.h>
#include <KxSplitViewBase.h>
#include <PageInfo.h>
#include <PublicData.h>
#include <QuorCoolTab.h>
#include <SharedRecords.h>
#include <ViewCutPage.h>

#include <kxplat/Archive.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/File.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;
using kxviewstest::OpenPage;

namespace {

std::vector<BYTE> Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads the bytes and answers the 32-bit marker that follows what load read.
int32_t LoadThenMarker(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    int32_t marker = 0;
    ar >> marker;
    return marker;
}

// A cut page whose split mode is set without a split window.
class ModeOnlyView : public CViewCutPage {
public:
    void ForceSplitMode(int mode) { m_splitMode = mode; }
};

template <class View>
View* MakeView(CWnd& host, int tabId = -1)
{
    auto* view = new View;
    EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1, nullptr));
    view->SetTabId(tabId);
    return view;
}

class PageStyleScope {
public:
    explicit PageStyleScope(uint32_t id) : m_saved(GetPublicData()->m_style.m_id) { GetPublicData()->m_style.m_id = id; }
    ~PageStyleScope() { GetPublicData()->m_style.m_id = m_saved; }

private:
    uint32_t m_saved;
};

TEST(PageFileName, TheStyleChoosesTheSchemeAndTheMarketTheName)
{
    constexpr uint16_t kNone = 0xFFFF;  // no security
    struct Row {
        uint32_t style;
        uint16_t marketType;
        int command;
        const char* name;  // null: none
    };
    const Row rows[] = {
        // Bit 4 wins over bits 2 and 1.
        {0x16, 0x1101, 26201, "报价图"},
        {0x10, 0x4101, 30223, "期货大利市"},
        {0x10, kNone, 30223, "股票大利市"},
        // Kind nibble 3 is tested before the exchange bits 0x300.
        {0x10, 0x2303, 30223, "股证大利市"},
        {0x10, 0x2301, 30223, "港股指数"},
        {0x06, 0x1101, 30222, "股票技术页"},
        {0x04, kNone, 30222, "期货技术页"},
        {0x04, 0x8101, 30223, "外汇分时页"},
        // Bit 1 alone: no names at all.
        {0x02, 0x1101, 26201, nullptr},
        {0x02, 0x1101, 30222, nullptr},
        {0x80, 0x4401, 30222, "黄金期货分时"},
        {0x80, 0x4501, 30222, "股指期货技术"},
        {0x80, 0x4501, 30223, "股指期货分时"},
        {0x80, 0x2303, 30223, "股证实时"},
        {0x80, 0x5101, 30223, "期货分时"},
        {0x80, kNone, 30222, "期货技术"},
        {0x80, 0x1101, 30224, "资料"},
        {0x80, 0x1101, 30225, nullptr},
        // A Shanghai or Shenzhen index has none in any scheme.
        {0x80, 0x1100, 30222, nullptr},
        {0x10, 0x120E, 26201, nullptr},
    };
    for (const Row& row : rows) {
        PageStyleScope style(row.style);
        const StockCode code{row.marketType, {'6', '0', '0', '0', '0', '0'}};
        std::string name = "unchanged";
        const BOOL found = CViewCutPage::GetPageFileName(row.marketType == kNone ? nullptr : &code, row.command, name);
        SCOPED_TRACE(testing::Message() << std::hex << row.style << " " << row.marketType << std::dec << " "
                                        << row.command);
        EXPECT_EQ(found, row.name != nullptr);
        EXPECT_EQ(name, row.name ? row.name : "unchanged");
    }
}

TEST(PageFileRecord, AnUnsplitViewRoundTripsItsTabIdAndKeepsTheFileInStep)
{
    HostHooksScope scope;
    HostWindow host(400, 300);
    auto* source = MakeView<CViewCutPage>(host, 7);
    PageItem item{};
    item.value0 = 105;
    source->SetPageItem(&item);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) {
        source->Serialize(ar);
        ar << int32_t(0x5A5A);
    });
    const std::vector<BYTE> base = Store([&](CArchive& ar) { source->CKxBaseView::Serialize(ar); });
    // Split mode 0, then the class name in the framework's string form.
    ASSERT_GT(bytes.size(), base.size() + 5);
    EXPECT_EQ(0, std::memcmp(bytes.data() + base.size(), "\0\0\0\0\x0C" "CViewCutPage", 17));

    auto* target = MakeView<CViewCutPage>(host);
    EXPECT_EQ(LoadThenMarker(bytes, [&](CArchive& ar) { target->Serialize(ar); }), 0x5A5A);
    EXPECT_EQ(target->GetTabId(), 7);
    EXPECT_EQ(target->GetPageItem()->value0, 105);
    EXPECT_EQ(target->GetSplitMode(), kSplitNone);
}

TEST(PageFileRecord, AVersion3RecordHasNoTablePresenceByte)
{
    HostWindow host(400, 300);
    CViewCutPage* view = MakeView<CViewCutPage>(host);
    // Objects record without a main object, the tab id, the unit, a marker.
    const std::vector<BYTE> bytes = Store([](CArchive& ar) { ar << uint8_t(0) << int32_t(9) << int32_t(0x3333); });
    SetPageFileVersion(3);
    EXPECT_EQ(LoadThenMarker(bytes, [&](CArchive& ar) { view->SerializeObjects(ar); }), 0x3333);
    SetPageFileVersion(kStoringPageFileVersion);
    EXPECT_EQ(view->GetTabId(), 9);

    // From version 4 the presence byte follows the tab id.
    const std::vector<BYTE> current =
        Store([](CArchive& ar) { ar << uint8_t(0) << int32_t(4) << uint8_t(0) << int32_t(0x4444); });
    EXPECT_EQ(LoadThenMarker(current, [&](CArchive& ar) { view->SerializeObjects(ar); }), 0x4444);
    EXPECT_EQ(view->GetTabId(), 4);
}

TEST(PageFileRecord, ASplitViewWithoutItsWindowStoresNoPanesAndLoadsTwoEmptyOnes)
{
    HostHooksScope scope;
    HostWindow host(400, 300);
    auto* source = MakeView<ModeOnlyView>(host);
    source->ForceSplitMode(kSplitRows);
    source->SplitSizes() = {1, 2, 3, 4};
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) {
        source->Serialize(ar);
        ar << int32_t(0x6161);
    });
    // Sizes, unit, then both presence bytes 0 right before the marker.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[bytes.size() - 6], 0);
    EXPECT_EQ(bytes[bytes.size() - 5], 0);

    auto* target = MakeView<CViewCutPage>(host);
    EXPECT_EQ(LoadThenMarker(bytes, [&](CArchive& ar) { target->Serialize(ar); }), 0x6161);
    EXPECT_EQ(target->GetSplitMode(), kSplitRows);
    ASSERT_NE(target->GetPane1(), nullptr);
    ASSERT_NE(target->GetPane2(), nullptr);
    EXPECT_TRUE(target->GetPane1()->IsEmptyPage());
    EXPECT_TRUE(target->GetPane2()->IsEmptyPage());
}

TEST(PageFileRecord, ALiveSplitRoundTripsItsPanesAndAPaneStoresAnEmptyClassName)
{
    HostHooksScope scope;
    HostWindow host(400, 300);
    auto* source = MakeView<CViewCutPage>(host);
    ASSERT_TRUE(source->SplitView(kSplitColumns));
    source->GetPane2()->SetTabId(12);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) {
        source->Serialize(ar);
        ar << int32_t(0x7070);
    });

    // A pane on its own: split mode 0 and an empty name after its base record.
    CKxSplitViewBase pane;
    const std::vector<BYTE> paneBytes = Store([&](CArchive& ar) { pane.Serialize(ar); });
    const std::vector<BYTE> paneBase = Store([&](CArchive& ar) { pane.CKxBaseView::Serialize(ar); });
    ASSERT_GT(paneBytes.size(), paneBase.size() + 4);
    EXPECT_EQ(paneBytes[paneBase.size() + 4], 0);

    auto* target = MakeView<CViewCutPage>(host);
    EXPECT_EQ(LoadThenMarker(bytes, [&](CArchive& ar) { target->Serialize(ar); }), 0x7070);
    EXPECT_EQ(target->GetSplitMode(), kSplitColumns);
    ASSERT_NE(target->GetPane2(), nullptr);
    EXPECT_EQ(target->GetPane2()->GetTabId(), 12);
    // The panes were made by the split, not by their (empty) class names.
    EXPECT_EQ(dynamic_cast<CKxSplitViewBase*>(target->GetPane1())->GetCurrentTabView(), nullptr);
}

TEST(PageFileRecord, ALinkedViewRecordMakesItsTabViewAndAnUnknownNameStaysInStep)
{
    HostHooksScope scope;
    HostWindow host(400, 300);
    auto* source = MakeView<CKxSplitViewBase>(host, 5);
    const std::vector<BYTE> known = Store([&](CArchive& ar) {
        source->SerializeLinkedView(ar);
        ar << int32_t(0x0101);
    });
    auto* manager = MakeView<CKxTabManagerView>(host);
    EXPECT_EQ(LoadThenMarker(known, [&](CArchive& ar) { manager->SerializeLinkedView(ar); }), 0x0101);
    auto* tab = dynamic_cast<CViewCutPage*>(manager->GetCurrentTabView());
    ASSERT_NE(dynamic_cast<CKxSplitViewBase*>(tab), nullptr);
    EXPECT_EQ(tab->GetTabId(), 5);
    EXPECT_TRUE(tab->TestViewFlags(2));

    // The plain cut page is no class a page file makes: nothing is made and
    // the record is still read to its end.
    auto* plain = MakeView<CViewCutPage>(host, 6);
    const std::vector<BYTE> unknown = Store([&](CArchive& ar) {
        plain->SerializeLinkedView(ar);
        ar << int32_t(0x0202);
    });
    auto* other = MakeView<CKxTabManagerView>(host);
    EXPECT_EQ(LoadThenMarker(unknown, [&](CArchive& ar) { other->SerializeLinkedView(ar); }), 0x0202);
    EXPECT_EQ(other->GetCurrentTabView(), nullptr);
    EXPECT_EQ(other->GetTabId(), -1);

    // A tab strip without a tab host reads its tabs' records the same way.
    const auto& strip = GetCoolTabArchiveHooks().serializeLinkedView;
    ASSERT_TRUE(strip);
    EXPECT_EQ(LoadThenMarker(known, [&](CArchive& ar) { strip(nullptr, nullptr, ar); }), 0x0101);
}

TEST(PageFile, AStylesPageNameOpensOnlyARegisteredPageAndAMissingOneSaysNothing)
{
    HostHooksScope scope;
    PageStyleScope style(0x80);
    OpenPage page(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(page.view, nullptr);
    std::vector<std::string> frameBoxes;
    KxCommonDialogHookScope answer([&](KxCommonDialogRequest& request) {
        frameBoxes.push_back(request.text);
        return IDOK;
    });
    StockCodeInfo stock;
    stock.code = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
    std::strcpy(stock.name, "蒲帆银行");
    // No page file of the style's name is registered, as on a fresh
    // installation: the security shows on the program's own page, silently.
    page.view->LoadPageFile(&stock);
    EXPECT_TRUE(scope.messages.empty()) << scope.messages.front();
    EXPECT_TRUE(frameBoxes.empty());

    // A registered page of the name is opened by its name.
    PageInfo registered;
    registered.name = "股票技术";
    ASSERT_EQ(GetPageSettingFile().SavePage(&registered, 1), 1);
    page.view->LoadPageFile(&stock);
    CKxChildFrame* front = ActiveKxFrame(nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetPageInfo().name, "股票技术");
    EXPECT_TRUE(scope.messages.empty()) << scope.messages.front();
    GetPageSettingFile().DeletePage(&registered);

    // The placeholder "000001" without a name is no security.
    scope.messages.clear();
    StockCodeInfo placeholder;
    placeholder.code = StockCode{0x1101, {'0', '0', '0', '0', '0', '1'}};
    page.view->LoadPageFile(&placeholder);
    EXPECT_TRUE(scope.messages.empty());
}

}  // namespace
