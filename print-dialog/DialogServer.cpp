#include "DialogServer.hpp"

#include <fstream>
#include <httplib.h>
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
constexpr AssetFile kAssetFiles[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/dialog.js", "dialog.js", "text/javascript; charset=utf-8"},
    {"/dialog.css", "dialog.css", "text/css; charset=utf-8"},
    {"/favicon.svg", "favicon.svg", "image/svg+xml"},
};

void sendJson(httplib::Response& res, const json& body, int status = 200) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& why) {
    sendJson(res, {{"error", why}}, status);
}

// The request's JSON object, or none (the answer is then set).
std::optional<json> body(const httplib::Request& req, httplib::Response& res) {
    json parsed = json::parse(req.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        refuse(res, 400, "the request is not a JSON object");
        return std::nullopt;
    }
    return parsed;
}

// A small non-negative decimal from a path segment; none for anything else.
std::optional<int> smallIndex(const std::string& text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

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

DialogServer::DialogServer(DialogSession& session, TaskLoop& loop, WebAssets assets,
                           std::ostream& log)
    : session_(session), loop_(loop), assets_(std::move(assets)), log_(log),
      server_(std::make_unique<httplib::Server>()), lastRequest_(Clock::now()) {}

DialogServer::~DialogServer() {
    stop();
}

int DialogServer::bind(int port) {
    int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                          : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) return -1;
    gate_ = std::make_unique<RequestGate>(RequestGate::makeToken(), bound);
    routes();
    return bound;
}

void DialogServer::start() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

void DialogServer::stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

Clock::time_point DialogServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

std::optional<Clock::time_point> DialogServer::closingSince() const {
    std::lock_guard lock(mutex_);
    return closingSince_;
}

std::optional<json> DialogServer::onDialogThread(TaskLoop::Work work) {
    return loop_.call(std::move(work), kDialogTimeout);
}

void DialogServer::routes() {
    httplib::Server& s = *server_;
    s.set_payload_max_length(1 << 20);
    s.set_keep_alive_timeout(30);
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
        // Method, path and status only: the query holds the token on the first
        // request, cookies hold it later, and bodies hold access codes.
        std::lock_guard lock(logMutex_);
        log_ << "orvanta-print: " << req.method << ' ' << req.path << ' ' << res.status << '\n';
    });

    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        std::optional<std::string> queryToken;
        if (req.has_param("token")) queryToken = req.get_param_value("token");
        std::string host = req.get_header_value("Host");
        std::string cookie = req.get_header_value("Cookie");
        std::string origin = req.get_header_value("Origin");
        std::optional<std::string_view> query;
        if (queryToken) query = *queryToken;
        if (auto why = gate_->refusal({req.method, host, cookie, origin, query})) {
            refuse(res, 403, *why);
            return httplib::Server::HandlerResponse::Handled;
        }
        {
            std::lock_guard lock(mutex_);
            lastRequest_ = Clock::now();
            closingSince_.reset();
        }
        // The start address: keep the token in a cookie the page's scripts
        // cannot read, and take it out of the address bar and the history.
        if (queryToken) {
            res.set_header("Set-Cookie", gate_->cookieHeader());
            res.set_redirect("/", 303);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // Assets from the fixed table only.
    for (const auto& [path, asset] : assets_.byPath) {
        const WebAssets::Asset* a = &asset;
        s.Get(path, [this, a, path = path](const httplib::Request&, httplib::Response& res) {
            if (path == "/") pageLoaded_ = true;
            res.set_content(a->body, a->contentType.c_str());
        });
    }

    s.Get("/api/state", [this](const httplib::Request&, httplib::Response& res) {
        auto answer = onDialogThread([this] { return session_.state(true); });
        if (!answer) return refuse(res, 503, "the dialog is busy or closing");
        sendJson(res, *answer);
    });

    // The panels' own trees, for checking the page against them.
    s.Get("/api/dump", [this](const httplib::Request&, httplib::Response& res) {
        auto answer = onDialogThread([this] { return session_.dump(); });
        if (!answer) return refuse(res, 503, "the dialog is busy or closing");
        sendJson(res, *answer);
    });

    auto dialogPost = [this](const char* path, std::function<json(const json&)> handler) {
        server_->Post(path, [this, handler](const httplib::Request& req, httplib::Response& res) {
            auto request = body(req, res);
            if (!request) return;
            auto answer = onDialogThread([&handler, request] { return handler(*request); });
            if (!answer) return refuse(res, 503, "the dialog is busy or closing");
            sendJson(res, *answer);
        });
    };
    dialogPost("/api/action", [this](const json& r) { return session_.act(r); });
    dialogPost("/api/general", [this](const json& r) { return session_.changeGeneral(r); });
    dialogPost("/api/show", [this](const json& r) {
        auto it = r.find("tab");
        if (it == r.end() || !it->is_number_integer()) return json{{"error", "no tab named"}};
        return session_.showTab(it->get<int>());
    });
    dialogPost("/api/help", [this](const json& r) {
        auto it = r.find("panel");
        if (it == r.end() || !it->is_number_integer()) return json{{"error", "no panel named"}};
        return session_.showHelp(it->get<int>());
    });
    dialogPost("/api/print", [this](const json&) { return session_.print(); });
    dialogPost("/api/cancel", [this](const json&) {
        json answer = session_.cancel();
        sawTheEnd_ = true;
        return answer;
    });

    s.Post("/api/preview", [this](const httplib::Request&, httplib::Response& res) {
        std::optional<PreviewRequest> request;
        auto answer = onDialogThread([this, &request] {
            json u;
            request = session_.previewRequest(u);
            return u;
        });
        if (!answer) return refuse(res, 503, "the dialog is busy or closing");
        if (!request) return sendJson(res, *answer);
        PreviewResult result = renderPreview(*request);
        json sheets = json::array();
        auto images = std::make_shared<PreviewImages>();
        int generation = 0;
        {
            std::lock_guard lock(mutex_);
            generation = ++previewGeneration_;
        }
        for (std::size_t i = 0; i < result.sheets.size(); ++i) {
            sheets.push_back(
                {{"url", "/preview/" + std::to_string(generation) + "/" + std::to_string(i)},
                 {"mark", result.sheets[i].mark},
                 {"label", result.sheets[i].label}});
            images->png.push_back(std::move(result.sheets[i].png));
        }
        {
            std::lock_guard lock(mutex_);
            if (generation == previewGeneration_) preview_ = images;
        }
        (*answer)["preview"] = std::move(sheets);
        if (!result.error.empty()) (*answer)["error"] = result.error;
        sendJson(res, *answer);
    });

    s.Get(R"(/preview/(\d+)/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto generation = smallIndex(req.matches[1]);
        auto index = smallIndex(req.matches[2]);
        std::shared_ptr<const PreviewImages> images;
        {
            std::lock_guard lock(mutex_);
            if (generation && *generation == previewGeneration_) images = preview_;
        }
        if (!images || !index || static_cast<std::size_t>(*index) >= images->png.size())
            return refuse(res, 404, "no such sheet");
        res.set_content(images->png[static_cast<std::size_t>(*index)], "image/png");
    });

    s.Get("/api/job", [this](const httplib::Request&, httplib::Response& res) {
        auto job = session_.job();
        if (!job) return sendJson(res, {{"job", nullptr}, {"phase", "open"}});
        JobStatus status = queryJob(job->queue, job->id);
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
    });

    s.Post("/api/closing", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        closingSince_ = Clock::now();
        res.status = 204;
    });

    s.Get(R"(/help/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto index = smallIndex(req.matches[1]);
        auto page = index ? session_.helpPage(*index) : std::nullopt;
        if (!page) return refuse(res, 404, "no help page was opened for that panel");
        std::ifstream in(*page, std::ios::binary);
        if (!in) return refuse(res, 404, "the help page cannot be read");
        std::ostringstream bytes;
        bytes << in.rdbuf();
        res.headers.erase("Content-Security-Policy");
        res.headers.erase("X-Frame-Options");
        res.set_header("Content-Security-Policy", std::string(kHelpContentSecurityPolicy));
        res.set_header("X-Frame-Options", "SAMEORIGIN");
        res.set_content(bytes.str(), "text/html; charset=utf-8");
    });

    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) refuse(res, res.status, "not found");
    });
}

} // namespace orv
