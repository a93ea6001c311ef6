// The library as a host sees it: loaded with dlopen, exports bound by name.
#include "CommTestHost.h"

#include <BuildPaths.h>
#include <QuoteServer.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>

using namespace std::chrono_literals;
using namespace commtest;

namespace {

class LoadedLibrary {
public:
    LoadedLibrary() : m_module(dlopen(kxtest::BuildPath("commlet-library").c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary()
    {
        if (m_module)
            dlclose(m_module);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    template <class Fn>
    Fn Bind(const char* name) const
    {
        return reinterpret_cast<Fn>(dlsym(m_module, name));
    }

private:
    void* m_module;
};

} // namespace

TEST(CommletLibrary, HostConnectsLogsInExchangesAndCloses)
{
    kxtest::QuoteServer server([](kxtest::QuoteConnection& c) {
        if (c.readLogin(5s).form != kxtest::QuoteLoginForm::Record)
            return;
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        if (auto request = c.readFrame(5s))
            c.sendFrame("answer to " + *request + std::string(300, '.'), kxtest::QuoteCompressing());
        c.raw().waitForPeerClose(5s);
    });

    LoadedLibrary library;
    ASSERT_TRUE(library.Loaded()) << dlerror();
    const auto commInit = library.Bind<QuorCommInitFn>("QuorCommInit");
    const auto connect = library.Bind<QuorConnectFn>("QuorConnect");
    const auto isConnect = library.Bind<QuorIsConnectFn>("QuorIsConnect");
    const auto sendData = library.Bind<QuorSendDataFn>("QuorSendData");
    const auto disconnect = library.Bind<QuorDisconnectFn>("QuorDisconnect");
    const auto status = library.Bind<QuorGetConnectStatusFn>("QuorGetConnectStatus");
    const auto getLastError = library.Bind<QuorGetLastErrorFn>("QuorGetLastError");
    ASSERT_TRUE(commInit && connect && isConnect && sendData && disconnect && status && getLastError);
    EXPECT_EQ(library.Bind<void*>("_ZN7commlet11CommManagerEv"), nullptr);  // internals stay hidden

    OwnerWindow owner;
    ConnectRecord record(owner, server.port(), kFlagLoginAsGiven | kFlagExpandReceived);
    EXPECT_EQ(commInit(nullptr, nullptr), 1);
    ASSERT_EQ(connect(&record.params), 1);
    const uint32_t handle = record.HandleVariable();
    ASSERT_TRUE(owner.WaitFor([&] { return isConnect(handle) != 0; }));
    EXPECT_EQ(status(handle, 0), 3);

    ASSERT_EQ(sendData(handle, "quote?", 6), 1);
    ASSERT_TRUE(owner.WaitForCount(kNotifyReceived, kEventComplete, 1));
    EXPECT_EQ(owner.Of(kNotifyReceived, kEventComplete)[0].bytes, "answer to quote?" + std::string(300, '.'));
    EXPECT_EQ(sendData(handle, nullptr, -1), 1);

    EXPECT_EQ(disconnect(handle), 0);
    ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, 0, 1));
    EXPECT_EQ(sendData(handle, "x", 1), 0);
    char text[64] = {};
    EXPECT_EQ(getLastError(text, sizeof text), 1);
    EXPECT_STREQ(text, "非法的通讯句柄");
}
