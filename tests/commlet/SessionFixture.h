// A session of the library's manager against a loopback quote server.
#pragma once

#include "CommTestHost.h"

#include "CommManager.h"
#include "Session.h"

#include <QuoteServer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace commtest {

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using namespace std::chrono_literals;

// Logs in with the record's own user and password.
constexpr uint16_t kGivenLogin = kFlagLoginAsGiven;
constexpr uint16_t kRawSession = kFlagRaw | kFlagLoginAsGiven;

class SessionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (uint32_t handle : commlet::CommManager().GetHandleList())
            commlet::CommManager().DeleteSession(handle);
    }

    // Connects to the server; the handle, 0 when the connect call failed.
    uint32_t Open(const kxtest::QuoteServer& server, uint16_t flags)
    {
        record = std::make_unique<ConnectRecord>(owner, server.port(), flags);
        if (commlet::CommManager().Connect(&record->params, 0, nullptr, {}) != 1)
            return 0;
        return record->HandleVariable();
    }
    bool WaitLoggedIn(uint32_t handle)
    {
        return owner.WaitFor([&] { return commlet::CommManager().IsConnect(handle) != 0; });
    }
    std::string LastError() const
    {
        char text[128] = {};
        commlet::CommManager().GetLastError(text, sizeof text);
        return text;
    }
    int Send(uint32_t handle, const std::string& bytes)
    {
        return commlet::CommManager().SendData(handle, bytes.data(), static_cast<int>(bytes.size()));
    }
    // The payloads of the complete received packets, in order.
    std::vector<std::string> Received() const
    {
        std::vector<std::string> payloads;
        for (const Notice& n : owner.Of(kNotifyReceived, kEventComplete))
            payloads.push_back(n.bytes);
        return payloads;
    }

    OwnerWindow owner;
    std::unique_ptr<ConnectRecord> record;
};

} // namespace commtest
