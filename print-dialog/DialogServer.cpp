/*
 * Serves the dialog's page on the loopback address and turns its requests into calls on the
 * session. bind creates the gate and the routes, start runs the listener on its own thread, and
 * stop ends and joins it, so they are called in that order. A request passes admit, then its
 * route's handler on a connection worker; handlers that act on the session hand the work to the
 * dialog thread through TaskLoop and wait for the answer. mutex_ guards the request times, the
 * closing mark and the current preview.
 */
#include "DialogServer.hpp"

#include "ConnectionThreads.hpp"

#include <fstream>
#include <httplib.h>
#include <limits>
#include <sstream>

namespace orv {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A request waits this long for the dialog thread (a modal window holds it
// only until it is shown).
constexpr auto kDialogTimeout = std::chrono::seconds(60);

struct AssetFile {
    const char* path;
    const char* file;
    const char* contentType;
};
// Files outside this list are not loaded, and a request path is looked up, not joined to the
// folder.
constexpr AssetFile kAssetFiles[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/main.js", "main.js", "text/javascript; charset=utf-8"},
    {"/state.js", "state.js", "text/javascript; charset=utf-8"},
    {"/requests.js", "requests.js", "text/javascript; charset=utf-8"},
    {"/update.js", "update.js", "text/javascript; charset=utf-8"},
    {"/tabs.js", "tabs.js", "text/javascript; charset=utf-8"},
    {"/general.js", "general.js", "text/javascript; charset=utf-8"},
    {"/controls.js", "controls.js", "text/javascript; charset=utf-8"},
    {"/windows.js", "windows.js", "text/javascript; charset=utf-8"},
    {"/preview.js", "preview.js", "text/javascript; charset=utf-8"},
    {"/dialog.css", "dialog.css", "text/css; charset=utf-8"},
    {"/favicon.svg", "favicon.svg", "image/svg+xml"},
};

// The replace handler puts U+FFFD for invalid UTF-8 in a string, where the default handler would
// throw.
void sendJson(httplib::Response& res, const json& body, int status = 200) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& why) {
    sendJson(res, {{"error", why}}, status);
}

// %XX escapes decoded, every other byte kept; none for a broken escape.
std::optional<std::string> percentDecoded(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" at the end is refused, while "%7B" gives 7 *
        // 16 + 11 = 123, an opening brace.
        if (i + 2 >= text.size() || hex(text[i + 1]) < 0 || hex(text[i + 2]) < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
        i += 2;
    }
    return out;
}

// A POST's JSON object, or none after refusing the request. The body is read
// by hand, so that the bound holds for a chunked body too; a small request
// comes in a header, percent-encoded, with no body: the browser sends a body
// on a path of its own that costs a millisecond or two per request.
std::optional<json> jsonRequest(const httplib::Request& req, httplib::Response& res,
                                const httplib::ContentReader& reader) {
    std::string text;
    bool tooLarge = false;
    reader([&](const char* data, std::size_t length) {
        // Tested before appending, so text stays within kMaxBody; returning false ends the
        // reading.
        if (text.size() + length > DialogServer::kMaxBody) {
            tooLarge = true;
            return false;
        }
        text.append(data, length);
        return true;
    });
    if (tooLarge) {
        // The rest of the body is unread, and on a kept connection it would be taken for the next
        // request.
        res.set_header("Connection", "close");
        refuse(res, 413, "the request is too large");
        return std::nullopt;
    }
    // A body wins over the header, which is looked at just when no body arrived.
    if (text.empty() && req.has_header(DialogServer::kRequestHeader.data())) {
        auto decoded = percentDecoded(req.get_header_value(DialogServer::kRequestHeader.data()));
        if (!decoded) {
            refuse(res, 400, "the request header is not percent-encoded");
            return std::nullopt;
        }
        text = std::move(*decoded);
    }
    // An empty request stands for an empty object. Parsing with exceptions off gives a discarded
    // value for bad JSON, caught below together with arrays and plain values.
    json parsed = text.empty() ? json::object() : json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        refuse(res, 400, "the request is not a JSON object");
        return std::nullopt;
    }
    return parsed;
}

// A small non-negative decimal from a path segment; none for anything else.
std::optional<int> smallIndex(const std::string& text) {
    // Four digits cap the value at 9999, so the arithmetic below cannot overflow. Leading zeros
    // pass: "007" is 7.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

// Reads the listed files into memory up front and returns an error naming the first that cannot be
// opened; entries read before it stay in assets.
std::optional<std::string> WebAssets::load(const std::filesystem::path& folder, WebAssets& assets) {
    for (const AssetFile& asset : kAssetFiles) {
        std::ifstream in(folder / asset.file, std::ios::binary);
        if (!in) return (folder / asset.file).string() + ": cannot be read";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        assets.byPath[asset.path] = {asset.contentType, bytes.str()};
    }
    return std::nullopt;
}

// Every route: the method, the path, whether it is something the user did,
// and its handler. Paths outside this table and the asset table are 404.
const DialogServer::Route DialogServer::kRoutes[] = {
    {"GET", "/api/state", true, &DialogServer::getState},
    {"GET", "/api/dump", false, &DialogServer::getDump},
    {"GET", "/api/job", false, &DialogServer::getJob},
    {"GET", R"(/preview/([0-9a-f]+)/(\d+)/(\d+))", false, &DialogServer::getPreviewSheet},
    {"GET", R"(/help/([0-9a-f]+)/(\d+))", false, &DialogServer::getHelpPage},
    {"POST", "/api/action", true, &DialogServer::postAction},
    {"POST", "/api/general", true, &DialogServer::postGeneral},
    {"POST", "/api/show", true, &DialogServer::postShow},
    {"POST", "/api/help", true, &DialogServer::postHelp},
    {"POST", "/api/print", true, &DialogServer::postPrint},
    {"POST", "/api/cancel", true, &DialogServer::postCancel},
    {"POST", "/api/preview", true, &DialogServer::postPreview},
    {"POST", "/api/closing", false, &DialogServer::postClosing},
};

// The server is set up but not yet bound. Both times start at now, so a caller measuring silence
// counts from construction.
DialogServer::DialogServer(DialogSession& session, TaskLoop& loop, WebAssets assets,
                           std::ostream& log)
    : session_(session), loop_(loop), assets_(std::move(assets)), log_(log),
      server_(std::make_unique<httplib::Server>()), lastRequest_(Clock::now()),
      lastUserAction_(Clock::now()) {
    configure();
}

DialogServer::~DialogServer() {
    stop();
}

void DialogServer::configure() {
    httplib::Server& s = *server_;
    // Set before bind: accepted sockets take the listening socket's options.
    s.set_tcp_nodelay(true);
    // Without this the server would close a connection after a set number of requests.
    s.set_keep_alive_max_count(std::numeric_limits<std::size_t>::max());
    const auto silent = static_cast<time_t>(kSilentConnection.count());
    s.set_keep_alive_timeout(silent);
    s.set_read_timeout(silent, 0);
    s.set_write_timeout(silent, 0);
    s.set_payload_max_length(kMaxBody);
    // The server calls this when it starts listening and owns the queue it gets.
    s.new_task_queue = [] { return new ConnectionThreads(kMaxWorkers); };
}

// Port 0 asks the system for a free port. Returns the port in use, or -1 when binding failed, with
// no gate or routes made.
int DialogServer::bind(int port) {
    int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                          : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) return -1;
    // The gate needs the real port, so it comes after binding; the routes follow because their
    // handlers dereference gate_.
    gate_ =
        std::make_unique<RequestGate>(RequestGate::makeToken(), RequestGate::makeToken(), bound);
    routes();
    return bound;
}

void DialogServer::start() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

void DialogServer::stop() {
    // Stopping makes the listener return once its workers are joined, so a call from inside a
    // handler would wait for itself. A second call finds nothing to join.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

Clock::time_point DialogServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

Clock::time_point DialogServer::lastUserAction() const {
    std::lock_guard lock(mutex_);
    return lastUserAction_;
}

// Empty when the page has not announced its closing, or when a later api request withdrew it.
std::optional<Clock::time_point> DialogServer::closingSince() const {
    std::lock_guard lock(mutex_);
    return closingSince_;
}

// Without an answer in time the result is none, yet the work may still run later, so it must own
// the request data it captures.
std::optional<json> DialogServer::onDialogThread(TaskLoop::Work work) {
    return loop_.call(std::move(work), kDialogTimeout);
}

void DialogServer::answerFromDialog(httplib::Response& res, TaskLoop::Work work) {
    auto answer = onDialogThread(std::move(work));
    if (!answer) return refuse(res, 503, "the dialog is busy or closing");
    sendJson(res, *answer);
}

void DialogServer::routes() {
    httplib::Server& s = *server_;
    s.set_default_headers({
        {"Content-Security-Policy", std::string(kContentSecurityPolicy)},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
        {"Cross-Origin-Opener-Policy", "same-origin"},
        {"Cross-Origin-Resource-Policy", "same-origin"},
    });
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // Method, path and status only: headers hold the token, bodies access codes.
        std::lock_guard lock(logMutex_);
        log_ << "orvanta-print: " << req.method << ' ' << req.path << ' ' << res.status << '\n';
    });
    // Runs ahead of the routes and assets; Handled stops there, with the refusal that admit has
    // written.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return admit(req, res) ? httplib::Server::HandlerResponse::Unhandled
                               : httplib::Server::HandlerResponse::Handled;
    });

    // Assets from the fixed table only.
    for (const auto& [path, asset] : assets_.byPath) {
        // Points into assets_, which must stay unchanged while the server runs.
        const WebAssets::Asset* a = &asset;
        s.Get(path, [a](const httplib::Request&, httplib::Response& res) {
            res.set_content(a->body, a->contentType.c_str());
        });
    }
    for (const Route& route : kRoutes) {
        if (std::string_view(route.method) == "GET") {
            // The entry is captured by reference, which holds because kRoutes is static.
            s.Get(route.pattern,
                  [this, &route](const httplib::Request& req, httplib::Response& res) {
                      serve(route, req, res, nullptr);
                  });
            continue;
        }
        s.Post(route.pattern, [this, &route](const httplib::Request& req, httplib::Response& res,
                                             const httplib::ContentReader& reader) {
            // When there is no object to pass on, jsonRequest has already sent the refusal.
            if (auto body = jsonRequest(req, res, reader)) serve(route, req, res, *body);
        });
    }
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A refusal written by a handler has a body and is kept; this fills in for paths no route
        // matched.
        if (res.body.empty()) refuse(res, res.status, "not found");
    });
}

bool DialogServer::admit(const httplib::Request& req, httplib::Response& res) {
    using Access = RequestGate::Access;
    // An unknown path is treated as api, so it must pass the gate before it can get a 404.
    Access access = Access::api;
    if (assets_.byPath.count(req.path))
        access = Access::publicFile;
    else if (req.path.starts_with("/preview/") || req.path.starts_with("/help/"))
        access = Access::byMediaKey;
    std::string host = req.get_header_value("Host");
    std::string token = req.get_header_value(std::string(RequestGate::kTokenHeader).c_str());
    std::string origin = req.get_header_value("Origin");
    if (auto why = gate_->refusal({req.method, host, token, origin, access})) {
        refuse(res, 403, *why);
        return false;
    }
    // No compression on the loopback: brotli took 5 ms of every answer.
    // The request is a plain object of the server's, handed over as const.
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    // Page files and media do not count as a sign of life. An api request also withdraws an
    // announced closing, as when the page was reloaded.
    if (access == Access::api) {
        std::lock_guard lock(mutex_);
        lastRequest_ = Clock::now();
        closingSince_.reset();
    }
    return true;
}

void DialogServer::serve(const Route& route, const httplib::Request& req, httplib::Response& res,
                         const json& body) {
    // Noted before the handler runs, so time spent waiting for the dialog does not shift it.
    if (route.userAction) {
        std::lock_guard lock(mutex_);
        lastUserAction_ = Clock::now();
    }
    (this->*route.handler)(req, res, body);
}

void DialogServer::getState(const httplib::Request& req, httplib::Response& res, const json&) {
    pageLoaded_ = true;
    const bool again = req.has_param("again");
    answerFromDialog(res, [this, again] { return session_.state(true, !again); });
}

void DialogServer::getDump(const httplib::Request&, httplib::Response& res, const json&) {
    answerFromDialog(res, [this] { return session_.dump(); });
}

void DialogServer::postAction(const httplib::Request&, httplib::Response& res, const json& r) {
    // r is copied into the work, since this function may return on a timeout before the work runs.
    answerFromDialog(res, [this, r] { return session_.act(r); });
}

void DialogServer::postGeneral(const httplib::Request&, httplib::Response& res, const json& r) {
    answerFromDialog(res, [this, r] { return session_.changeGeneral(r); });
}

void DialogServer::postShow(const httplib::Request&, httplib::Response& res, const json& r) {
    auto it = r.find("tab");
    if (it == r.end() || !it->is_number_integer()) return refuse(res, 400, "no tab named");
    answerFromDialog(res, [this, tab = it->get<int>()] { return session_.showTab(tab); });
}

void DialogServer::postHelp(const httplib::Request&, httplib::Response& res, const json& r) {
    auto it = r.find("panel");
    if (it == r.end() || !it->is_number_integer()) return refuse(res, 400, "no panel named");
    answerFromDialog(res, [this, panel = it->get<int>()] {
        json u = session_.showHelp(panel);
        // Added only when the session's answer holds "help". The key is in the path because a
        // browser loading a page by address sends no custom header; for panel 2 the path is
        // /help/, the key, then /2.
        if (u.contains("help"))
            u["help"]["url"] = "/help/" + gate_->mediaKey() + "/" + std::to_string(panel);
        return u;
    });
}

void DialogServer::postPrint(const httplib::Request&, httplib::Response& res, const json&) {
    answerFromDialog(res, [this] { return session_.print(); });
}

void DialogServer::postCancel(const httplib::Request&, httplib::Response& res, const json&) {
    answerFromDialog(res, [this] {
        json answer = session_.cancel();
        // Set within the work, so it holds even if the answer comes too late for this request.
        sawTheEnd_ = true;
        return answer;
    });
}

void DialogServer::postPreview(const httplib::Request&, httplib::Response& res, const json&) {
    // Shared: work that times out here may still run later on the dialog thread.
    auto request = std::make_shared<std::optional<PreviewRequest>>();
    // The dialog thread just collects the request; rendering follows on this worker and leaves the
    // dialog free.
    auto answer = onDialogThread([this, request] {
        json u;
        *request = session_.previewRequest(u);
        return u;
    });
    if (!answer) return refuse(res, 503, "the dialog is busy or closing");
    // Nothing to render: what the session put in u goes out as it is.
    if (!*request) return sendJson(res, *answer);
    PreviewResult result = renderPreview(**request);
    json sheets = json::array();
    auto images = std::make_shared<PreviewImages>();
    int generation = 0;
    {
        std::lock_guard lock(mutex_);
        // Numbered after rendering, so of two overlapping requests the one that reaches this lock
        // later gets the higher number.
        generation = ++previewGeneration_;
    }
    const std::string base = "/preview/" + gate_->mediaKey() + "/" + std::to_string(generation);
    for (std::size_t i = 0; i < result.sheets.size(); ++i) {
        // Sheets count from 0: the third sheet of generation 4 ends in /4/2.
        sheets.push_back({{"url", base + "/" + std::to_string(i)},
                          {"mark", result.sheets[i].mark},
                          {"label", result.sheets[i].label}});
        images->png.push_back(std::move(result.sheets[i].png));
    }
    {
        std::lock_guard lock(mutex_);
        // If a newer generation was numbered meanwhile, its images must not be replaced by these.
        // Stored ahead of the answer, so the page cannot ask for the sheets too early.
        if (generation == previewGeneration_) preview_ = images;
    }
    (*answer)["preview"] = std::move(sheets);
    if (!result.error.empty()) (*answer)["error"] = result.error;
    sendJson(res, *answer);
}

void DialogServer::getPreviewSheet(const httplib::Request& req, httplib::Response& res,
                                   const json&) {
    if (!gate_->mediaKeyMatches(req.matches[1].str())) return refuse(res, 404, "no such sheet");
    auto generation = smallIndex(req.matches[2]);
    auto index = smallIndex(req.matches[3]);
    std::shared_ptr<const PreviewImages> images;
    {
        std::lock_guard lock(mutex_);
        // Only the current generation is served. The shared pointer keeps its images alive after
        // the lock is released, even if a new preview replaces them.
        if (generation && *generation == previewGeneration_) images = preview_;
    }
    // One answer covers a malformed number, an old generation and an index past the end.
    if (!images || !index || static_cast<std::size_t>(*index) >= images->png.size())
        return refuse(res, 404, "no such sheet");
    res.set_content(images->png[static_cast<std::size_t>(*index)], "image/png");
}

void DialogServer::getJob(const httplib::Request&, httplib::Response& res, const json&) {
    auto job = session_.job();
    if (!job) return sendJson(res, {{"job", nullptr}, {"phase", "open"}});
    JobStatus status = queryJob(job->queue, job->id);
    // A held job counts as an end too, since it does not proceed until it is released.
    if (status.finished || status.state == "held") sawTheEnd_ = true;
    sendJson(res, {{"job",
                    {{"id", status.id},
                     {"queue", job->queue},
                     {"state", status.state},
                     {"message", status.message},
                     {"reasons", status.reasons},
                     {"finished", status.finished},
                     {"error", status.error}}},
                   {"phase", "printed"}});
}

void DialogServer::postClosing(const httplib::Request&, httplib::Response& res, const json&) {
    std::lock_guard lock(mutex_);
    // admit cleared the mark for this same request, so setting it here comes after that and lasts
    // until the next api request.
    closingSince_ = Clock::now();
    res.status = 204;
}

void DialogServer::getHelpPage(const httplib::Request& req, httplib::Response& res, const json&) {
    if (!gate_->mediaKeyMatches(req.matches[1].str()))
        return refuse(res, 404, "no help page was opened for that panel");
    auto index = smallIndex(req.matches[2]);
    // The request supplies a number only; the file's path comes from the session.
    auto page = index ? session_.helpPage(*index) : std::nullopt;
    if (!page) return refuse(res, 404, "no help page was opened for that panel");
    std::ifstream in(*page, std::ios::binary);
    if (!in) return refuse(res, 404, "the help page cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // set_header adds a value beside an existing one, so the defaults must go first; with two
    // policies the browser would enforce both.
    res.headers.erase("Content-Security-Policy");
    res.headers.erase("X-Frame-Options");
    res.set_header("Content-Security-Policy", std::string(kHelpContentSecurityPolicy));
    // Lets the dialog's own page show the help in a frame, which the default DENY forbids.
    res.set_header("X-Frame-Options", "SAMEORIGIN");
    res.set_content(bytes.str(), "text/html; charset=utf-8");
}

} // namespace orv
