#include "DataInitThread.h"

#include "RunLog.h"
#include "ServerSettings.h"
#include "StockManager.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr const char* kInitLogModule = "Quillon";
constexpr const char* kInitLogSource = ".\\DataInitThread";

MarketFileRefresher g_refreshMinuteFile = nullptr;
KeyboardOrderLoader g_loadKeyboardOrder = nullptr;
// Written by the worker, read on the GUI thread.
std::atomic<uint16_t> g_firstAnsweredMarket{0};

std::string FixedText(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// The single worker: a queue under its mutex, polled once a second and
// woken by every post.
class InitWorker {
public:
    ~InitWorker() { Stop(); }

    void Post(std::unique_ptr<InitJob> job)
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
        m_wake.notify_one();
        if (!m_started)
            Start();
    }

    void Stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_wake.notify_one();
        }
        if (m_thread.joinable())
            m_thread.join();
        std::lock_guard lock(m_mutex);
        m_started = false;
        m_stopping = false;
    }

private:
    // Called with the mutex held. A failed start leaves the worker stopped,
    // so the next job tries again.
    void Start()
    {
        try {
            m_thread = std::thread([this] { Run(); });
            m_started = true;
        } catch (const std::system_error& error) {
            ReportError(kInitLogModule, kInitLogSource, 0, kx::Format("初始化线程启动失败: %s", error.what()));
        }
    }

    void Run()
    {
        for (;;) {
            std::unique_ptr<InitJob> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait_for(lock, std::chrono::milliseconds(1000),
                                [this] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                if (m_queue.empty())
                    continue;
                job = std::move(m_queue.front());
                m_queue.pop_front();
            }
            if (job)
                ProcessInitJob(*job);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<InitJob>> m_queue;
    std::thread m_thread;
    bool m_started = false;
    bool m_stopping = false;
};

InitWorker& Worker()
{
    // What the worker uses is made first, so that it outlives the worker.
    CollectAllStocks(nullptr, 0);
    GetRunLogPath();
    static InitWorker worker;
    return worker;
}

// Applies the market blocks of the answer that fit inside it; returns the
// number applied and appends one line per market to the summary.
int ApplyMarketBlocks(const uint8_t* answer, size_t size, int count, std::string& summary)
{
    int applied = 0;
    size_t offset = kInitAnswerHead;
    for (int i = 0; i < count; ++i) {
        if (size - offset < sizeof(MarketBlockHead))
            break;
        MarketBlockHead head;
        std::memcpy(&head, answer + offset, sizeof head);
        const size_t stockCountAt = offset + MarketBlockLength(std::max<int>(head.subMarketCount, 0), 0) - 4;
        if (head.subMarketCount < 0 || stockCountAt + 4 > size)
            break;
        const int16_t stocks = kx::ReadAt<int16_t>(answer, stockCountAt);
        const size_t length = MarketBlockLength(head.subMarketCount, std::max<int>(stocks, 0));
        if (stocks < 0 || length > size - offset)
            break;

        MarketRecord* market = nullptr;
        if (ApplyMarketBlock(answer + offset, stocks, &market, nullptr, true)) {
            summary += kx::Format("\r\n\t\t\t\t市场%d:%s(%x), Date:%d, Count:%d, CRC:%x", i + 1,
                                  FixedText(head.name, sizeof head.name).c_str(), head.marketType, head.date,
                                  head.subMarketCount, head.checkValue);
            ++applied;
            // The class is numbered again with each of its markets: a market
            // the class's first numbering did not find yet would keep no ids.
            AssignSubMarketCommandIds(head.marketType);
            if (market) {
                auto lock = LockStockTables();
                if (g_refreshMinuteFile)
                    g_refreshMinuteFile(market, 1);
                SaveMarketFile(market);
            }
        }
        offset += length;
    }
    return applied;
}

}  // namespace

std::unique_ptr<InitJob> InitJob::FromAnswer(const void* answer, size_t length)
{
    auto job = std::make_unique<InitJob>();
    if (answer && length)
        job->answer.assign(static_cast<const uint8_t*>(answer), static_cast<const uint8_t*>(answer) + length);
    job->notify.size = 36;
    job->notify.event = 1;
    job->notify.totalLength = static_cast<int32_t>(length);
    job->notify.currentLength = static_cast<int32_t>(length);
    job->notify.data = job->answer.data();
    return job;
}

void SetMarketFileRefresher(MarketFileRefresher refresher) { g_refreshMinuteFile = refresher; }

void SetKeyboardOrderLoader(KeyboardOrderLoader loader) { g_loadKeyboardOrder = loader; }

uint16_t FirstAnsweredMarket() { return g_firstAnsweredMarket; }

void PostInitPacket(std::unique_ptr<InitJob> job)
{
    if (job)
        Worker().Post(std::move(job));
}

void StopInitWorker() { Worker().Stop(); }

void ProcessInitJob(InitJob& job)
{
    // The readable size is what the job holds, whatever its fields claim.
    const size_t size = std::min<size_t>(job.answer.size(), std::max(job.notify.totalLength, 0));
    if (!job.notify.data || job.answer.empty() || size <= kInitAnswerHead || job.notify.currentLength == 0) {
        job.notify.event = 0;
        return;
    }
    job.notify.event = -2;
    const uint8_t* answer = job.answer.data();
    const int count = kx::ReadAt<int16_t>(answer, 16);
    if (count < 1) {
        ReportError(kInitLogModule, kInitLogSource, 200, "非法初始化包");
        job.notify.event = 0;
        return;
    }

    MarketBlockHead first{};
    std::memcpy(&first, answer + kInitAnswerHead, std::min(sizeof first, size - kInitAnswerHead));
    std::string summary = kx::Format("收到==%s初始化包==市场个数：%d -包含市场:%s(%x)",
                                     kx::ReadAt<int16_t>(answer, 18) != 0 ? "主推" : "请求", count,
                                     FixedText(first.name, sizeof first.name).c_str(), first.marketType);
    summary += "\r\n\t\t\t    市场信息如下:";

    const int applied = ApplyMarketBlocks(answer, size, count, summary);
    if (applied > 0)
        g_firstAnsweredMarket = first.marketType;
    if (applied == count) {
        AddAllCategories(0x1140);
        summary += "\r\n\t\t\t\t当前包初始化==全部==成功!";
        ReportError(kInitLogModule, kInitLogSource, 327, summary);
    } else {
        summary += kx::Format("\r\n\t\t\t\t当前包初始化--部分(%d/%d)--成功!", count, applied);
        ReportError(kInitLogModule, kInitLogSource, 334, summary);
    }
    if (g_loadKeyboardOrder)
        g_loadKeyboardOrder();
    job.notify.event = 0;
}

// ---- Login answers -----------------------------------------------------

bool StartLoginAnswerWorker(LoginAnswerJob* job)
{
    if (!job)
        return false;
    job->state = kLoginJobWaiting;
    try {
        std::thread(LoginAnswerWorker, job).detach();
    } catch (const std::system_error& error) {
        ReportError(kInitLogModule, kInitLogSource, 0, kx::Format("登录应答线程启动失败: %s", error.what()));
        return false;
    }
    while (job->state == kLoginJobWaiting)
        Sleep(20);
    return true;
}

void LoginAnswerWorker(LoginAnswerJob* job)
{
    constexpr size_t kTextAt = 24;
    std::vector<uint8_t> copy;
    const int32_t n = job->answer && job->answerLength >= kTextAt ? kx::ReadAt<int32_t>(job->answer, 20) : 0;
    // The head, the text and one byte more must all be in the answer.
    if (n > 0 && static_cast<uint64_t>(n) + kTextAt + 1 <= job->answerLength) {
        copy.assign(job->answer, job->answer + n + kTextAt + 1);
        job->answer = copy.data();
        job->answerLength = copy.size();
    }
    const bool accepted = job->loginAccepted;
    job->state = kLoginJobTaken;  // releases the starter

    if (!copy.empty())
        ApplyServerSettings(copy.data(), copy.size(), job->homePage, job->expressList, job->groupList,
                            job->classNumber, accepted);
    if (job->window)
        SendMessage(job->window, job->message, job->message + kLoginJobDoneOffset, reinterpret_cast<LPARAM>(job));
}
