/*
 * Answers a right click on a report list's header with a pop-up owned by the dialog two windows
 * up. OnRButtonDown turns the point into a column, builds the menu for the header's mode, reports
 * the column and then tracks the menu, so nothing is reported when no menu comes about. The
 * linkage menu is built afresh from the host's field groups at each call, and LinkageFieldName
 * reads the same group to turn an id back into its text.
 */
#include "ReportHeaderCtrl.h"

#include <FieldGroups.h>
#include <RegisteredMessages.h>
#include <kxplat/Menu.h>

#include <array>

#include "FormixResources.h"
#include "FormixState.h"

namespace report_header {

constexpr char kLinkageGroup[] = "联动分析";
// Columns 0 and 1 of a column-menu list are fixed.
constexpr int kFirstEditableColumn = 2;

struct MarketFields {
    uint16_t first, last;
    const char* title;
};
constexpr std::array<MarketFields, 4> kMarketFields{{
    {11223, 11236, "A股"},
    {11237, 11250, "B股"},
    {11251, 11264, "H股"},
    {11265, 11270, "其他"},
}};

const ReportFieldNames* LinkageFields()
{
    // The cast is unchecked: whatever the host stores here must be a ReportFieldGroupMap.
    const auto* groups = static_cast<const ReportFieldGroupMap*>(Formix().host.fieldGroups);
    if (!groups)
        return nullptr;
    const auto found = groups->find(kLinkageGroup);
    // Points into the host's own map, so use it at once and do not keep it.
    return found == groups->end() ? nullptr : &found->second;
}

}  // namespace report_header

bool BuildLinkageFieldMenu(CMenu& popup)
{
    using namespace report_header;
    const ReportFieldNames* fields = LinkageFields();
    if (!fields || fields->empty() || !popup.CreatePopupMenu())
        return false;
    if (const auto lead = fields->find(CReportHeaderCtrl::kLinkageLeadField); lead != fields->end())
        popup.AppendMenu(MF_STRING, lead->first, lead->second.c_str());
    std::array<HMENU, kMarketFields.size()> markets{};
    for (size_t market = 0; market < kMarketFields.size(); ++market) {
        for (uint32_t id = kMarketFields[market].first; id <= kMarketFields[market].last; ++id) {
            const auto field = fields->find(uint16_t(id));
            // An id the host gave no text is left out of the menu.
            if (field == fields->end())
                continue;
            if (!markets[market]) {
                // Made at its first field, so markets without fields show no sub-menu.
                CMenu sub;
                sub.CreatePopupMenu();
                // Detach keeps the destructor of sub from destroying the menu; once appended, it
                // is destroyed along with popup.
                markets[market] = sub.Detach();
                popup.AppendMenu(MF_POPUP, UINT_PTR(markets[market].id), kMarketFields[market].title);
            }
            ::AppendMenu(markets[market], MF_STRING, id, field->second.c_str());
        }
    }
    return true;
}

std::string LinkageFieldName(uint16_t id)
{
    const ReportFieldNames* fields = report_header::LinkageFields();
    // The empty iterator only fills the type when there is no group; the next line tests fields
    // before comparing it.
    const auto field = fields ? fields->find(id) : ReportFieldNames::const_iterator{};
    return fields && field != fields->end() ? field->second : std::string();
}

BEGIN_MESSAGE_MAP(CReportHeaderCtrl, CHeaderCtrl)
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

int CReportHeaderCtrl::ColumnAt(CPoint screenPoint) const
{
    const int count = GetItemCount();
    for (int column = 0; column < count; ++column) {
        CRect title;
        if (!GetItemRect(column, &title))
            continue;
        ClientToScreen(&title);
        if (title.PtInRect(screenPoint))
            return column;
    }
    return count;
}

void CReportHeaderCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    CHeaderCtrl::OnRButtonDown(nFlags, point);
    CPoint screen = point;
    ClientToScreen(&screen);
    const int column = ColumnAt(screen);
    // Owns the menu that popup points to or into, so it must live until TrackPopupMenu returns.
    CMenu holder;
    CMenu* popup = nullptr;
    CWnd* dialog = OwningDialog();
    if (!dialog || !BuildMenu(column, holder, popup))
        return;
    // SendMessage returns after the dialog has handled it, so the column is known before a menu
    // command can arrive.
    dialog->SendMessage(g_msgCompileData, kClickedColumnCode, LPARAM(column));
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, dialog);
}

CWnd* CReportHeaderCtrl::OwningDialog() const
{
    CWnd* list = GetParent();
    return list ? list->GetParent() : nullptr;
}

bool CReportHeaderCtrl::BuildMenu(int column, CMenu& holder, CMenu*& popup) const
{
    switch (m_menuMode) {
    case kColumnMenuMode:
        // Column 1 gets no menu and column 2 does; a click right of five columns arrives as 5 and
        // passes too.
        if (column < report_header::kFirstEditableColumn)
            return false;
        RegisterFormixResources();
        // The resource is a menu bar, and its first sub-menu is the pop-up; the linkage menu below
        // is itself the pop-up.
        popup = holder.LoadMenu(kColumnMenu) ? holder.GetSubMenu(0) : nullptr;
        return popup != nullptr;
    case kLinkageMenuMode:
        popup = &holder;
        return BuildLinkageFieldMenu(holder);
    default:
        return false;
    }
}
