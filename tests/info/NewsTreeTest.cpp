// The information column tree: what opening each kind of item sends, the
// stock-selection request and the block file made from its answer.
#include <gtest/gtest.h>

#include <ExchangeRecords.h>
#include <InfoBrowserServices.h>
#include <InfoModuleMessage.h>
#include <NewsTreeCtrl.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include "InfoBrowserTestSupport.h"
#include "InfoTestSupport.h"

namespace {

// Lays out an answer with the serial in byte 2, the requester's key at offset 4 and the text from
// offset 280, closed by a zero byte.
std::vector<uint8_t> SelectionAnswer(uint8_t serial, uint32_t key, const std::string& text)
{
    std::vector<uint8_t> answer(280, 0);
    kx::WriteAt<uint16_t>(answer.data(), 0, 0x0506);
    answer[2] = serial;
    kx::WriteAt<uint32_t>(answer.data(), 4, key);
    answer.insert(answer.end(), text.begin(), text.end());
    answer.push_back(0);
    return answer;
}

// The settings written here are the two lookups a block line needs: the exchange code SH leads to
// market type 1101, and the type code A to its display name.
class SelectionBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPudongBank();
        const std::string types = GetSysPath(SysPathSetting) + "SelectStockType.ini";
        WritePrivateProfileString("交易所代码", "SH", "1101", types.c_str());
        WritePrivateProfileString("类型代号", "A", "A股", types.c_str());
        node.blockName = "条件一";
    }
    std::string Block(const std::string& text)
    {
        const std::vector<uint8_t> answer = SelectionAnswer(1, 2, text);
        const std::string path = BuildBlockFile(node, answer.data(), int32_t(answer.size()));
        return path.empty() ? "<none>" : ReadBytes(path);
    }
    NewsTreeNode node;
};

// An answer line holds type, market, code and an optional board, in that order. The code is looked
// up to get the security's name, and the type and board form the bracketed suffix.
TEST_F(SelectionBlocks, AnswerLinesBecomeBlockLines)
{
    EXPECT_EQ(Block("A,SH,600000,主板"), "SELF\r\n1101.600000=蒲帆银行 [A股-主板]\r\n");
    // Bad lines are dropped one by one, so an answer made only of them still gives a file with the
    // SELF heading. Only an answer without text gives no file. Spaces around the code are trimmed.
    const struct {
        const char* answer;
        const char* block;
    } rows[] = {
        {"A,SH,600000", "SELF\r\n1101.600000=蒲帆银行 [A股]\r\n"},
        {"Q,SH,600000,主板", "SELF\r\n1101.600000=蒲帆银行\r\n"},    // unknown type code: the name only
        {"A,SH\r\nA,SZ,600000\r\nA,SH,999999,主板", "SELF\r\n"},      // too few fields, unknown market or security
        {"A,SH, 600000 ,主板\r\n", "SELF\r\n1101.600000=蒲帆银行 [A股-主板]\r\n"},
        {"", "<none>"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Block(row.answer), row.block) << row.answer;
    EXPECT_NE(Block("A,SH,600000").find("SELF"), std::string::npos);
    EXPECT_TRUE(kx::FileExists(GetSysPath(SysPathBlock) + "条件一.blk"));

    // The block name becomes a file name, so one that would lead out of the block folder is
    // refused and nothing is written.
    node.blockName = "..\\x";
    EXPECT_EQ(Block("A,SH,600000,主板"), "<none>");
    EXPECT_FALSE(kx::FileExists(GetSysPath(SysPathBlock) + "..\\x.blk"));
}

// Only the second field decides, in either case, and later fields are ignored. A value of just
// "url" has it as the first field and therefore stays a column, which keeps its whole value and
// has no target.
TEST(TreeFileNodes, AUrlSecondFieldMakesAWebLink)
{
    const struct {
        const char* value;
        uint8_t kind;
        const char* target;
    } rows[] = {
        {"http://x/%s.htm;url", NewsTreeNode::kWebLink, "http://x/%s.htm"},
        {"http://x/a.htm;URL;more", NewsTreeNode::kWebLink, "http://x/a.htm"},
        {"idx/news.txt;c/%s", NewsTreeNode::kColumn, ""},
        {"url", NewsTreeNode::kColumn, ""},
    };
    for (const auto& row : rows) {
        const std::unique_ptr<NewsTreeNode> node = MakeTreeFileNode("公司新闻", row.value);
        EXPECT_EQ(node->kind, row.kind) << row.value;
        EXPECT_EQ(node->target, row.target) << row.value;
        if (node->kind == NewsTreeNode::kColumn) {
            EXPECT_EQ(node->section, "公司新闻");
            EXPECT_EQ(node->storedValue, row.value);
        }
    }
}

TEST(SelectionRequest, UnitsOfEightBytesAfterTheHead)
{
    const std::vector<uint8_t> request = BuildSelectionRequest(7, 0x610001, 9, "abcdef");
    ASSERT_EQ(request.size(), 36u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.data(), 0), 0x0506);
    EXPECT_EQ(request[2], 7);
    EXPECT_EQ(GetPacketMarketKey(request.data(), request.size()), GetMarketKeyOfLoginKind(0x0102));
    EXPECT_EQ(kx::ReadAt<uint32_t>(request.data(), 4), 0x610001u);
    // The body is two 4-byte numbers plus the text and its terminator, rounded up to units of
    // eight: 8 + 6 + 1 = 15 bytes, so 2 units and 20 + 16 = 36 bytes in all.
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.data(), 16), 2);
    EXPECT_EQ(kx::ReadAt<int32_t>(request.data(), 20), 9);
    EXPECT_EQ(kx::ReadAt<int32_t>(request.data(), 24), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data()) + 28, 6), "abcdef");
    // Seven characters fill two units exactly, 8 + 7 + 1 = 16. One more makes 17 and needs a third
    // unit, so the terminator is always counted.
    EXPECT_EQ(BuildSelectionRequest(1, 1, 0, std::string(7, 'x')).size(), 20u + 16u);
    EXPECT_EQ(BuildSelectionRequest(1, 1, 0, std::string(8, 'x')).size(), 20u + 24u);
}

// A page frame that keeps the drag records and module messages it gets.
class TreeFrame : public CWnd {
public:
    std::vector<std::pair<WPARAM, std::string>> drags;
    std::vector<int32_t> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgCompileDragData) {
            // The text is copied during the call because the message carries only a pointer to the
            // sender's record.
            drags.emplace_back(wParam, reinterpret_cast<const DragDataRecord*>(lParam)->text);
            return 1;
        }
        if (message == InfoModuleOperateMessage()) {
            notices.push_back(reinterpret_cast<const InfoModuleRecord*>(lParam)->targetId);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Runs a real tree inside a real frame window, with everything that would leave it caught:
// requests in `sent`, removals in `removed` and message boxes in `boxes`.
class NewsTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPudongBank();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 300, 400), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &frame, 1));
        InfoBrowserHooks& hooks = GetInfoBrowserHooks();
        // Cleared before the needed hooks are set, so none left by another test can fire.
        hooks = {};
        hooks.activePageFrame = [this] { return &frame; };
        hooks.sendServerRequest = [this](const void* packet, int length, int flags, int) {
            EXPECT_EQ(flags, 1);
            // The packet is copied, since the hook gets just a pointer and a length and the tests
            // look at the bytes after the call has returned.
            sent.emplace_back(static_cast<const uint8_t*>(packet), static_cast<const uint8_t*>(packet) + length);
            return 1;
        };
        hooks.removeTreeItem = [this](const std::string& name) { removed.push_back(name); };
        GetNewsTreeHooks() = {};
        // Reads the member at each call, so a test can start without a current security and set
        // one halfway through.
        GetNewsTreeHooks().currentStock = [this]() -> const StockCodeInfo* { return stock; };
        m_dialogs = std::make_unique<KxCommonDialogHookScope>([this](KxCommonDialogRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they are dropped before the window goes and before
        // the fixture itself is destroyed.
        GetInfoBrowserHooks() = {};
        GetNewsTreeHooks() = {};
        frame.DestroyWindow();
    }
    // Every item gets the same stored value, whatever its section. The column test relies on this
    // when it checks which value is written back to the tree file.
    HTREEITEM Item(const char* text, int kind, const std::string& section, const std::string& target = {})
    {
        HTREEITEM item = tree.InsertItem(text);
        auto node = std::make_unique<NewsTreeNode>();
        node->kind = uint8_t(kind);
        node->section = section;
        node->target = target;
        node->storedValue = "idx/%s.txt;c/%s";
        // Ownership of the node passes to the tree here; the item handle is what the tests keep.
        tree.AttachNode(item, std::move(node));
        return item;
    }
    static std::string KeyText(const std::vector<uint8_t>& request) { return reinterpret_cast<const char*>(request.data()) + 36; }

    TreeFrame frame;
    CNewsTreeCtrl tree;
    const StockCodeInfo* stock = nullptr;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::string> removed;
    std::vector<std::string> boxes;
    // Declared last and so destroyed first, while `boxes`, which its callback writes to, still
    // exists.
    std::unique_ptr<KxCommonDialogHookScope> m_dialogs;
};

// Only "%s" is replaced, by the six-digit code. Other percent signs, as in "%abc" or "%d", pass
// through unchanged, so the target must not be handed to a printf-style formatter.
TEST_F(NewsTree, WebLinksTakeTheCodeAsText)
{
    const StockCode code = PudongBankCode();
    stock = GetStock(&code, false);
    ASSERT_NE(stock, nullptr);
    const struct {
        const char* target;
        const char* opened;
    } rows[] = {
        {"http://x/%s.htm", "http://x/600000.htm"},
        {"%abc", "%abc"},
        {"http://x/a.htm?p=%d", "http://x/a.htm?p=%d"},
    };
    for (const auto& row : rows) {
        frame.drags.clear();
        tree.OpenItem(Item("链接", NewsTreeNode::kWebLink, "", row.target));
        ASSERT_EQ(frame.drags.size(), 1u) << row.target;
        EXPECT_EQ(frame.drags[0].first, 4105u);
        EXPECT_EQ(frame.drags[0].second, row.opened);
    }
}

TEST_F(NewsTree, ColumnsAskForTheirIndexWithTheirPathText)
{
    const std::string setting = GetSysPath(SysPathSetting);
    WritePrivateProfileString("公司新闻", "最新资讯", "idx/news.txt;c/%s", (setting + "InfoTree.ini").c_str());
    uint32_t pageKey = 77;
    GetNewsTreeHooks().openInfoTreePage = [&] { return pageKey; };
    tree.OpenItem(Item("最新资讯", NewsTreeNode::kColumn, "公司新闻"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(sent[0].data(), 0), 0x0502);
    // The answer is meant for the page the hook opened, so the request carries that page's key.
    EXPECT_EQ(kx::ReadAt<uint32_t>(sent[0].data(), 4), pageKey);
    EXPECT_EQ(KeyText(sent[0]), "%s特色资讯路径;公司新闻;最新资讯;InfoTree.ini");
    EXPECT_EQ(sent[0][3], 4);

    // The restricted tree: a column of the current security, its value kept.
    tree.m_strTreeFile = "secrettree.ini";
    const std::string secret = setting + "secrettree.ini";
    WritePrivateProfileString("F10", "公司概况", "changed outside", secret.c_str());
    HTREEITEM item = Item("公司概况", NewsTreeNode::kStockColumn, "F10");
    tree.OpenItem(item);
    // A column of this kind needs a current security. Without one the request is held back, but
    // the tree file is still repaired, as the next check shows.
    EXPECT_EQ(sent.size(), 1u);  // no security, no request
    char value[64] = {};
    GetPrivateProfileString("F10", "公司概况", "", value, sizeof value, secret.c_str());
    // Opening the item wrote the value kept in its node over "changed outside", so the node and
    // not the file decides the path.
    EXPECT_STREQ(value, "idx/%s.txt;c/%s");
    const StockCode code = PudongBankCode();
    stock = GetStock(&code, false);
    tree.OpenItem(item);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(sent[1].data(), 0), 0x0501);
    // This tree goes to another server than the first one: market key 3 gives 3 << 2 = 12, where
    // the column above had 1 << 2 = 4.
    EXPECT_EQ(sent[1][3], 12);
    EXPECT_EQ(KeyText(sent[1]), "%s特色资讯路径;F10;公司概况;secrettree.ini");

    // A tree file that cannot take the value back stops the request.
    kx::DeleteFilePath(secret);
    // A folder under the file's name makes the write fail, so the stored value cannot be put back.
    ASSERT_TRUE(kx::CreateFolder(secret));
    tree.OpenItem(item);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(boxes, (std::vector<std::string>{"友情警告：该项数据文件被程序外部修改，遭到破坏，请断开重连！"}));
    // The folder must go again, or later writes to a tree file of this name would fail too.
    kx::RemoveFolderTree(secret);
}

// A favourites file that does not exist counts as an empty list. The user is told first, then the
// item is removed by name, and the frame gets its notices in the order listed.
TEST_F(NewsTree, AnEmptyFavouritesListIsRemovedWithThreeNotices)
{
    tree.OpenItem(Item("我的列表", NewsTreeNode::kFavorites, GetSysPath(SysPathSetting) + "missing.fav"));
    EXPECT_EQ(boxes, (std::vector<std::string>{"没有数据,名称将被自动删除!"}));
    EXPECT_EQ(removed, (std::vector<std::string>{"我的列表"}));
    EXPECT_EQ(frame.notices, (std::vector<int32_t>{30966, 30967, 30968}));
}

TEST_F(NewsTree, ASelectionAnswerOpensItsBlock)
{
    const std::string types = GetSysPath(SysPathSetting) + "SelectStockType.ini";
    WritePrivateProfileString("交易所代码", "SH", "1101", types.c_str());
    HTREEITEM item = tree.InsertItem("条件");
    auto made = std::make_unique<NewsTreeNode>();
    made->kind = NewsTreeNode::kSelection;
    made->blockName = "选股结果";
    NewsTreeNode* node = tree.AttachNode(item, std::move(made));
    // The answer must carry both the current request serial and this node's key to be accepted.
    // The serial is cut to eight bits because the packet has one byte for it.
    const std::vector<uint8_t> answer =
        SelectionAnswer(uint8_t(GetRequestSerial()), node->requesterKey, "A,SH,600000\r\n");
    CommNotify notify = CompleteNotify(answer);
    EXPECT_EQ(tree.SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify)), 1);
    ASSERT_EQ(frame.drags.size(), 1u);
    EXPECT_EQ(frame.drags[0].first, 4101u);
    EXPECT_EQ(frame.drags[0].second, GetSysPath(SysPathBlock) + "选股结果.blk");

    // A serial one ahead stands for an answer to some other request. The message returns 0 and no
    // block is opened for it.
    const std::vector<uint8_t> stale = SelectionAnswer(uint8_t(GetRequestSerial() + 1), node->requesterKey, "A,SH,600000");
    CommNotify staleNotify = CompleteNotify(stale);
    EXPECT_EQ(tree.SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&staleNotify)), 0);
    // The serial is right this time, but no node has this key, so the answer is left unhandled as
    // well.
    const std::vector<uint8_t> foreign = SelectionAnswer(uint8_t(GetRequestSerial()), 12345, "A,SH,600000");
    CommNotify foreignNotify = CompleteNotify(foreign);
    EXPECT_EQ(tree.SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&foreignNotify)), 0);
}

// The text search ignores case and goes down into child items. Inserting needs an existing parent
// and refuses a name already under it, even when the file differs, so the caller must be ready for
// a null handle.
TEST_F(NewsTree, FindingInsertingAndFreeing)
{
    HTREEITEM mine = tree.InsertItem("我的资讯");
    tree.InsertItem("Child", mine);
    EXPECT_EQ(tree.FindItemByText("child"), tree.GetChildItem(mine));
    EXPECT_FALSE(tree.FindItemByText("none"));
    EXPECT_FALSE(tree.InsertPath("没有", "x", NewsTreeNode::kFavorites, "a.fav", TRUE));
    HTREEITEM added = tree.InsertPath("我的资讯", "收藏一", NewsTreeNode::kFavorites, "a.fav", TRUE);
    ASSERT_TRUE(added);
    EXPECT_EQ(tree.GetSelectedItem(), added);
    EXPECT_FALSE(tree.InsertPath("我的资讯", "收藏一", NewsTreeNode::kFavorites, "b.fav", FALSE));
    const NewsTreeNode* node = tree.NodeOf(added);
    ASSERT_NE(node, nullptr);
    // For favourites the section field holds the list's file, the same field OpenItem reads it
    // from.
    EXPECT_EQ(node->section, "a.fav");
    EXPECT_TRUE(tree.ContainsItemData(node));
    // Frees the nodes but not the items: the handle can still be asked and now gives null. Node
    // pointers taken earlier are dangling from here on and must not be read through.
    tree.FreeNodes(tree.GetRootItem());
    EXPECT_EQ(tree.NodeOf(added), nullptr);
    EXPECT_FALSE(tree.ContainsItemData(node));
}

}  // namespace
