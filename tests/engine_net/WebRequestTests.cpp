/*
 * Runs WebRequest against real HTTP and HTTPS servers inside the test process. A request makes
 * progress in WebRequest::Poll but completes in the frame-start hook, so the tests drive both in
 * turn, as runFramesUntilDone does. The fixture gives each test its own server with fixed replies,
 * one that echoes posted forms and one that stalls until teardown. Server handlers run on other
 * threads, while the requests and their callbacks are driven from the test's thread. The TLS test
 * makes its own certificate and expects the request to be refused.
 */
#include <httplib.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/FrameHooks.h"
#include "engine/net/WebRequest.h"

using engine::WebForm;
using engine::WebRequest;

namespace {

// An HTTP server on 127.0.0.1 with an ephemeral port, run on its own thread for the test's lifetime.
template <class ServerType = httplib::Server>
class LoopbackServer {
public:
    // Passes its arguments to the server type, because the TLS server needs its certificate and
    // key paths at construction while the plain one takes none.
    template <class... Args>
    explicit LoopbackServer(Args&&... args) : server(std::forward<Args>(args)...) {}
    // Stopping makes the blocking listen call return, so the join can finish. The joinable check
    // covers an object whose Start was never called; destroying a thread that is still joinable
    // would end the process.
    ~LoopbackServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    // Binds on the calling thread, so the port is known before the first Url call, then waits
    // until the listener is running. Returning earlier would let a request, or the destructor's
    // stop, get ahead of the server.
    void Start() {
        // One request a connection: stopping then never waits for an idle kept-alive connection to time out.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        // The thread holds a pointer to this object, so the object must stay in place until the
        // destructor has joined it.
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }

    ServerType server;
    // Stays 0 until Start has bound the socket, so Url gives a usable address only after that.
    int port = 0;

private:
    std::thread thread_;
};

// Runs frames (the frame-start hook advances transfers) until the request is done; false after ~10 s.
bool runFramesUntilDone(const WebRequest& request) {
    // The bound keeps a request that never finishes from hanging the test run; the caller asserts
    // on the result instead.
    for (int i = 0; i < 1000 && !request.isDone(); ++i) {
        WebRequest::Poll(10);
        engine::FrameHooks::Run(engine::FrameHooks::Point::FrameStart);
    }
    return request.isDone();
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        http.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        http.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        http.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'x'), "application/octet-stream");
        });
        // Holds its reply until TearDown sets released, or for at most 10 seconds, so a test can
        // act on a request that is certain to be unanswered.
        http.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(slowMutex);
            // The predicate covers both a spurious wake-up and a release that came before the wait
            // began.
            slowRelease.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
            res.set_content("late", "text/plain");
        });
        http.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // 19 characters are exactly "multipart/form-data", which drops the boundary that
            // follows it; the URL-encoded type is cut to "application/x-www-f".
            std::string out = req.get_header_value("Content-Type").substr(0, 19) + "\n";
            for (auto& [name, value] : req.params) out += name + "=" + value + "\n";
            // Multipart text fields arrive here too, with no file name or type, so a field prints
            // as "token:::abc".
            for (auto& [name, file] : req.files)
                out += name + ":" + file.filename + ":" + file.content_type + ":" + file.content + "\n";
            res.set_content(out, "text/plain");
        });
        http.Start();
    }
    void TearDown() override {
        {
            // Setting the flag under the mutex keeps the handler from missing the notification
            // between testing the flag and going to sleep. Without the release, shutting the
            // server down could wait out the handler's 10 seconds.
            std::lock_guard lock(slowMutex);
            released = true;
        }
        slowRelease.notify_all();
    }

    LoopbackServer<> http;
    std::mutex slowMutex;
    std::condition_variable slowRelease;
    bool released = false;
};

}  // namespace

TEST_F(WebRequestTest, GetCompletesAtFrameStart) {
    auto request = WebRequest::Get(http.Url("/hello"));
    bool completed = false;
    request->OnCompleted([&] { completed = true; });
    for (int i = 0; i < 1000 && !request->isDone(); ++i) {
        // Network activity alone never completes a request: only the frame's hook does.
        WebRequest::Poll(0);
        // Gives the server thread time to answer, so the 1000 passes span at least a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine::FrameHooks::Run(engine::FrameHooks::Point::FrameStart);
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello world");
    EXPECT_EQ(request->progress(), 1.0f);
    // The count covers all requests, so this also relies on no earlier request still being in
    // flight.
    EXPECT_EQ(WebRequest::activeCount(), 0);
}

TEST_F(WebRequestTest, UrlEncodedPostCarriesTextFields) {
    WebForm form;
    form.AddField("action", "login");
    // Plus, slash, equals, space and ampersand have their own meaning in a URL-encoded body, and
    // the last character takes two UTF-8 bytes. The echo shows the decoded value, so it matches
    // only if each was escaped.
    form.AddField("data", "a+b/c= &d\xC3\xA9");
    auto request = WebRequest::Post(http.Url("/echo"), form);
    ASSERT_TRUE(runFramesUntilDone(*request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "application/x-www-f\naction=login\ndata=a+b/c= &d\xC3\xA9\n");
}

TEST_F(WebRequestTest, MultipartPostCarriesTextAndFileParts) {
    WebForm form;
    form.AddField("token", "abc");
    form.AddBinaryData("shot", {0x89, 'P', 'N', 'G'}, "shot.png", "image/png");
    // The zero byte in the middle would cut the data short if it were handled as a C string. No
    // type is given, so application/octet-stream is expected.
    form.AddBinaryData("blob", {'x', 0, 'y'}, "blob.dat");
    auto request = WebRequest::Post(http.Url("/echo"), form);
    ASSERT_TRUE(runFramesUntilDone(*request));
    EXPECT_EQ(request->error(), "");
    std::string body = request->text();
    EXPECT_EQ(body.substr(0, 19), "multipart/form-data");
    EXPECT_NE(body.find("token:::abc\n"), std::string::npos) << body;
    EXPECT_NE(body.find("shot:shot.png:image/png:\x89PNG\n"), std::string::npos) << body;
    // The length of 43 is spelled out because a string built from the literal alone would end at
    // the zero byte.
    EXPECT_NE(body.find(std::string("blob:blob.dat:application/octet-stream:x\0y\n", 43)), std::string::npos);
}

TEST_F(WebRequestTest, ErrorTexts) {
    auto missing = WebRequest::Get(http.Url("/missing"));
    ASSERT_TRUE(runFramesUntilDone(*missing));
    EXPECT_EQ(missing->responseCode(), 404);
    // An HTTP error status fills in the error text, yet the response code and the body stay
    // readable.
    EXPECT_EQ(missing->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(missing->text(), "nope");

    // A port nothing listens on: bind one without listening, note it, close it.
    int closedPort = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port at 0, which asks the system to choose a free one;
        // getsockname then reads back which it was.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t size = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
        // The port is stored in network byte order and must be converted before it goes into the
        // URL.
        closedPort = ntohs(addr.sin_port);
        ::close(fd);
    }
    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    ASSERT_TRUE(runFramesUntilDone(*refused));
    EXPECT_NE(refused->error(), "");
    // No response ever arrived, so there is no status to report and the code stays 0.
    EXPECT_EQ(refused->responseCode(), 0);

    // A scheme other than HTTP must fail as an ordinary request, with an error and no data, not
    // read a local file.
    auto unsupported = WebRequest::Get("file:///etc/passwd");
    ASSERT_TRUE(runFramesUntilDone(*unsupported));
    EXPECT_NE(unsupported->error(), "");
    EXPECT_TRUE(unsupported->data().empty());
}

TEST_F(WebRequestTest, AbortCompletesAtOnceAndIgnoresTheLateReply) {
    auto request = WebRequest::Get(http.Url("/slow"));
    // A few polls let the transfer get under way, so the abort hits a live request and not one
    // that has yet to start.
    for (int i = 0; i < 5; ++i) WebRequest::Poll(5);
    int completions = 0;
    request->OnCompleted([&] { ++completions; });
    // Completion happens inside this call: the callback has run and the request is no longer
    // active, with no frame hook in between.
    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(WebRequest::activeCount(), 0);
    // Aborting a finished request does nothing, so the callback is not run a second time.
    request->Abort();
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, DownloadProgressAndDroppedReferences) {
    int completions = 0;
    // Watches the request without keeping it alive, so the test can tell who else still owns it.
    std::weak_ptr<WebRequest> weak;
    {
        auto request = WebRequest::Get(http.Url("/big"));
        weak = request;
        request->OnCompleted([&] { ++completions; });
    }
    // The loop keeps a request in flight alive.
    auto request = weak.lock();
    ASSERT_TRUE(request);
    ASSERT_TRUE(runFramesUntilDone(*request));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->data().size(), 1u << 20);
    EXPECT_EQ(request->downloadedBytes(), 1u << 20);
    // This was the last reference in the test; if the pointer has expired, the loop has let go of
    // its own as well.
    request.reset();
    EXPECT_TRUE(weak.expired());
}

namespace {

// A self-signed certificate for "localhost", written as PEM files for the TLS server.
struct SelfSignedCertificate {
    // The process id keeps test processes that run at the same time out of each other's directory.
    // The two paths are built from dir, so it must be declared first.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("webreq-tls-" + std::to_string(::getpid()));
    std::string certPath = (dir / "cert.pem").string();
    std::string keyPath = (dir / "key.pem").string();

    SelfSignedCertificate() {
        std::filesystem::create_directories(dir);
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // Valid from now for 3600 seconds, one hour, so the dates do not explain a rejection.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        // The first -1 lets OpenSSL measure the string, and the second appends the entry at the
        // end of the name.
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-signed. This has
        // to come before X509_sign, because the signature covers every field set so far.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        FILE* f = std::fopen(certPath.c_str(), "w");
        PEM_write_X509(f, cert);
        // Closing flushes the buffered text, so the server finds complete files when it opens
        // them.
        std::fclose(f);
        f = std::fopen(keyPath.c_str(), "w");
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
        X509_free(cert);
        // The certificate does not take over the caller's reference to the key, so both are freed.
        EVP_PKEY_free(key);
    }
    ~SelfSignedCertificate() { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST(WebRequestTls, AnUntrustedCertificateFailsTheRequest) {
    // Declared before the server, so it is destroyed after it and the files exist for as long as
    // the server runs.
    SelfSignedCertificate certificate;
    LoopbackServer<httplib::SSLServer> https(certificate.certPath.c_str(), certificate.keyPath.c_str());
    https.server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    https.Start();
    auto request = WebRequest::Get(https.Url("/", "https"));
    ASSERT_TRUE(runFramesUntilDone(*request));
    EXPECT_NE(request->error(), "");
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    // The handler would have sent a body, so empty data shows that the transfer ended before any
    // of it was accepted.
    EXPECT_TRUE(request->data().empty());
}
