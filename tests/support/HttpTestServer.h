// A loopback HTTP server for tests: each path answers with the raw response
// bytes the test wrote (so a test can leave out Content-Length, send more
// body than it announces, or redirect). Unknown paths get 404. The server
// keeps the request lines it received.
//
//   kxtest::HttpTestServer http({{"/a.htm", kxtest::HttpTestServer::Ok("<p>x</p>")}});
//   view.Navigate2(http.url("/a.htm").c_str());
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackServer.h"

namespace kxtest {

class HttpTestServer {
public:
    explicit HttpTestServer(std::map<std::string, std::string> responses);

    // A 200 answer with Content-Length and the content type (inline, so that
    // the fixture's page table can use it without the server).
    static std::string Ok(const std::string& body, const std::string& contentType = "text/html")
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    std::string url(const std::string& path) const;
    // "GET /a.htm" for each request, in order.
    std::vector<std::string> requests() const;

private:
    void serve(LoopbackConnection& connection);

    std::map<std::string, std::string> m_responses;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    LoopbackServer m_server;
};

}  // namespace kxtest
