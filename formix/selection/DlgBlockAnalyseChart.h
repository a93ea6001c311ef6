// The distribution of one analysis column over a block's stocks against all
// stocks of its group: two 100-bucket histograms, the members with their
// values, and markers for a chosen stock.
#pragma once

#include "BlockAnalyse.h"

#include <MarketRecords.h>
#include <QuorBaseDialog.h>
#include <kxplat/ListBox.h>

#include <array>
#include <string>
#include <vector>

// What the chart shows, copied from the group when it opens so that a new
// calculation or a closed block analysis cannot pull the data away.
struct BlockChartData {
    static constexpr int kBuckets = 100;
    struct Stock {
        std::string name;
        StockCode code{};
        bool hasValue = false;
        double value = 0;
    };

    BlockChartData(const BlockAnalyseGroup& group, const StockKeyIndex& index, size_t block, size_t valueIndex);
    // The bucket of a value, -1 outside every bucket.
    int BucketOf(double value) const;

    std::vector<Stock> stocks;            // the group's
    std::vector<std::string> entries;     // the block's members, "name (value)"
    std::array<int, kBuckets> blockCounts{};
    std::array<int, kBuckets> allCounts{};
    int blockMaximum = 0;  // the scale maxima
    int allMaximum = 0;
    double minimum = 99999.0;
    double maximum = -99999.0;
};

// Times x is scaled by 0.1 until its integer part is below 100.
int ChartDigitCount(double x);
// "X1千" and its kin for the divisor D.
std::string ChartUnitLabel(int64_t divisor);
// The scale label at position k (0, 2 or 4) of a histogram's maximum.
std::string ChartCountLabel(int maximum, int k);

class CDlgBlockAnalyseChart : public CQuorBaseDialog {
public:
    enum { IDD = 7009, kMembers = 7040, kArea = 7054 };

    // Creates the modeless window; the object deletes itself when it is destroyed.
    CDlgBlockAnalyseChart(CWnd* parent, const BlockAnalyseGroup& group, const StockKeyIndex& index, size_t block,
                          int column);

    const BlockChartData& Data() const { return m_data; }
    int SelectedBucket() const { return m_selectedBucket; }
    // Marks the stock of the member entry and offers it to the host.
    void LocateEntry(int entry);

protected:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    afx_msg void OnPaint() override;
    afx_msg void OnMembersDoubleClick();
    DECLARE_MESSAGE_MAP()

private:
    void PaintGrid(CDC& dc, const CRect& frame) const;
    void PaintLabels(CDC& dc, const CRect& frame) const;
    void PaintHistogram(CDC& dc, const CRect& frame, const std::array<int, BlockChartData::kBuckets>& counts,
                        int maximum, COLORREF colour, int width) const;
    void PaintMarkers(CDC& dc, const CRect& frame) const;

    std::string m_blockName;
    BlockChartData m_data;
    CListBox m_members;
    CRect m_area;
    double m_yUnit = 0;
    double m_xUnit = 0;
    COLORREF m_background = CLR_INVALID;
    int m_selectedBucket = 0;
};
