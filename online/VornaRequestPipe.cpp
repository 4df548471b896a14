/*
 * Queues requests by ticket number and lets one at a time hold the pipe. A ticket joins the queue
 * when built, is polled with CanTake, then calls Take, and gives up its hold or place through
 * Release or its destructor.
 */
#include "online/VornaRequestPipe.h"

#include <algorithm>

namespace online {

VornaRequestPipe::Ticket::Ticket(std::shared_ptr<VornaRequestPipe> pipe) : pipe_(std::move(pipe)), id_(pipe_->next_++) {
    pipe_->waiting_.push_back(id_);
}

VornaRequestPipe::Ticket::~Ticket() { Release(); }

bool VornaRequestPipe::Ticket::CanTake() const {
    return !pipe_->downloading && !pipe_->waiting_.empty() && pipe_->waiting_.front() == id_;
}

// Call only right after CanTake returned true: the front entry is removed without checking that it
// is this ticket's.
void VornaRequestPipe::Ticket::Take() {
    pipe_->waiting_.pop_front();
    pipe_->downloading = true;
    holding_ = true;
}

void VornaRequestPipe::Ticket::Release() {
    if (released_) return;
    released_ = true;
    if (holding_) {
        pipe_->downloading = false;
        // Cleared along with the hold, so a cancellation meant for this request does not reach the
        // next one.
        pipe_->cancelling = false;
        return;
    }
    auto& w = pipe_->waiting_;
    w.erase(std::remove(w.begin(), w.end(), id_), w.end());
}

}  // namespace online
