/*
 * Answers one request per connection: serve runs on the connection's thread, reads to the blank
 * line after the headers, notes the request, writes the mapped bytes and closes.
 */
#include "HttpTestServer.h"

namespace kxtest {

// m_server is the last member, so it is destroyed first and joins its threads while the map, mutex
// and list they use still exist.
HttpTestServer::HttpTestServer(std::map<std::string, std::string> responses)
    : m_responses(std::move(responses)), m_server([this](LoopbackConnection& c) { serve(c); })
{
}

std::string HttpTestServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_server.port()) + path;
}

std::vector<std::string> HttpTestServer::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void HttpTestServer::serve(LoopbackConnection& connection)
{
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
        const std::string more = connection.readSome(Milliseconds(5000));
        if (more.empty())
            return;
        request += more;
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    // For "GET /a.htm HTTP/1.1" pathStart is 4 and path is "/a.htm"; a query string would stay
    // part of the key.
    const size_t pathStart = line.find(' ') + 1;
    const std::string path = line.substr(pathStart, line.find(' ', pathStart) - pathStart);
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(line.substr(0, line.find(' ', pathStart)));
    }
    const auto found = m_responses.find(path);
    connection.write(found != m_responses.end()
                         ? found->second
                         : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    connection.close();
}

}  // namespace kxtest
