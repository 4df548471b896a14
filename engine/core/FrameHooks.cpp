#include "engine/core/FrameHooks.h"

#include <vector>

namespace engine {
namespace {

struct Entry {
    int id;
    FrameHooks::Point point;
    std::function<void()> callback;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
int nextId = 1;

}  // namespace

int FrameHooks::Add(Point point, std::function<void()> callback) {
    int id = nextId++;
    entries().push_back({id, point, std::move(callback)});
    return id;
}

void FrameHooks::Remove(int id) {
    std::erase_if(entries(), [id](const Entry& e) { return e.id == id; });
}

void FrameHooks::Run(Point point) {
    // A callback may add or remove hooks: iterate over a snapshot of the ids, kept in room of its own for each
    // point (a hook at one point may run another point's hooks).
    static std::vector<int> snapshots[static_cast<int>(Point::Reset) + 1];
    std::vector<int>& ids = snapshots[static_cast<int>(point)];
    ids.clear();
    for (auto& e : entries())
        if (e.point == point) ids.push_back(e.id);
    for (size_t i = 0; i < ids.size(); ++i) {
        for (auto& e : entries()) {
            if (e.id == ids[i]) {
                auto cb = e.callback;
                cb();
                break;
            }
        }
    }
}

}  // namespace engine
