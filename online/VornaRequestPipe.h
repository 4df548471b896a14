#pragma once
#include <cstdint>
#include <deque>
#include <memory>

namespace online {

/// The one-at-a-time request pipe: at most one request holds it, and waiting requests take it in the order they
/// were made. Shared with the waiting routines through tickets, so a routine that ends early (its manager
/// deactivated or destroyed) still frees what it held.
class VornaRequestPipe {
public:
    /// A place in the queue; frees the pipe or the place when dropped.
    class Ticket {
    public:
        explicit Ticket(std::shared_ptr<VornaRequestPipe> pipe);
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

        /// True when the pipe is free and this ticket is first in line.
        bool CanTake() const;
        void Take();
        void Release();

    private:
        std::shared_ptr<VornaRequestPipe> pipe_;
        std::uint64_t id_;
        bool holding_ = false;
        bool released_ = false;
    };

    bool downloading = false;
    bool cancelling = false;
    size_t waitingCount() const { return waiting_.size(); }

private:
    std::deque<std::uint64_t> waiting_;
    std::uint64_t next_ = 1;
};

}  // namespace online
