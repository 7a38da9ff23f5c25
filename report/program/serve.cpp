/*
 * Serves the newest report over HTTP from one background thread, which runs an io_context with an
 * accept loop. An accepted socket becomes a Connection, which reads a request, has VerdictFor
 * judge it and writes the answer from the current ServedReport; a request for events moves the
 * socket into a Subscriber instead. The two are kept alive by the handlers of their pending
 * operations, and share the Hub, which needs no lock because it belongs to that thread once it
 * runs. Publish posts a report to the thread, which makes it current and queues its events to the
 * subscribers.
 */
#include "report/program/serve.h"

#include <chrono>
#include <deque>
#include <list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "report/program/serve_limits.h"
#include "report/program/serve_routes.h"
#include "report/render/render_events.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Text = std::shared_ptr<const std::string>;

// Nothing of the page comes from elsewhere, and it is nobody's frame.
const char* const PAGE_POLICY = "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                                "img-src data:; media-src data:; connect-src 'self'; base-uri 'none'; "
                                "form-action 'none'; frame-ancestors 'none'";

class Subscriber;

// What the connections share, on the server's thread only.
struct Hub {
    Listening listening;
    std::shared_ptr<const ServedReport> report; // none before the first
    // Weak, so that the list does not keep a closed subscriber, and its place in the count, alive;
    // expired entries are swept by Start and Broadcast.
    std::list<std::weak_ptr<Subscriber>> subscribers;
    size_t connections = 0;
    std::string busy; // the 503 for a connection beyond the bound
};

// A connection counted against MAX_CONNECTIONS for as long as it lives.
class Counted {
public:
    explicit Counted(std::shared_ptr<Hub> hub) : hub_(std::move(hub)) { ++hub_->connections; }
    ~Counted() { --hub_->connections; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    Hub& hub() const { return *hub_; }
    const std::shared_ptr<Hub>& shared() const { return hub_; }

private:
    // Owned, not borrowed: handlers still pending when the server goes are destroyed with io,
    // after Impl's own hub pointer, and the count they lower must still exist then.
    std::shared_ptr<Hub> hub_;
};

template <class Body>
void SetCommonFields(http::response<Body>& response)
{
    response.set(http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Referrer-Policy", "no-referrer");
}

// A short plain answer, for a refusal.
http::response<http::string_body> Refusal(int status, unsigned version)
{
    http::response<http::string_body> response{static_cast<http::status>(status), version};
    SetCommonFields(response);
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    if (status == 405) response.set(http::field::allow, "GET, HEAD");
    if (status == 503) response.set(http::field::retry_after, "1");
    response.body() = std::string(StatusText(status)) + "\n";
    // A refusal ends the connection, so a body that was not read cannot be taken for the next
    // request.
    response.keep_alive(false);
    response.prepare_payload();
    return response;
}

std::string_view View(beast::string_view text)
{
    return {text.data(), text.size()};
}

std::string HeaderText(const http::response_header<>& header)
{
    std::ostringstream text;
    text << header;
    return text.str();
}

// An open /events: the header, then each event as it comes. A client that
// takes too long over a write, or lets too much wait, is closed.
class Subscriber : public std::enable_shared_from_this<Subscriber> {
public:
    Subscriber(tcp::socket socket, std::shared_ptr<Hub> hub)
        : socket_(std::move(socket)), deadline_(socket_.get_executor()), counted_(std::move(hub))
    {
    }

    // Separate from the constructor because shared_from_this needs an owning shared_ptr first. The
    // order is what the client reads: header, retry time, then the current report, if there is
    // one. Publish runs on the same thread, so no report can slip in between joining the list and
    // sending the current one.
    void Start(std::string header, bool headOnly)
    {
        Send(std::make_shared<const std::string>(std::move(header)));
        if (headOnly) return Finish();
        Hub& hub = counted_.hub();
        // The subscribers gone are dropped here too, so that a flood of short
        // ones is not kept until the next report.
        hub.subscribers.remove_if([](const std::weak_ptr<Subscriber>& subscriber) { return subscriber.expired(); });
        hub.subscribers.push_back(weak_from_this());
        Send(std::make_shared<const std::string>(RetryEvent(RETRY_MILLISECONDS)));
        // Shares ownership of the whole report while pointing at its event, so the text is not
        // copied and outlives the hub's move to a newer report.
        if (hub.report) Send(Text(hub.report, &hub.report->reportEvent));
        Drain();
    }

    // A text that lives as long as it is queued.
    void Send(const Text& text)
    {
        if (closed_) return;
        // The text being written counts until Written takes it off. With 65,000 bytes queued, 600
        // more make 65,600, above 65,536, and the subscriber is closed.
        if (queuedBytes_ + text->size() > QUEUED_EVENT_BYTES) return Close();
        queue_.push_back(text);
        queuedBytes_ += text->size();
        // A size of 1 means no write was under way; otherwise Written goes on to this text. Two
        // writes at once could mix their bytes on the socket.
        if (queue_.size() == 1) WriteFront();
    }

private:
    void WriteFront()
    {
        deadline_.expires_after(std::chrono::seconds(WRITE_SECONDS));
        deadline_.async_wait([self = shared_from_this()](beast::error_code error) {
            // A wait that ended as a write began anew is not that write's.
            if (!error && std::chrono::steady_clock::now() >= self->deadline_.expiry()) self->Close();
        });
        asio::async_write(socket_, asio::buffer(*queue_.front()),
                          [self = shared_from_this()](beast::error_code error, size_t) { self->Written(error); });
    }

    void Written(beast::error_code error)
    {
        deadline_.cancel();
        // Tested before the queue is touched: Close has emptied it, and front() on an empty deque
        // is undefined.
        if (error || closed_) return Close();
        queuedBytes_ -= queue_.front()->size();
        queue_.pop_front();
        if (!queue_.empty()) return WriteFront();
        if (finishing_) Close();
    }

    // Whatever the client sends is read and dropped; its end ends the subscription.
    void Drain()
    {
        // This pending read also keeps the subscriber alive between events, when no write is
        // pending and the hub holds just a weak pointer.
        socket_.async_read_some(asio::buffer(sink_), [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) return self->Close();
            self->Drain();
        });
    }

    void Finish()
    {
        finishing_ = true;
        if (queue_.empty()) Close();
    }

    // Read, write and deadline may each end up here, so a second call does nothing. Closing the
    // socket ends the pending operations with an error; when their handlers are gone, so is the
    // subscriber, and Counted gives its place back.
    void Close()
    {
        if (closed_) return;
        closed_ = true;
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        deadline_.cancel();
        queue_.clear();
        queuedBytes_ = 0;
    }

    tcp::socket socket_;
    asio::steady_timer deadline_;
    Counted counted_;
    std::deque<Text> queue_;
    size_t queuedBytes_ = 0;
    bool closed_ = false, finishing_ = false;
    std::array<char, 512> sink_{};
};

// A connection from its first request on: each request judged from its
// head alone, answered, and the next read, until one closes it.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, std::shared_ptr<Hub> hub) : tcp_(std::move(socket)), counted_(std::move(hub)) {}

    void ReadRequest()
    {
        // A parser reads one message, so each request gets a new one; buffer_ stays, as it may
        // already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(HEADER_BYTES));
        tcp_.expires_after(std::chrono::seconds(REQUEST_SECONDS));
        http::async_read_header(tcp_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, size_t) { self->Read(error); });
    }

private:
    void Read(beast::error_code error)
    {
        // Before a head is parsed there is no version to answer in, so these refusals use 11,
        // HTTP/1.1. A timeout or a client that hung up gets no answer.
        if (error == http::error::header_limit || error == http::error::buffer_overflow) return Refuse(431, 11);
        if (error == beast::error::timeout || error == http::error::end_of_stream) return Close();
        if (error) return Refuse(400, 11);
        const auto& request = parser_->get();
        const auto host = request.find(http::field::host);
        // The views point into parser_ and hold until the next ReadRequest replaces it.
        RequestHead head;
        head.method = View(request.method_string());
        head.target = View(request.target());
        if (host != request.end()) head.host = View(host->value());
        head.http11 = request.version() >= 11;
        const boost::optional<std::uint64_t> length = parser_->content_length();
        head.hasBody = parser_->chunked() || (length && *length > 0);
        const Verdict verdict = VerdictFor(head, counted_.hub().listening);
        if (verdict.status != 200) return Refuse(verdict.status, request.version());
        const std::shared_ptr<const ServedReport> report = counted_.hub().report;
        // Before the first report the page and the figures get 503 with a Retry-After of 1; a
        // subscriber is let in and gets the report when it is published.
        if (!report && verdict.route != Route::Events) return Refuse(503, request.version());
        if (verdict.route == Route::Events) return Subscribe(request.version(), verdict.head);
        const bool page = verdict.route == Route::Page;
        Answer(report, page ? report->page : report->json,
               page ? "text/html; charset=utf-8" : "application/json", verdict.head, request.version(),
               request.keep_alive());
    }

    // body: held by report for as long as it is written.
    void Answer(std::shared_ptr<const ServedReport> report, const std::string& body, const char* type, bool headOnly,
                unsigned version, bool keepAlive)
    {
        auto response = std::make_shared<http::response<http::span_body<const char>>>(http::status::ok, version);
        SetCommonFields(*response);
        response->set(http::field::content_type, type);
        // Picks out the page by its type: index 5 is 'h' in text/html and 'c' in application/json.
        if (type[5] == 'h') response->set("Content-Security-Policy", PAGE_POLICY);
        response->keep_alive(keepAlive);
        response->content_length(body.size());
        if (!headOnly) response->body() = {body.data(), body.size()};
        tcp_.expires_after(std::chrono::seconds(WRITE_SECONDS));
        // The handler holds response and report, since the write reads from both until it ends.
        http::async_write(tcp_, *response,
                          [self = shared_from_this(), response, report, keepAlive](beast::error_code error, size_t) {
                              if (error || !keepAlive) return self->Close();
                              self->ReadRequest();
                          });
    }

    void Refuse(int status, unsigned version)
    {
        auto response = std::make_shared<http::response<http::string_body>>(Refusal(status, version));
        tcp_.expires_after(std::chrono::seconds(WRITE_SECONDS));
        http::async_write(tcp_, *response, [self = shared_from_this(), response](beast::error_code error, size_t) {
            if (error) return self->Close();
            beast::error_code ignored;
            self->tcp_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            // Set once and not renewed by Linger, so a client that keeps sending is cut off after
            // 2 seconds all the same.
            self->tcp_.expires_after(std::chrono::seconds(LINGER_SECONDS));
            self->Linger();
        });
    }

    // What a refused client still sends is read and dropped for a while, so
    // that closing does not reset the connection before it reads the refusal.
    void Linger()
    {
        tcp_.async_read_some(asio::buffer(sink_), [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) return self->Close();
            self->Linger();
        });
    }

    void Subscribe(unsigned version, bool headOnly)
    {
        http::response<http::empty_body> response{http::status::ok, version};
        SetCommonFields(response);
        response.set(http::field::content_type, "text/event-stream");
        response.keep_alive(false);
        // Subscriber times each write with its own deadline_, so the stream's timeout is off
        // before the socket moves. With no handler pending after this, the Connection goes; until
        // then the client counts twice.
        tcp_.expires_never();
        auto events = std::make_shared<Subscriber>(tcp_.release_socket(), counted_.shared());
        events->Start(HeaderText(response.base()), headOnly);
    }

    void Close()
    {
        beast::error_code ignored;
        tcp_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        tcp_.close();
    }

    beast::tcp_stream tcp_;
    beast::flat_buffer buffer_{2 * HEADER_BYTES};
    std::optional<http::request_parser<http::empty_body>> parser_;
    Counted counted_;
    std::array<char, 4096> sink_{};
};

} // namespace

// Declaration order matters: io comes first so that it is destroyed last, after the acceptor and
// timers that use it. Handlers may hold a plain this because the thread is joined before Impl is
// destroyed.
struct ReportServer::Impl {
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer keepAlive{io}, acceptPause{io};
    std::shared_ptr<Hub> hub = std::make_shared<Hub>();
    unsigned short port = 0;
    std::thread thread;

    void Accept()
    {
        acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (error == asio::error::operation_aborted) return;
            if (error) {
                // Out of descriptors, say: a pause, not a busy loop.
                acceptPause.expires_after(std::chrono::milliseconds(50));
                acceptPause.async_wait([this](beast::error_code e) { if (!e) Accept(); });
                return;
            }
            Admit(std::move(socket));
            Accept();
        });
    }

    void Admit(tcp::socket socket)
    {
        // With 256 counted the next socket is refused here; it does not become a Connection, so it
        // is not counted.
        if (hub->connections >= MAX_CONNECTIONS) {
            // Said without waiting: a client that does not take it is not waited for.
            beast::error_code ignored;
            socket.non_blocking(true, ignored);
            socket.write_some(asio::buffer(hub->busy), ignored);
            socket.shutdown(tcp::socket::shutdown_both, ignored);
            return;
        }
        std::make_shared<Connection>(std::move(socket), hub)->ReadRequest();
    }

    void Publish(const std::shared_ptr<const ServedReport>& report)
    {
        hub->report = report;
        const Text events(report, &report->newEvents);
        Broadcast(events);
    }

    void Broadcast(const Text& text)
    {
        for (auto it = hub->subscribers.begin(); it != hub->subscribers.end();) {
            if (const std::shared_ptr<Subscriber> subscriber = it->lock()) {
                // Send may close the subscriber but leaves the list alone, so the iterator stays
                // valid; the entry is swept once expired.
                subscriber->Send(text);
                ++it;
            } else {
                it = hub->subscribers.erase(it);
            }
        }
    }

    // Started once; its handler arms the timer again. The comment makes a write, and a failed or
    // late write closes the subscriber.
    void KeepAlive()
    {
        keepAlive.expires_after(std::chrono::seconds(KEEP_ALIVE_SECONDS));
        keepAlive.async_wait([this](beast::error_code error) {
            if (error) return;
            static const Text comment = std::make_shared<const std::string>(KEEP_ALIVE_EVENT);
            Broadcast(comment);
            KeepAlive();
        });
    }
};

ReportServer::ReportServer(const std::string& address, unsigned short port) : impl_(std::make_unique<Impl>())
{
    beast::error_code error;
    const asio::ip::address ip = asio::ip::make_address(address, error);
    if (error) throw std::runtime_error("--serve: \"" + address + "\" is not an IP address");
    const tcp::endpoint endpoint(ip, port);
    auto fail = [&](const char* doing) {
        throw std::runtime_error("--serve: cannot " + std::string(doing) + " " + address + ":" + std::to_string(port) +
                                 ": " + error.message());
    };
    impl_->acceptor.open(endpoint.protocol(), error);
    if (error) fail("open a socket for");
#ifndef _WIN32
    // A port just freed is taken again at once; on Windows the same option
    // would let a second server take a port in use.
    impl_->acceptor.set_option(tcp::acceptor::reuse_address(true), error);
#endif
    impl_->acceptor.bind(endpoint, error);
    if (error) fail("listen at");
    impl_->acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) fail("listen at");
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->hub->listening = {ip.is_loopback(), impl_->port};
    const auto refusal = Refusal(503, 11);
    impl_->hub->busy = HeaderText(refusal.base()) + refusal.body();
    // The hub is filled before this, and the thread starts last: run() returns when it has no
    // work, and the pending accept and timer are its first work.
    impl_->Accept();
    impl_->KeepAlive();
    impl_->thread = std::thread([this] { impl_->io.run(); });
}

ReportServer::~ReportServer()
{
    // Stops without waiting for open connections. The join must come before impl_ is freed, as the
    // handlers use it.
    impl_->io.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

unsigned short ReportServer::Port() const
{
    return impl_->port;
}

void ReportServer::Publish(std::shared_ptr<const ServedReport> report)
{
    asio::post(impl_->io, [impl = impl_.get(), report = std::move(report)] { impl->Publish(report); });
}
