#pragma once

#include "DialogSession.hpp"
#include "RequestGate.hpp"
#include "TaskLoop.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace orv {

// The page's own files, read once from the data folder at start. Requests
// name them only through this fixed table: no part of a request path ever
// reaches the file system.
struct WebAssets {
    struct Asset {
        std::string contentType;
        std::string body;
    };
    std::map<std::string, Asset, std::less<>> byPath; // "/", "/main.js", ...
    // Reads index.html, the script modules, dialog.css and favicon.svg; an error text when one is
    // missing.
    static std::optional<std::string> load(const std::filesystem::path& folder, WebAssets& assets);
};

// The rendered sheets of the last preview, kept in memory.
struct PreviewImages {
    std::vector<std::string> png;
};

// The dialog's HTTP server on the loopback. Every request passes the
// RequestGate; answers carry a strict Content-Security-Policy and no CORS
// headers. The log names the method, path and status only: never a query, a
// header or a body, where the token and the access codes travel.
//
// Connections: Nagle is off (an answer's headers and body go out at once
// instead of waiting for the browser's delayed acknowledgement), a connection
// serves any number of requests, every connection has a worker of its own (up
// to kMaxWorkers), and one that stays silent is closed after
// kSilentConnection, so that idle sockets cannot hold up the page's requests.
// A body is read up to kMaxBody, however it is framed (chunked included).
class DialogServer {
  public:
    DialogServer(DialogSession& session, TaskLoop& loop, WebAssets assets, std::ostream& log);
    ~DialogServer();

    // Binds 127.0.0.1 on a free port (or `port`), makes the run's token; the
    // port, or -1 when nothing could be bound.
    int bind(int port = 0);
    // Serves on a thread of its own until stop().
    void start();
    void stop();
    const RequestGate& gate() const { return *gate_; }

    // For the program's end: when the page last asked anything, when the user
    // last did something (a poll is not an action), whether the page has
    // loaded at all, and whether it said it is going away.
    std::chrono::steady_clock::time_point lastRequest() const;
    std::chrono::steady_clock::time_point lastUserAction() const;
    bool pageLoaded() const { return pageLoaded_; }
    std::optional<std::chrono::steady_clock::time_point> closingSince() const;
    // The page has seen the printed job end (or the dialog cancelled).
    bool pageSawTheEnd() const { return sawTheEnd_; }

    static constexpr std::size_t kMaxBody = 1 << 20;
    // Where the page puts a small request instead of the body.
    static constexpr std::string_view kRequestHeader = "X-Orvanta-Request";
    static constexpr std::chrono::seconds kSilentConnection{5};
    // Every open connection gets a thread of its own, up to this many.
    static constexpr std::size_t kMaxWorkers = 512;

    static constexpr std::string_view kContentSecurityPolicy =
        "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
        "connect-src 'self'; frame-src 'self'; form-action 'none'; frame-ancestors 'none'; "
        "base-uri 'none'";
    // Help pages come from the panels' bundles: shown in a sandboxed frame
    // that runs no script and loads nothing.
    static constexpr std::string_view kHelpContentSecurityPolicy =
        "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'; sandbox; "
        "frame-ancestors 'self'";

  private:
    using Handler = void (DialogServer::*)(const httplib::Request&, httplib::Response&,
                                           const nlohmann::json& body);
    struct Route {
        const char* method; // GET or POST (a POST's body is a JSON object)
        const char* pattern;
        bool userAction; // counts against --idle
        Handler handler;
    };
    static const Route kRoutes[];

    void configure();
    void routes();
    // The gate every request passes first: false after refusing it with 403;
    // true lets it through (an API request counts as activity).
    bool admit(const httplib::Request& req, httplib::Response& res);
    void serve(const Route& route, const httplib::Request& req, httplib::Response& res,
               const nlohmann::json& body);
    std::optional<nlohmann::json> onDialogThread(TaskLoop::Work work);
    // Answers the dialog thread's update, or 503 when it did not come in time.
    void answerFromDialog(httplib::Response& res, TaskLoop::Work work);

    void getState(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void getDump(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void getJob(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void getPreviewSheet(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void getHelpPage(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void postAction(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void postGeneral(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void postShow(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void postHelp(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void postPrint(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void postCancel(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void postPreview(const httplib::Request&, httplib::Response&, const nlohmann::json&);
    void postClosing(const httplib::Request&, httplib::Response&, const nlohmann::json&);

    DialogSession& session_;
    TaskLoop& loop_;
    WebAssets assets_;
    std::ostream& log_;
    std::mutex logMutex_;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<RequestGate> gate_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::chrono::steady_clock::time_point lastRequest_;
    std::chrono::steady_clock::time_point lastUserAction_;
    std::optional<std::chrono::steady_clock::time_point> closingSince_;
    std::atomic<bool> pageLoaded_ = false;
    std::atomic<bool> sawTheEnd_ = false;
    std::shared_ptr<const PreviewImages> preview_;
    int previewGeneration_ = 0;
};

} // namespace orv
