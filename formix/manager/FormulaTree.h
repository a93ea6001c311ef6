// The tree in which the formula library shows formulas, grouped by kind with
// user subgroups, a recycle bin and the combination conditions: the four
// trees of the formula manager, the host's pickers, the editor's popups and
// the check-box tree of import and export. Content, copying, searching and
// storage are in FormulaTree.cpp and FormulaTreeFile.cpp; what the user does
// with it (menu, keys, mouse, renaming, dragging) in FormulaTreeInteraction.cpp.
#pragma once

#include <kxplat/DragDrop.h>
#include <kxplat/TreeCtrl.h>

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CDlgFormulaMan;
class CExpValue;
class CExpression;
class CExpressionMap;
class CValue;
struct FormulaExportItem;

// The data attached to an item.
struct FormulaTreeItem {
    enum Type : uint8_t { kGroup = 1, kSubGroup = 2, kFormula = 4, kNotFormula = 0x10 };

    uint8_t type = 0;
    HTREEITEM item;
    CValue* value = nullptr;  // belongs to a formula map

    // The formula of a usable formula record, else null.
    CExpression* GetExpression() const;
    bool IsFormula() const { return type == kFormula; }
};

// What a tree asks the formula editor's view (WM_USER+105) before a formula
// item goes; the view answers 2 to keep it.
struct FormulaReleaseQuestion {
    FormulaTreeItem* record;
    HTREEITEM item;
};

class CFormulaTree;

// Takes formulas dragged from another formula tree (the source is recorded
// when the drag starts).
class FormulaTreeDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

    CFormulaTree* m_pSource = nullptr;
    CFormulaTree* m_pTarget = nullptr;
    HTREEITEM m_hInserted;
};

class CFormulaTree : public CTreeCtrl {
    DECLARE_DYNAMIC(CFormulaTree)
public:
    enum Mode : int {
        kModeNone = 0,
        kModeManager = 2,
        kModeHostPicker = 3,
        kModeFunctionPopup = 4,
        kModeFormulaPopup = 5,
        kModeCheckBox = 6,
        kModePickerTab = 7,
    };
    enum CheckState : int { kUnchecked = 1, kChecked = 2, kPartlyChecked = 3 };
    // Context menu 133 and its commands.
    enum Command : UINT {
        kMenuId = 133,
        kCmdCommonIndicator = 32771,
        kCmdNewGroup = 32776,
        kCmdExpand = 32777,
        kCmdCollapse = 32778,
        kCmdNewFormula = 32779,
        kCmdDeleteFormula = 32780,
        kCmdModifyFormula = 32781,
        kCmdDeleteGroup = 32782,
        kCmdDeleteCombination = 32783,
    };

    explicit CFormulaTree(const std::string& treeName);
    ~CFormulaTree() override;

    // Creates the window and registers the drop target; a check-box style
    // makes it a check-box tree.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    const std::string& GetTreeName() const { return m_treeName; }
    const std::string& GetFileBaseName() const { return m_fileBaseName; }
    void SetManager(CDlgFormulaMan* manager) { m_pManager = manager; }
    CDlgFormulaMan* GetManager() const { return m_pManager; }
    void SetPrivateMap(CExpressionMap* map) { m_pPrivateMap = map; }
    const std::vector<std::unique_ptr<FormulaTreeItem>>& Records() const { return m_records; }
    FormulaTreeItem* RecordOf(HTREEITEM item) const;

    // Kinds and their captions.
    static int KindOfCaption(const std::string& caption);
    static const char* CaptionOfKind(int kind);
    static int FormulaImageOfKind(int kind);

    // ---- storage (FormulaTreeFile.cpp)
    void LoadTree(CExpressionMap* formulas, const std::string& name, int kind, int image = 0);
    int SaveToDefaultFile();
    // load != 0 reads the file into this tree (or, with a router, into the
    // router's tree named by the file), 0 writes this tree; an empty name is
    // the tree's default file. 1 on success, 0 on any failure.
    int SerializeFile(int load, const std::string& fileName, CDlgFormulaMan* router, int flags);
    virtual void WriteItems(CArchive& ar, int32_t& count);
    std::string DefaultFilePath() const;
    void Clear();

    // ---- adding
    HTREEITEM AddFormula(const std::string& group, int kind, const std::string& subgroup, CValue* value,
                         HTREEITEM parent, int flags);
    HTREEITEM InsertExportItem(HTREEITEM parent, FormulaExportItem& record, int flags);
    HTREEITEM FillFromMap(const std::string& caption, int kind, int image);
    BOOL AddFormulaToCurrentGroup(const std::string& text, CValue* value);
    HTREEITEM UpdateFormulaItem(const std::string& name, int kind, HTREEITEM item, CExpressionMap* map);
    HTREEITEM AddSubGroup(const std::string& caption);
    HTREEITEM AddFunction(const std::string& group, const std::string& subgroup, CValue* function,
                          HTREEITEM parent);
    BOOL MoveFormulaToGroup(HTREEITEM item, HTREEITEM target, const std::string& caption, int flags);

    // ---- finding
    HTREEITEM FindGroup(const std::string& caption) const;
    HTREEITEM FindSubGroup(const std::string& caption, HTREEITEM group) const;
    HTREEITEM FindFormulaItem(const std::string& name, HTREEITEM item) const;
    FormulaTreeItem* FindItemByFormula(const CExpression* formula, int flags);
    void SelectByData(const CExpression* formula);
    int GetTreeKind() const { return KindOfCaption(m_treeName); }
    bool IsTreeNamed(const std::string& text) const;
    bool IsUnderKindGroup(HTREEITEM item) const;
    bool IsInRecycleBin(HTREEITEM item) const;
    std::vector<int> GetPresentKinds() const;
    int FindFirstConflict(int flags, HTREEITEM item);
    // A group or subgroup of the caption outside the recycle bin, compared
    // case-insensitively over every level.
    HTREEITEM FindGroupOutsideBin(const std::string& caption) const;

    // ---- copying
    void CopyFrom(CFormulaTree* source, int flags, CExpressionMap* map);
    HTREEITEM CopyItem(HTREEITEM parent, FormulaExportItem& record, int flags, uint32_t secondMask);
    void RemoveChildlessItems(HTREEITEM item);
    // Hands the groups and formulas to the manager's import, in tree order
    // (a check-box tree only what is checked, unless flags has 0x10).
    void EnumerateForManager(CDlgFormulaMan* manager, int flags, bool toggle);
    void ExpandAll(HTREEITEM item = HTREEITEM(), UINT code = TVE_EXPAND);

    // ---- check boxes
    int GetCheck(HTREEITEM item) const;
    void SetCheck(HTREEITEM item, int state);
    void ToggleCheck(HTREEITEM item);
    void SetCheckRecursive(HTREEITEM item, int state);
    void UpdateParentCheck(HTREEITEM item);
    bool HasCheckedChild(HTREEITEM item) const;

    // ---- interaction (FormulaTreeInteraction.cpp)
    using CTreeCtrl::DeleteItem;
    BOOL DeleteItem(HTREEITEM item, bool intoRecycleBin);
    void RemoveItemRecord(HTREEITEM item, bool askEditor);
    HTREEITEM MoveItem(HTREEITEM item, HTREEITEM target);
    int CheckPassword(HTREEITEM item);
    int DragItem(CPoint point);
    void ToggleCommonIndicator(HTREEITEM item);
    // The commands of context menu 133 shown for the item in this mode.
    std::vector<UINT> ContextCommands(HTREEITEM item) const;

protected:
    FormulaTreeItem* AttachRecord(HTREEITEM item, uint8_t type, CValue* value);
    CExpressionMap* NamingMap() const;
    void Activate(HTREEITEM item);
    void HandToHost(CExpression* formula);
    void NotifySelection(HTREEITEM item);
    void AskDelete(bool group);
    void NewGroup();
    void ModifyFormula();
    void DeleteCombination();
    void CopyChildItems(CFormulaTree* source, HTREEITEM from, HTREEITEM to, int kind, int flags,
                        CExpressionMap* map);
    void CopyChildren(HTREEITEM from, HTREEITEM to);
    void WriteSubtree(CArchive& ar, HTREEITEM item, int kind, int32_t& count);
    HTREEITEM InsertSorted(const std::string& text, int image, HTREEITEM parent);
    bool ShowsBold(const std::string& name, int kind) const;
    void EndDrag();
    int ReadFile(const std::string& path, CDlgFormulaMan* router, int flags);

    afx_msg void OnDestroy() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) override;
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) override;
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    afx_msg void OnKillFocus(CWnd* pNewWnd) override;
    afx_msg void OnCaptureChanged(CWnd* pWnd) override;
    afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    friend class FormulaTreeDropTarget;

    // The capture loop of DragItem.
    struct DragState {
        bool active = false;
        bool moved = false;
        HTREEITEM item;
        HTREEITEM target;
        CRect textRect;
        CPoint last;
        bool outside = false;
        std::unique_ptr<CImageList> image;
    };
    void TrackDrag(CPoint point);
    void CancelDrag();
    void EnumerateSubtree(CDlgFormulaMan& manager, HTREEITEM item, int kind, int flags, bool all);

    CExpressionMap* m_pPrivateMap = nullptr;
    int m_mode = kModeNone;
    FormulaTreeDropTarget m_dropTarget;
    std::vector<std::unique_ptr<FormulaTreeItem>> m_records;
    std::string m_fileBaseName;
    CDlgFormulaMan* m_pManager = nullptr;
    std::string m_treeName;
    DragState m_drag;
    // The default file could not be read: it is kept as <name>.exp.bak
    // before the next save replaces it.
    bool m_keepDamagedFile = false;
    bool m_restoringSelection = false;
};
