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
    // A callback may add or remove hooks: iterate over a snapshot of the ids.
    std::vector<int> ids;
    for (auto& e : entries())
        if (e.point == point) ids.push_back(e.id);
    for (int id : ids) {
        for (auto& e : entries()) {
            if (e.id == id) {
                auto cb = e.callback;
                cb();
                break;
            }
        }
    }
}

}  // namespace engine
