// The online service under load beside a trivial server on the same HTTP library with the same HTTP settings, both
// on loopback in this process. Each client is a thread with its own session, logged in to its own account, sending
// one request after the other (closed loop) for a fixed time: the encrypted ping, or an account update, over a new
// connection per request or over one kept connection. One line per scene and client count:
//   scene=<name> clients=<n> service_rps=<requests/s> trivial_rps=<requests/s> ratio=<service/trivial> p99_ms=<ms>
// p99_ms is the service's. Then the kept-connection ping with the service on PostgreSQL (a private cluster this
// program starts), as one instance or two on one database with the clients spread over them:
//   scene=ping_pg instances=<k> clients=<n> service_rps=<requests/s> p99_ms=<ms>
// Requests that fail are counted on stderr. Scene names given as arguments run only those (for profiling one of
// them).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TestClient.h"
#include "server/HttpSettings.h"
#include "server/VornaService.h"

namespace {

using Clock = std::chrono::steady_clock;
using server_test::Json;
using server_test::TestClient;

constexpr const char* kAppId = "service-load";
constexpr const char* kAppSecret = "service-load-secret";
constexpr auto kMeasured = std::chrono::milliseconds(1500);
const int kClientCounts[] = {1, 8, 32, 128};

struct Scene {
    const char* name;
    bool update;  ///< an account update, else the encrypted ping
    bool reused;  ///< one kept connection per client, else a new one per request
};
const Scene kScenes[] = {
    {"ping_new", false, false},
    {"ping_reused", false, true},
    {"update_new", true, false},
    {"update_reused", true, true},
};

struct Result {
    double rps = 0;
    double p99Ms = 0;
    long errors = 0;
};

/// The accounts the clients log in to, made once.
struct Account {
    std::string name;
    int64_t id = 0;
};

class Trivial {
public:
    explicit Trivial(const server::ServiceSettings& settings) {
        server::HttpSettings::Apply(http_, settings);
        for (const char* path : {"/server.php", "/users.php"})
            http_.Post(path, [](const httplib::Request&, httplib::Response& res) {
                res.set_content(R"({"success": true, "message": ""})", "application/json");
            });
        port_ = server::HttpSettings::Bind(http_, "127.0.0.1", 0);
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::yield();
    }
    ~Trivial() {
        http_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
};

bool Succeeded(const Json& reply) { return reply.is_object() && reply.value("success", false) == true; }

double Percentile(std::vector<double>& ms, double p) {
    if (ms.empty()) return 0;
    size_t k = std::min(ms.size() - 1, size_t(p * double(ms.size())));
    std::nth_element(ms.begin(), ms.begin() + long(k), ms.end());
    return ms[k];
}

/// Runs `scene` with `clients` threads against the servers on `ports` (client c on ports[c % size]); `service`
/// says whether they speak the protocol (handshake and login first) or are the trivial server.
Result Drive(const std::vector<int>& ports, bool service, const Scene& scene, int clients,
             const std::vector<Account>& accounts) {
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::vector<long> requests(size_t(clients), 0), errors(size_t(clients), 0);
    std::barrier ready(clients + 1);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            TestClient client(ports[size_t(c) % ports.size()], kAppId, kAppSecret);
            client.http().set_tcp_nodelay(true);  // as the game's web requests (libcurl) send
            client.http().set_keep_alive(scene.reused);
            const Account& account = accounts[size_t(c)];
            if (!service) client.DrawKey();
            bool connected = !service || (client.Handshake() && Succeeded(client.Login(account.name, "pw")) &&
                                          Succeeded(client.Ping()));
            if (!connected) ++errors[size_t(c)];
            ready.arrive_and_wait();
            for (long n = 0; connected && !stop; ++n) {
                auto start = Clock::now();
                Json reply = scene.update ? client.Call("users.php", "update",
                                                        {{"Id", std::to_string(account.id)},
                                                         {"Username", account.name},
                                                         {"CustomData", "{\"score\": " + std::to_string(n) + "}"}})
                                          : client.Call("server.php", "ping");
                latencies[size_t(c)].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                ++requests[size_t(c)];
                if (!Succeeded(reply)) ++errors[size_t(c)];
            }
        });
    }
    ready.arrive_and_wait();
    auto start = Clock::now();
    std::this_thread::sleep_for(kMeasured);
    stop = true;
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    Result result;
    std::vector<double> all;
    long total = 0;
    for (int c = 0; c < clients; ++c) {
        all.insert(all.end(), latencies[size_t(c)].begin(), latencies[size_t(c)].end());
        total += requests[size_t(c)];
        result.errors += errors[size_t(c)];
    }
    result.rps = double(total) / seconds;
    result.p99Ms = Percentile(all, 0.99);
    return result;
}

std::vector<Account> MakeAccounts(int port) {
    int most = *std::max_element(std::begin(kClientCounts), std::end(kClientCounts));
    std::vector<Account> accounts;
    TestClient maker(port, kAppId, kAppSecret);
    maker.Handshake();
    for (int i = 0; i < most; ++i) {
        std::string name = "load" + std::to_string(i);
        Json made = maker.Create(name, "pw");
        accounts.push_back({name, TestClient::Message(made).value("Id", int64_t(0))});
    }
    return accounts;
}

/// The ping_pg lines: one and two instances on one database of a private PostgreSQL cluster.
void DrivePostgres(server::ServiceSettings settings, const std::filesystem::path& root) {
    std::filesystem::path cluster = root / "postgres";
    std::string script = VORNA_POSTGRES_CLUSTER;
    if (std::system((script + " start " + cluster.string()).c_str()) != 0) return;
    std::string url;
    std::getline(std::ifstream(cluster / "url"), url);
    if (url.empty()) {
        std::fprintf(stderr, "service_load: no ping_pg lines: PostgreSQL did not start\n");
        return;
    }
    settings.database = url + "/postgres";
    {
        std::vector<std::unique_ptr<server::VornaService>> instances;
        std::vector<int> ports;
        std::vector<Account> accounts;
        const Scene ping{"ping_pg", false, true};
        for (int k = 1; k <= 2; ++k) {
            instances.push_back(std::make_unique<server::VornaService>(settings));
            if (instances.back()->Start() == 0) {
                std::fprintf(stderr, "service_load: an instance did not start: %s\n",
                             instances.back()->error().c_str());
                break;
            }
            ports.push_back(instances.back()->port());
            if (accounts.empty()) accounts = MakeAccounts(ports[0]);
            for (int clients : kClientCounts) {
                Result mine = Drive(ports, true, ping, clients, accounts);
                std::printf("scene=%s instances=%d clients=%d service_rps=%.0f p99_ms=%.2f\n", ping.name, k, clients,
                            mine.rps, mine.p99Ms);
                std::fflush(stdout);
                if (mine.errors > 0)
                    std::fprintf(stderr, "service_load: scene=%s instances=%d clients=%d errors: %ld\n", ping.name, k,
                                 clients, mine.errors);
            }
        }
    }
    std::system((script + " stop " + cluster.string()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> only(argv + 1, argv + argc);
    char pattern[] = "/tmp/service-load-XXXXXX";
    std::filesystem::path root = mkdtemp(pattern);
    server::ServiceSettings settings;
    settings.dataDir = root / "data";
    settings.appId = kAppId;
    settings.appSecret = kAppSecret;
    settings.passwordIterations = 1000;
    server::VornaService service(settings);
    if (service.Start() == 0) {
        std::fprintf(stderr, "service_load: the service did not start: %s\n", service.error().c_str());
        return 1;
    }
    Trivial trivial(settings);

    std::vector<Account> accounts = MakeAccounts(service.port());

    for (const Scene& scene : kScenes) {
        if (!only.empty() && std::find(only.begin(), only.end(), scene.name) == only.end()) continue;
        for (int clients : kClientCounts) {
            Result mine = Drive({service.port()}, true, scene, clients, accounts);
            Result peer = Drive({trivial.port()}, false, scene, clients, accounts);
            std::printf("scene=%s clients=%d service_rps=%.0f trivial_rps=%.0f ratio=%.2f p99_ms=%.2f\n", scene.name,
                        clients, mine.rps, peer.rps, peer.rps > 0 ? mine.rps / peer.rps : 0.0, mine.p99Ms);
            std::fflush(stdout);
            if (mine.errors + peer.errors > 0)
                std::fprintf(stderr, "service_load: scene=%s clients=%d errors: service %ld, trivial %ld\n",
                             scene.name, clients, mine.errors, peer.errors);
        }
    }
    service.Stop();
    if (only.empty() || std::find(only.begin(), only.end(), "ping_pg") != only.end()) DrivePostgres(settings, root);
    std::filesystem::remove_all(root);
    return 0;
}
