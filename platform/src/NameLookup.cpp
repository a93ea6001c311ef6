// Thread-safe replacements for gethostbyname and inet_ntoa.
#include "SocketSupport.h"

#include <netdb.h>

std::string KxInetNtoa(in_addr address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

std::vector<in_addr> KxGetHostByName(LPCSTR hostName)
{
    std::vector<in_addr> found;
    if (hostName == nullptr || *hostName == '\0') {
        WSASetLastError(WSAHOST_NOT_FOUND);
        return found;
    }
    in_addr numeric{};
    if (inet_aton(hostName, &numeric) != 0) {
        found.push_back(numeric);
        return found;
    }

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address instead of one per socket type
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(hostName, nullptr, &hints, &list);
    if (rc != 0) {
        WSASetLastError(rc == EAI_AGAIN ? WSATRY_AGAIN
                        : rc == EAI_FAIL ? WSANO_RECOVERY
                                         : WSAHOST_NOT_FOUND);
        return found;
    }
    for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
        if (a->ai_family != AF_INET || a->ai_addrlen < sizeof(sockaddr_in))
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
        bool seen = false;
        for (const in_addr& f : found)
            seen = seen || f.s_addr == address.s_addr;
        if (!seen)
            found.push_back(address);
    }
    freeaddrinfo(list);
    if (found.empty())
        WSASetLastError(WSANO_DATA);
    return found;
}

bool KxResolveIPv4(LPCSTR hostName, in_addr* address)
{
    const std::vector<in_addr> found = KxGetHostByName(hostName);
    if (found.empty())
        return false;
    *address = found.front();
    return true;
}
