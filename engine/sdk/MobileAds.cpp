/*
 * Holds the ads settings and the list of live banners in memory, and a log of ad events in a file.
 * One mutex guards both, and it is not recursive, so no method here may call another while holding
 * it. The reset hook clears the memory side and leaves the record file as it is.
 */
#include "engine/sdk/MobileAds.h"

#include <algorithm>
#include <mutex>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/sdk/BannerView.h"

namespace engine {
namespace {

struct AdsState {
    std::mutex mutex;
    std::optional<std::string> appId;
    std::optional<std::string> noFill;
    // Weak references, so this list does not keep a banner alive after its owners let go.
    std::vector<std::weak_ptr<BannerView>> banners;
};

// Takes no lock itself: initialisation of function statics is already thread-safe, and callers
// lock the mutex inside the state it returns. The reset hook locks because other threads may be
// using the fields it clears.
AdsState& state() {
    static AdsState s;
    static const bool resetHook = (FrameHooks::Add(FrameHooks::Point::Reset,
                                                   [] {
                                                       std::lock_guard lock(s.mutex);
                                                       s.appId.reset();
                                                       s.noFill.reset();
                                                       s.banners.clear();
                                                   }),
                                   true);
    (void)resetHook;
    return s;
}

std::string RecordPath() { return Application::persistentDataPath() + "/ads/record"; }

/// Record lines are "<event> <unit>": nothing that could break a line reaches the file.
std::string OneLine(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return out;
}

}  // namespace

void MobileAds::Initialize(std::string_view appId) {
    std::lock_guard lock(state().mutex);
    state().appId = std::string(appId);
}

bool MobileAds::isInitialized() {
    std::lock_guard lock(state().mutex);
    return state().appId.has_value();
}

std::string MobileAds::appId() {
    std::lock_guard lock(state().mutex);
    return state().appId.value_or("");
}

void MobileAds::SetNoFill(std::optional<std::string> message) {
    std::lock_guard lock(state().mutex);
    state().noFill = std::move(message);
}

std::optional<std::string> MobileAds::noFill() {
    std::lock_guard lock(state().mutex);
    return state().noFill;
}

void MobileAds::Track(const std::shared_ptr<BannerView>& banner) {
    std::lock_guard lock(state().mutex);
    // Dropping expired entries on each addition keeps the list from growing with every banner ever
    // made. A banner that is destroyed but still referenced stays listed, and banners() filters it
    // out.
    std::erase_if(state().banners, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
    state().banners.push_back(banner);
}

std::vector<std::shared_ptr<BannerView>> MobileAds::banners() {
    std::lock_guard lock(state().mutex);
    std::vector<std::shared_ptr<BannerView>> out;
    // lock() tests and takes shared ownership in one step, so the banner cannot vanish between the
    // check and its use by the caller.
    for (auto& weak : state().banners)
        if (auto b = weak.lock(); b && !b->isDestroyed()) out.push_back(b);
    return out;
}

std::vector<std::string> MobileAds::record() {
    std::lock_guard lock(state().mutex);
    std::vector<std::string> out;
    // With no record yet the text is empty and the result is an empty list.
    std::stringstream in(AtomicFile::Read(RecordPath()).value_or(""));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

void MobileAds::Record(std::string_view event, std::string_view adUnitId) {
    // The lock spans the read, the append and the write; otherwise two threads could start from
    // the same text and one event would be lost.
    std::lock_guard lock(state().mutex);
    std::string text = AtomicFile::Read(RecordPath()).value_or("");
    text += OneLine(event) + " " + OneLine(adUnitId) + "\n";
    std::string error;
    // The folder must exist before the write, and the write is not tried if creating it fails.
    // Failure is only logged, so callers carry on without the event.
    if (!AtomicFile::CreateDirectories(Application::persistentDataPath() + "/ads", 0700) ||
        !AtomicFile::Write(RecordPath(), text, 0600, &error))
        Log::Error("The ads SDK could not write its record: " + error);
}

}  // namespace engine
