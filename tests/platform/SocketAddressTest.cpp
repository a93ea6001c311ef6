// Address conversion and name look-up helpers, and the per-thread last error.
#include "kxplat/SocketTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

TEST(SocketAddress, InetAddrReadsDottedAddresses)
{
    struct Row {
        const char* text;
        uint32_t hostOrder;
    };
    const Row rows[] = {
        {"127.0.0.1", 0x7F000001},
        {"192.168.10.20", 0xC0A80A14},
        {"0.0.0.0", 0},
        {"1.2.3", 0x01020003},  // the short forms of the original function
        {"10.1", 0x0A000001},
        {"256.1.1.1", INADDR_NONE},
        {"quotes.example", INADDR_NONE},
        {"", INADDR_NONE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ntohl(inet_addr(row.text)), row.hostOrder) << row.text;
}

TEST(SocketAddress, InetNtoaGivesDottedText)
{
    in_addr address{};
    address.s_addr = htonl(0xC0A80A14);
    EXPECT_EQ(KxInetNtoa(address), "192.168.10.20");
}

TEST(SocketAddress, GetHostByNameTakesDottedAddressAsItIs)
{
    const std::vector<in_addr> found = KxGetHostByName("10.1.2.3");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(ntohl(found[0].s_addr), 0x0A010203u);
}

TEST(SocketAddress, GetHostByNameResolvesLocalhost)
{
    const std::vector<in_addr> found = KxGetHostByName("localhost");
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [](in_addr a) { return ntohl(a.s_addr) == INADDR_LOOPBACK; }));
    in_addr first{};
    EXPECT_TRUE(KxResolveIPv4("localhost", &first));
}

TEST(SocketAddress, GetHostByNameOfNothingFindsNothing)
{
    WSASetLastError(0);
    EXPECT_TRUE(KxGetHostByName("").empty());
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
    in_addr unused{};
    EXPECT_FALSE(KxResolveIPv4(nullptr, &unused));
}

TEST(SocketAddress, LastErrorBelongsToItsThread)
{
    WSASetLastError(WSAECONNRESET);
    int seenByOther = -1;
    std::thread([&] {
        seenByOther = WSAGetLastError();
        WSASetLastError(WSAETIMEDOUT);
    }).join();
    EXPECT_EQ(seenByOther, 0);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}
