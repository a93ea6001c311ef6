// The two background workers of the market data layer: the initialisation
// worker that applies market initialisation answers (type 0x0101) off the GUI
// thread, one job at a time in arrival order, and the login-answer worker
// that applies the settings text of a login answer.
#pragma once

#include "CommletInterface.h"

#include <kxplat/Types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MarketRecord;

// A received initialisation answer: the notification the answer came with
// and the owned copy of the answer (notify.data points into it).
struct InitJob {
    CommNotify notify{};
    std::vector<uint8_t> answer;

    // A job for a copy of the answer, with the fields the worker reads.
    static std::unique_ptr<InitJob> FromAnswer(const void* answer, size_t length);
};

// Initialisation answer: PacketHeader, int16 market count at +16, int16
// origin at +18 (0 requested, else pushed), MarketBlocks from +20.
constexpr size_t kInitAnswerHead = 20;

// Queues the job; the first call starts the worker.
void PostInitPacket(std::unique_ptr<InitJob> job);
// Applies one job on the calling thread, as the worker does.
void ProcessInitJob(InitJob& job);
// The first market of the latest initialisation answer applied; 0 before one.
uint16_t FirstAnsweredMarket();
// Stops the worker after its current job (at exit; tests).
void StopInitWorker();

// What the worker calls after applying a market and after every answer; the
// local store and the keyboard wizard install them at start-up.
using MarketFileRefresher = bool (*)(MarketRecord* market, int rebuild);
using KeyboardOrderLoader = void (*)();
void SetMarketFileRefresher(MarketFileRefresher refresher);
void SetKeyboardOrderLoader(KeyboardOrderLoader loader);

// A login answer handed to the login-answer worker. The answer stays the
// caller's until state leaves 1; the worker then works on its own copy.
struct LoginAnswerJob {
    const uint8_t* answer = nullptr;
    size_t answerLength = 0;  // bytes readable at answer
    std::string* homePage = nullptr;
    std::vector<std::string>* expressList = nullptr;
    std::vector<std::string>* groupList = nullptr;
    int* classNumber = nullptr;
    HWND window = nullptr;
    UINT message = 0;
    std::atomic<int32_t> state{0};  // 1 waiting, 2 taken
    uint8_t head[36]{};
    int32_t callerValues[2]{};
    // Server lists are applied only from a session whose login was accepted.
    bool loginAccepted = false;
};

constexpr int kLoginJobWaiting = 1;
constexpr int kLoginJobTaken = 2;
constexpr UINT kLoginJobDoneOffset = 112;  // wParam = message + 112

// Starts the worker and waits until it has copied the answer. False (and
// logged) when no thread could be started.
bool StartLoginAnswerWorker(LoginAnswerJob* job);
void LoginAnswerWorker(LoginAnswerJob* job);
