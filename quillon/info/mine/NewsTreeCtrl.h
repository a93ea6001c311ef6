// The information column trees of the information-tree bar: each item
// carries a node record that says what opening it does (request a column's
// index, show a favourites list, open a web link, run a stock selection on
// the server and turn its answer into a block file).
#pragma once

#include <InfoRecords.h>

#include <kxplat/TreeCtrl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class StockCodeInfo;

// The item data of an information tree's items; owned by the tree.
struct NewsTreeNode {
    enum Kind : uint8_t { kStockColumn = 3, kColumn = 4, kFavorites = 5, kWebLink = 6, kSelection = 7 };

    uint8_t kind = 0;
    std::string target;       // kind 6 the address, kind 7 the condition text
    std::string section;      // kinds 3 and 4 the tree file's section, kind 5 the favourites file
    std::unique_ptr<InfoIndexList> list;
    std::string storedValue;  // kinds 3 and 4: the value the tree file must hold
    std::string blockName;    // kind 7
    int32_t requestValue = 0;  // kind 7
    uint32_t requesterKey = 0;  // the node's identity in requests
};

// The node of a tree-file entry "[section] key=value": a second field "url"
// (any case) makes a web link to the first field, any other value a column
// that the file must keep holding.
std::unique_ptr<NewsTreeNode> MakeTreeFileNode(const std::string& section, const std::string& value);

// The stock-selection request (0x0506): 20 + 8 × units bytes.
std::vector<uint8_t> BuildSelectionRequest(uint8_t serial, uint32_t requesterKey, int32_t value, const std::string& text);

// Writes Block\<block name>.blk from a selection answer (text from byte
// 280): "SELF", then one "%hx.%s=%s" line per known security. The path, or
// "" when nothing could be written.
std::string BuildBlockFile(const NewsTreeNode& node, const uint8_t* answer, int32_t length);

// What opening items needs of the page frame and the tree page.
struct NewsTreeHooks {
    // The tree page (28496) for a column; its requester key, 0 without one.
    std::function<uint32_t()> openInfoTreePage;
    // The page frame's current security, or null.
    std::function<const StockCodeInfo*()> currentStock;
};
NewsTreeHooks& GetNewsTreeHooks();

class CNewsTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CNewsTreeCtrl)
public:
    static constexpr SHORT kItemHeight = 20;

    enum : UINT { kExpandAllCommand = 57609, kCollapseAllCommand = 57610 };
    enum : UINT { kMainCommandTree = 32801, kSecondCommandTree = 32802 };

    CNewsTreeCtrl();
    ~CNewsTreeCtrl() override;

    // Appearance from the display settings: the information colours and font.
    void ApplySettings();
    // A node record owned by the tree, attached to the item.
    NewsTreeNode* AttachNode(HTREEITEM item, std::unique_ptr<NewsTreeNode> node);
    NewsTreeNode* NodeOf(HTREEITEM item) const;

    void OpenItem(HTREEITEM item);
    HTREEITEM FindItemByText(const std::string& text, HTREEITEM start = HTREEITEM()) const;
    HTREEITEM InsertPath(const std::string& category, const std::string& name, int kind, const std::string& path,
                         BOOL select);
    bool ContainsItemData(const NewsTreeNode* node, HTREEITEM start = HTREEITEM()) const;
    void ExpandAll(HTREEITEM item, UINT code);
    void FreeNodes(HTREEITEM start);
    // Frees the node records of the item and of everything below it, before
    // the item is deleted.
    void FreeItemNodes(HTREEITEM item);

    // "QUOR Comm Data": an item to open by program, or an answer.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);

    uint8_t m_nTreeMode = 0;
    int32_t m_nValue = 0;
    std::string m_strTreeFile = "InfoTree.ini";

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnDestroy() override;
    afx_msg void OnExpandAll() { ExpandAll(GetSelectedItem(), TVE_EXPAND); }
    afx_msg void OnCollapseAll() { ExpandAll(GetSelectedItem(), TVE_COLLAPSE); }
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM LabelAt(CPoint point) const;
    bool IsRewriteCheckedFile() const;
    bool KeepStoredValue(HTREEITEM item, const NewsTreeNode& node);
    void RequestColumn(HTREEITEM item, const NewsTreeNode& node);
    void SendSelection(const NewsTreeNode& node);
    void OpenFavorites(HTREEITEM item, const NewsTreeNode& node, CWnd& frame);
    void OpenWebLink(const NewsTreeNode& node, CWnd& frame);
    void ToggleOrOpen(HTREEITEM item);

    std::map<uint32_t, std::unique_ptr<NewsTreeNode>> m_nodes;
};
