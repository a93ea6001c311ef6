// A host of the formula library's selection dialogs, as the program's page
// frame is one: besides the shared objects of FormixTestHost it answers the
// selection's "Compile Data" codes from a small stock table, and a run
// (30074) starts a worker thread that reports each stock with code 4 and
// the end with code 5 by cross-thread SendMessage, as the program's
// calculation thread does. Header-only, like the host it extends.
#pragma once

#include "FormixTestHost.h"

#include <CalcRecords.h>
#include <MarketRecords.h>
#include <kxplat/MessageLoop.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

class FakeSelectionHost : public FormixTestHost {
public:
    enum Code : WPARAM { kFindStock = 19, kProgress = 4, kEnd = 5, kStop = 9, kRun = 30074, kUpdateQuotes = 30077 };
    static constexpr size_t kNever = size_t(-1);

    // Stocks 600000, 600001, ... of Shanghai A shares.
    explicit FakeSelectionHost(size_t stockCount = 240)
    {
        for (size_t i = 0; i < stockCount; ++i) {
            auto stock = std::make_unique<StockCodeInfo>();
            stock->code.marketType = 0x1101;
            char digits[8];
            std::snprintf(digits, sizeof digits, "%06zu", 600000 + i);
            std::memcpy(stock->code.code, digits, 6);
            std::snprintf(stock->name, sizeof stock->name, "股票%zu", i);
            stocks.push_back(std::move(stock));
        }
    }
    ~FakeSelectionHost() override { FinishRun(); }

    // The window the calculation reports to (the current selection dialog).
    HWND notifyWindow;
    // The indexes of the stocks that pass.
    std::set<size_t> hits;
    // The run answers 0 when refused.
    bool refuseRun = false;
    LRESULT updateAnswer = 1;
    // The worker waits before reporting this row until Resume().
    size_t pauseBefore = kNever;
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
    CalcRequest lastRequest;
    std::vector<std::pair<WPARAM, LPARAM>> quorMain;

    bool IsPaused() const { return m_paused; }
    bool IsRunning() const { return m_running; }
    void Resume()
    {
        std::lock_guard lock(m_mutex);
        pauseBefore = kNever;
        m_resume.notify_all();
    }
    // Pumps messages until the worker has reported its end.
    bool FinishRun(DWORD timeoutMs = 10000)
    {
        Resume();
        const bool ended = KxPumpMessagesUntil([this] { return !m_running; }, timeoutMs);
        if (m_worker.joinable())
            m_worker.join();
        return ended;
    }
    std::vector<WPARAM> Codes() const
    {
        std::vector<WPARAM> codes;
        for (const auto& [code, argument] : compileData)
            codes.push_back(code);
        return codes;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgGetQuorMain) {
            quorMain.emplace_back(wParam, lParam);
            return 0;
        }
        if (message != g_msgCompileData || wParam == 0)
            return FormixTestHost::WindowProc(message, wParam, lParam);
        compileData.emplace_back(wParam, lParam);
        switch (wParam) {
        case kRun: return StartRun(reinterpret_cast<const CalcRequest*>(lParam));
        case kStop:
            m_stop = true;
            Resume();
            return 0;
        case kUpdateQuotes: return updateAnswer;
        case kFindStock: return reinterpret_cast<LRESULT>(Find(reinterpret_cast<const StockCode*>(lParam)));
        default: return 0;
        }
    }

private:
    const StockCodeInfo* Find(const StockCode* code) const
    {
        for (const auto& stock : stocks)
            if (code && std::memcmp(&stock->code, code, sizeof *code) == 0)
                return stock.get();
        return nullptr;
    }

    LRESULT StartRun(const CalcRequest* request)
    {
        if (refuseRun || !request || m_running)
            return 0;
        if (m_worker.joinable())
            m_worker.join();
        lastRequest = *request;
        m_stop = false;
        m_running = true;
        m_worker = std::thread([this, flags = request->flags] { Report(flags); });
        return 1;
    }

    void Report(uint16_t flags)
    {
        SelectionRow row;
        row.stockCount = int32_t(stocks.size());
        for (size_t i = 0; i < stocks.size() && !m_stop; ++i) {
            WaitIfPaused(i);
            if (m_stop)
                break;
            SelectionHit hit;
            hit.stock = stocks[i].get();
            const bool passed = hits.count(i) != 0;
            row.hitCount += passed ? 1 : 0;
            row.stockIndex = int32_t(i + 1);
            row.hit = passed ? &hit : nullptr;
            ::SendMessage(notifyWindow, g_msgCompileData, kProgress, reinterpret_cast<LPARAM>(&row));
        }
        ::SendMessage(notifyWindow, g_msgCompileData, kEnd, flags);
        m_running = false;
    }

    void WaitIfPaused(size_t index)
    {
        std::unique_lock lock(m_mutex);
        if (index != pauseBefore)
            return;
        m_paused = true;
        m_resume.wait(lock, [this, index] { return pauseBefore != index || m_stop; });
        m_paused = false;
    }

    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_resume;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_paused{false};
};
