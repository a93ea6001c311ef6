// The process-wide display settings: every colour, font and option the user
// can change, addressed by item id, with the factory defaults of the schema,
// the pens, brushes and cursors made from them, the current page style and
// the objects the chart library shares. Windows read the members directly,
// so a changed colour shows at their next paint.
#pragma once

#include "SharedRecords.h"

#include <KxDataSource.h>
#include <kxplat/GdiObjects.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDC;
class CListCtrl;
class CExpressionMap;
class CImageList;
struct FormulaEngineObject;

// One switch (kind 1: a bit of the first option word) or parameter (kind 2:
// its value is its text, found by its key).
struct OptionItem {
    enum Kind : uint8_t { kSwitch = 1, kParameter = 2 };

    std::string m_name;
    int16_t m_id = 0;  // 4000 + position in registration order
    uint8_t m_kind = kSwitch;
    int32_t m_value = 0;  // kind 1: the bit mask; kind 2: the parameter's key
    std::string m_text;
};

// The current page style of windowstyle.ini.
struct PageStyle {
    uint32_t m_id = 128;  // feature bits, see CPublicData::TestFlags
    std::string m_name;   // the style's section in windowstyle.ini
    uint8_t m_showWindowTab = 1;  // bit 0 shows the page tabs; bit 1 is kept on toggling

    // -1 toggles bit 0; any other value is stored as given. The flag is
    // written to the style's section; returns the write's result.
    int SetShowWindowTab(int n);
};

// Id ranges of the registered items.
constexpr int kFirstColorId = 2;
constexpr int kLastColorId = 140;
constexpr int kUnusedColorId = 45;
constexpr int kFirstIndicatorLineId = 97;
constexpr int kLastIndicatorLineId = 119;
constexpr int kFirstFontId = 2000;
constexpr int kLastFontId = 2027;
constexpr int kFirstOptionId = 4000;
constexpr int kCursorSlots = 17;

class CPublicData {
public:
    CPublicData();
    virtual ~CPublicData();
    CPublicData(const CPublicData&) = delete;
    CPublicData& operator=(const CPublicData&) = delete;

    // Fills the item tables once; a second call is refused (returns 0).
    int InitSettingsSchema();

    // Lookups over the settings lists; null when nothing matches.
    ColorItem* GetColorItem(int16_t id);
    FontItem* GetFontItem(int16_t id);
    OptionItem* GetOptionItem(int16_t id);
    OptionItem* FindOptionItem(int key);
    const std::vector<ColorItem*>& GetColorItems() const { return m_colorItems; }
    const std::vector<FontItem*>& GetFontItems() const { return m_fontItems; }
    // The colour of the nth line of an indicator; null with bit 0x8000 set
    // or past the list.
    ColorItem* GetPenByIndex(int n);

    // The item member of an id, listed or not (the indicator-line colours
    // once the schema made them); null for an id the object has no member for.
    ColorItem* ColorMember(int id);
    FontItem* FontMember(int id);

    int TestFlags(int mask) const { return static_cast<int>(static_cast<uint32_t>(mask) & m_style.m_id); }
    std::string GetStyleName() const { return m_style.m_name; }
    std::string GetSelfBlockName() const { return m_strSelfBlockName; }

    // Font zoom in steps of 0.1 within 0.7-1.3; 0 steps resets it to 1.0.
    int IsFontZoomAtLimit(int enlarge) const;
    int StepFontZoom(int steps);

    void SetOptionBits(int mask1, int mask2);
    void ClearOptionBits(int mask1, int mask2);

    // Page style and template names of windowstyle.ini.
    int LoadCurrentStyle();
    static std::vector<std::string>& GetStyleNames();
    int LoadStyleTemplates(std::string& colour, std::string& font, std::string& hotKey) const;
    int SaveStyleTemplates(const std::string& colour, const std::string& font, const std::string& hotKey) const;
    int GetFontAddSizeCommand(unsigned command) const;
    std::string GetHelpID(const std::string& key) const;

    // Drawing objects made from settings.
    static CFont* CreateFont(const char* face, int size, int flags);
    CBrush* SetBrushColor(COLORREF colour);
    CFont* CreateUnderlineFont(HFONT font);
    CFont* CreateUnderlineFont(const CFont* font) { return CreateUnderlineFont(font ? HFONT(*font) : HFONT{}); }
    static SIZE GetTextSize(HDC dc, const char* text, int length);
    // Draws a number with the part after its "." in the fraction font (in
    // single-line mode); returns the x where the text starts.
    int DrawTextInRect(CDC* dc, const char* text, int length, const RECT& rect, UINT format, CFont* fractionFont,
                       bool byPosition);

    // Block lists (kinds and operations in BlockLists.h). Names are appended
    // to names and rows to list, either of which may be null.
    int ListBlocks(int kind, std::vector<std::string>* names, CListCtrl* list, const char* match);
    int GetSystemBlockCount();
    std::string GetSystemBlockName(int index);
    // 1 for a user block or the own block.
    int IsBlockName(const std::string& name);
    // Appends the blocks holding the stock: those of a category of the
    // definition files, or every block file; returns out's size.
    int FindBlocksContaining(const StockCodeInfo* stock, std::vector<std::string>& out, const std::string& category);
    int EditBlockEntry(const char* key, const char* section, const char* file, int operation, const char* newName,
                       const char* secondFile);
    // stock serves operation 0, stocks operation 1.
    int SaveBlock(const char* name, int operation, const StockCodeInfo* stock, const std::vector<StockCodeInfo*>* stocks,
                  const char* category, int systemFile);
    // The known members of a block (their number), or in test mode whether
    // the block holds code.
    int LoadBlockFile(std::vector<StockCodeInfo*>* stocks, const char* name, bool test, const StockCode* code,
                      CListCtrl* list, std::vector<std::string>* names);

    // Market and formula look-ups.
    int GetSubMarketIndex(int marketType, int subType) const;
    static int SplitText(const std::string& text, const char* separators, std::vector<std::string>* out);

    // Items: colour ids 2-140 except the indicator lines 97-119 (heap items
    // in m_indicatorLineColors) and 45 (never registered); font ids 2000-2027.
    std::array<ColorItem, kLastColorId + 1> m_colors;
    std::array<FontItem, kLastFontId - kFirstFontId + 1> m_fonts;
    // Fonts registered without an id: the three tab-label fonts and two of 宋体.
    FontItem m_fontF10Tab;
    FontItem m_fontPageTab;
    FontItem m_fontQuotePageTab;
    FontItem m_fontSongBold16;
    FontItem m_fontSong14;

    // Slots 0, 7-10, 12, 13 and 16 are used; the rest stay null.
    std::array<HCURSOR, kCursorSlots> m_hCursors{};
    float m_fFontZoom = 1.0f;
    CBrush m_brush;
    ColorItem* m_pTipBkColor = nullptr;
    ColorItem* m_pTipTextColor = nullptr;
    FontItem* m_pTipFont = nullptr;

    // The shared formula maps and image list are made by the shared-object
    // set-up; the first map is the one FindExpression searches.
    std::unique_ptr<CExpressionMap> m_pFormulaMap;
    std::unique_ptr<CExpressionMap> m_pNamedValueMap;
    std::unique_ptr<CExpressionMap> m_pFunctionMap;
    FormulaEngineObject* m_pCalcInterface = nullptr;
    std::unique_ptr<CImageList> m_pImageList;
    // What "Compile Data" request 0 hands to the formula library.
    std::vector<void*> m_sharedObjects;
    CKxDataSource m_dataSource{nullptr, 0x120000};
    std::vector<std::unique_ptr<ColorItem>> m_indicatorLineColors;
    std::shared_ptr<void> m_pUserBlockInfo;  // the user-block information list, owned; null until loaded
    std::unique_ptr<std::vector<std::string>> m_systemBlockNames;  // made on first use, never refreshed
    std::string m_strSelfBlockName = "自选板块";
    std::string m_strDefaultCode;
    uint8_t m_nKLineParamLimit = 0;
    uint32_t m_dwOptions = 0;
    uint32_t m_dwOptions2 = 0;
    // The list object's alternate, marked-text and marked-background colours;
    // they are not among the colour settings users edit.
    COLORREF m_listAlternateColour = 0xFFFFFF;
    COLORREF m_listMarkedTextColour = 0xFFFFFF;
    COLORREF m_listMarkedBackColour = 0xFFFFFF;
    CFont m_linkFont;

    std::vector<ColorItem*> m_colorItems;
    std::vector<FontItem*> m_fontItems;
    std::vector<std::unique_ptr<OptionItem>> m_optionItems;
    std::unordered_map<int32_t, OptionItem*> m_optionMap;  // first item of a value
    std::vector<std::unique_ptr<ColorItem>> m_colorDefaults;
    std::vector<std::unique_ptr<FontItem>> m_fontDefaults;
    std::vector<std::unique_ptr<OptionItem>> m_optionDefaults;

    PageStyle m_style;

    // Rows of the schema tables.
    struct ColorRow;
    struct FontRow;
    struct OptionRow;

private:
    // Registration: a listed item joins its list and leaves a default copy.
    void RegisterColor(ColorItem& item, const ColorRow& row);
    void RegisterFont(FontItem& item, const FontRow& row);
    void RegisterOption(int16_t id, const OptionRow& row);
    void RegisterColors();
    void RegisterFonts();
    void RegisterOptions();
    void LoadCursors();
    void ApplyDataTipStyle();

    bool m_schemaBuilt = false;
};

// The settings object, made on the first call (the registry, fonts and
// resources it reads need the application first); never null.
CPublicData* GetPublicData();

// The option words the colour dialog restores the display options from.
struct DefaultOptionWords {
    uint32_t first = 0;
    uint32_t second = 0;
};
DefaultOptionWords& GetDefaultOptionWords();

// The registry key and value of the font zoom.
extern const char* const kFontSettingsKey;
extern const char* const kFontZoomValue;
