#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/CreditJournal.h"
#include "online/User.h"

/// Carries the game's balance changes to the online service. Each change (a charge, a grant, a purchase, an ad
/// reward) is written to the credit journal in the data folder before it is sent, and removed once the service
/// confirmed it; whenever an account is logged in, its pending changes go one at a time, oldest first, so a
/// journal left by a crash, a stall or a kill is replayed at the next start before anything newer.
///
/// A change goes as the balance it was made from and the balance it makes, with its id; the service applies it
/// once. Refused because another session changed the balance meanwhile, it is made again on the balance read
/// anew; refused for want of a login, it waits for the automatic login to come back; when it does not get
/// through it is sent again after 1, 2, 4 ... up to 30 s. Each fault is logged in one line ("Failed: ...").
///
/// One per run, made at the first use on an object kept across scenes.
class CreditSync : public engine::Behaviour {
    ENGINE_COMPONENT(CreditSync, engine::Behaviour)
public:
    /// The service's answer to a change made from a balance that is no longer the stored one.
    static constexpr const char* StaleTicket = "The balance changed meanwhile";

    static CreditSync& Get();

    /// Raised when the service confirmed a change: the balance it holds may differ from the one expected (a
    /// change another session made, or one applied before its reply was lost).
    engine::Event<> confirmed;

    /// Journals a change of the logged-in account's balance and returns its id (`id`, or a new one when empty);
    /// "" when no account is logged in or the journal cannot be written: the change is then not made.
    std::string Add(CreditChange::Kind kind, int amount, std::string id = "");
    bool IsPending(const std::string& id) const { return journal_ && journal_->Contains(id); }
    /// Changes not yet confirmed, of every account.
    size_t pending() const { return journal_ ? journal_->changes().size() : 0; }
    /// The logged-in account's balance once its pending changes are made; none while it holds none.
    std::optional<int> Expected() const;
    /// The balance the service last confirmed to the account logged in last; none while it holds none.
    std::optional<int> Confirmed() const;
    /// The logged-in account was new on this device and has not had its first-run grant.
    bool FirstRunDue() const;
    void EndFirstRun();
    /// The last try to send a change failed; cleared by the next confirmation.
    bool failing() const { return failing_; }
    const std::string& journalPath() const;

    void OnCreate() override;
    void OnFrame() override;

private:
    void Send(const CreditChange& change, const online::UserPtr& user);
    void OnReply(const std::string& id, bool success, const std::string& error);
    void Reread();
    void TryLater();

    std::optional<CreditJournal> journal_;
    bool sending_ = false;
    bool failing_ = false;
    int failures_ = 0;
    int staleInARow_ = 0;
    float retryAt_ = 0.0f;
    float rereadUntil_ = 0.0f;
    std::weak_ptr<online::User> lastUser_;
    std::int64_t lastAccount_ = 0;
    std::optional<int> lastConfirmed_;
    static inline engine::Handle<CreditSync> instance;
};
