// A paint after a change redraws only the cells that changed into the kept
// back buffer; the picture must be the one a whole paint gives.
#include "GridSettings.h"
#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include <kxplat/File.h>

#include <functional>

namespace {

using namespace gridsettings;

constexpr int kStocks = 40;
constexpr int kVisibleRows = 12;

// Writes a quote into every row, shown or not: now moves with the round, so prices,
// changes and their colours differ from round to round.
void FillRows(TableWindow& w, int round)
{
    for (int row = w.table.m_nFixedRows; row < w.table.GetRowCount(); ++row) {
        const int i = row - w.table.m_nFixedRows;
        StockRealtime body{};
        body.now = (i + round) % 5 == 0 ? 0 : 990 + (i * 7 + round * 3) % 25;
        body.open = 1000;
        body.volume = 5000 + 100 * i;
        RealtimeCommon common{};
        std::vector<uint8_t> bytes(sizeof body);
        std::memcpy(bytes.data(), &body, sizeof body);
        w.table.UpdateRowByMarket(FillerArgs{row, w.table.GetStockCell(row), 100, 2, 1000, bytes.data(), &common,
                                             nullptr, kWriteAnswer});
    }
}

std::string FileBytes(const std::string& path)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return {};
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

TEST(ReportTableRepaintTest, RedrawingChangedCellsGivesTheWholePicture)
{
    struct Case {
        const char* name;
        std::function<void(TableWindow&)> change;
    };
    const Case cases[] = {
        {"new-quotes", [](TableWindow& w) { FillRows(w, 2); }},
        {"resorted-and-scrolled",
         [](TableWindow& w) {
             FillRows(w, 3);
             w.table.SortColumn(w.table.FindColumnById(10057), FALSE, TRUE);
             w.table.RenumberRows();
         }},
        {"selected-row", [](TableWindow& w) { w.table.SetFocusCell(4, w.table.FindColumnById(10049)); }},
        {"boxed-cell", [](TableWindow& w) { w.table.SetCellHighlight(3, w.table.FindColumnById(10049), FALSE); }},
        {"heading-retitled",
         [](TableWindow& w) { w.table.m_mapTitleOverride[10050] = "变动"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetReportFieldDictionary();
        TableWindow w(kStocks, kVisibleRows, {kFieldRowNumber, kFieldCode, kFieldName, 10049, 10050, 10057, 10051});
        w.table.OnTimer(kRowCountTimer);
        // Both grid lines: a cell redrawn alone must put its lines back.
        w.table.m_nGridStyle = (w.table.m_nGridStyle & ~kGridLineBits) | kGridBothLines | kGridSortMark;
        w.table.m_nSortColumn = static_cast<int16_t>(w.table.FindColumnById(10057));
        w.table.m_bSortAscending = 0;
        w.table.SetFocusCell(w.table.m_nFixedRows + 2, w.table.FindColumnById(10049));
        FillRows(w, 1);
        RECT client{};
        w.table.GetClientRect(&client);

        GridCanvas changed(client.right, client.bottom);
        w.table.OnDraw(&changed.dc);
        c.change(w);
        w.table.OnDraw(&changed.dc);
        const std::string changedPng = changed.SavePng(std::string("repaint-") + c.name + "-changed.png");

        // A paint of another size leaves nothing to build on: the next one
        // paints the whole picture.
        GridCanvas other(client.right / 2, client.bottom / 2);
        w.table.OnDraw(&other.dc);
        GridCanvas whole(client.right, client.bottom);
        w.table.OnDraw(&whole.dc);
        const std::string wholePng = whole.SavePng(std::string("repaint-") + c.name + "-whole.png");

        const std::string changedBytes = FileBytes(changedPng);
        ASSERT_FALSE(changedBytes.empty());
        EXPECT_TRUE(changedBytes == FileBytes(wholePng)) << changedPng << " differs from " << wholePng;
    }
}

}  // namespace
