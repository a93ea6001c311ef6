// A K-line pane over generated bars on a test page that records redraws;
// the indicator factory makes test indicators and keeps the last one.
#pragma once

#include "KLineTestSupport.h"

#include <ChartTestPage.h>

#include <gtest/gtest.h>

#include <memory>

namespace kxklinetest {

class PaneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetKLineIndicatorFactory(&MakeIndicator);
        page = std::make_unique<kxtest::ChartTestPage>(900, 500);
        main = std::make_unique<OverlayStock>(&cut, 0, nullptr);
        cut.mainStock = main.get();
    }
    void TearDown() override
    {
        pane.reset();
        SetKLineIndicatorFactory(nullptr);
    }

    // A pane of the width given over count bars; level as the page sets it.
    // Without axis strips the plot is exactly as wide as the pane.
    CDrawTechKLine& MakePane(int width, int count, int level, const char* name = "MA", bool axisStrips = false)
    {
        LoadBars(*main, GenerateBars(count, 10500));
        pane = std::make_unique<CDrawTechKLine>(RECT{0, 0, width, 414}, main.get(), name, level, nullptr, nullptr);
        if (!axisStrips)
            pane->SetKind(kPaneBarAxis | kPaneNoAxisFlags);
        indicator = lastIndicator;
        Attach();
        return *pane;
    }
    void Attach()
    {
        pane->SetView(page.get());
        pane->SetDataList(main.get());
        main->figure = pane.get();
        pane->SetDataCount(main->count);
    }

    static std::unique_ptr<IKLineIndicator> MakeIndicator(const char* name, const void*)
    {
        auto made = std::make_unique<TestIndicator>(name ? name : "", kMainChartKind);
        lastIndicator = made.get();
        return made;
    }

    static inline TestIndicator* lastIndicator = nullptr;
    TestCut cut;
    std::unique_ptr<kxtest::ChartTestPage> page;
    std::unique_ptr<OverlayStock> main;
    std::unique_ptr<CDrawTechKLine> pane;
    TestIndicator* indicator = nullptr;
};

}  // namespace kxklinetest
