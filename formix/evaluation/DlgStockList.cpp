#include "DlgStockList.h"

#include "EvaluationResources.h"
#include "ExchCalcMain.h"

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageBox.h>

#include <algorithm>
#include <cstring>

namespace exch_stock_list {
constexpr int kColumnWidth = 180;

std::string NameOf(const StockCodeInfo& stock) { return std::string(stock.name, strnlen(stock.name, sizeof stock.name)); }

}  // namespace exch_stock_list

bool SameStockCode(const StockCodeInfo& a, const StockCodeInfo& b)
{
    return std::memcmp(a.code.code, b.code.code, sizeof a.code.code) == 0;
}

BEGIN_MESSAGE_MAP(CDlgStockList, CQuorBaseDialog)
    ON_COMMAND(CDlgStockList::kRemove, &CDlgStockList::OnRemove)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgStockList::OnDragData)
END_MESSAGE_MAP()

CDlgStockList::CDlgStockList(CWnd* parent, HWND host) : CQuorBaseDialog(IDD, parent), m_host(host)
{
    RegisterEvaluationResources();
}

CListCtrl& CDlgStockList::List() const { return *static_cast<CListCtrl*>(GetDlgItem(kList)); }

BOOL CDlgStockList::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    List().InsertColumn(0, "股票", LVCFMT_LEFT, exch_stock_list::kColumnWidth);
    List().SetExtendedStyle(List().GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (fixedStock)
        AddRow(*fixedStock);
    for (const StockCodeInfo* stock : stocks)
        if (stock)
            AddRow(*stock);
    return TRUE;
}

void CDlgStockList::AddRow(const StockCodeInfo& stock)
{
    List().InsertItem(List().GetItemCount(), exch_stock_list::NameOf(stock).c_str());
}

bool CDlgStockList::AskPicker(MSG& message)
{
    ExchKeyRequest request{GetParent(), &message};
    return SendCompileDataTo(m_host, kKeyboard, reinterpret_cast<intptr_t>(&request)) != 0;
}

BOOL CDlgStockList::PreTranslateMessage(MSG* message)
{
    if ((message->message == WM_KEYDOWN || message->message == WM_CHAR) && AskPicker(*message))
        return TRUE;
    return CQuorBaseDialog::PreTranslateMessage(message);
}

void CDlgStockList::OnCancel()
{
    MSG character{};
    character.hwnd = m_hWnd;
    character.message = WM_CHAR;
    AskPicker(character);
}

void CDlgStockList::OnRemove()
{
    const int row = List().GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    if (row == 0 && fixedStock) {
        ::MessageBox(m_hWnd, "固定股票，不能删除!", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    const size_t index = size_t(row - (fixedStock ? 1 : 0));
    if (index < stocks.size())
        stocks.erase(stocks.begin() + long(index));
    List().DeleteItem(row);
}

LRESULT CDlgStockList::OnDragData(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (!record)
        return 0;
    auto* stock = reinterpret_cast<StockCodeInfo*>(SendCompileDataTo(m_host, kFindStock, intptr_t(&record->stock)));
    if (!stock)
        return 0;
    const auto same = [&](const StockCodeInfo* listed) { return listed && SameStockCode(*listed, *stock); };
    if (same(fixedStock) || std::any_of(stocks.begin(), stocks.end(), same)) {
        ::MessageBox(m_hWnd, "重复加入", "提示", MB_OK | MB_ICONWARNING);
        return 0;
    }
    stocks.push_back(stock);
    AddRow(*stock);
    return 1;
}
