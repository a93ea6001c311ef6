// The settings sheet "系统设置": its pages kept with a key each (the page's
// template id) so that a command opens it on a given page, no Apply button,
// and the caption's help press of the base sheet.
#pragma once

#include <KxPropertySheetBase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPropertyPage;
class CWnd;

class CSystemSetProSheet : public CKxPropertySheetBase {
    DECLARE_DYNAMIC(CSystemSetProSheet)
public:
    // Bit 0 of a page's flag: the sheet does not own the page.
    static constexpr uint32_t kPageNotOwned = 0x1;

    CSystemSetProSheet(const char* caption, CWnd* parent, UINT firstPage = 0);
    ~CSystemSetProSheet() override;

    void AddSettingsPage(CPropertyPage* page, int32_t key, uint32_t flag);
    CPropertyPage* FindPage(int32_t key) const;
    // A value below the page count is a position; any other a key, whose
    // first page becomes the start page (none: unchanged).
    void SetStartPage(int keyOrPosition);

private:
    struct PageEntry {
        uint32_t flag;
        CPropertyPage* page;
        int32_t key;
    };
    std::vector<PageEntry> m_entries;
};

// The nine pages of the sheet in order: the page of a template id, or null
// for a page built elsewhere (the indicator combinations).
std::unique_ptr<CPropertyPage> MakeSystemSettingsPage(UINT templateId, CWnd* parent);
// Runs the sheet over the pages (not owned) from the start value; the modal result.
INT_PTR RunSystemSettingsSheet(const std::string& caption, CWnd* parent, const std::vector<CPropertyPage*>& pages,
                               int start);
