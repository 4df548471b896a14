/*
 * Sends the logged-in account's pending credit changes to the online service, one at a time. Add
 * puts a change in the journal; OnFrame picks the oldest one when no send, wait or reread holds it
 * back; Send works out the new balance from the account's current one. OnReply removes a confirmed
 * change, or leaves it in the journal for another try, with a fresh read of the account first if
 * the balance was stale. Expected counts the pending changes in, Confirmed leaves them out.
 */
#include "game/CreditSync.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/MeboPlayGameScript.h"
#include "online/VornaManager.h"

using namespace engine;
using online::VornaManager;

ENGINE_REGISTER_COMPONENT(CreditSync);

namespace {

constexpr float kLongestWait = 30.0f;
/// Refusals as stale in a row before the next try waits: two sessions racing on every change.
constexpr int kStaleBeforeWaiting = 5;

online::UserPtr LoggedInUser() {
    if (!VornaManager::isInitialized()) return nullptr;
    auto user = VornaManager::localUser();
    return user && user->authenticated() && user->idLong() > 0 ? user : nullptr;
}

/// The account's "ticket" as a whole number; none when it holds none or something else.
std::optional<int> Ticket(const online::User& user) {
    const online::JsonValue* stored = user.customData->Find("ticket");
    if (!stored) return std::nullopt;
    std::string text = stored->ToText();
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: "12" gives 12, while "12.5" gives none.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

CreditSync& CreditSync::Get() {
    if (!instance) {
        SceneObject* go = SceneObject::Create("CreditSync");
        // The journal and a send in flight have to outlive a scene change.
        Object::KeepAcrossScenes(go);
        instance = go->AddComponent<CreditSync>();
    }
    return *instance;
}

void CreditSync::OnCreate() {
    // The methods that use the journal do not check that it exists, so it is made here, ahead of
    // the first frame.
    journal_.emplace(Application::persistentDataPath() + "/" + CreditJournal::FileName);
    if (!journal_->changes().empty())
        Log::Info(std::to_string(journal_->changes().size()) +
                  " credit changes of an earlier run wait for the online service's confirmation");
}

const std::string& CreditSync::journalPath() const { return journal_->path(); }

// Returns the change's id, or an empty string when no one is logged in or the journal could not be
// written; no change is pending then. An empty `id` asks for a random one.
std::string CreditSync::Add(CreditChange::Kind kind, int amount, std::string id) {
    auto user = LoggedInUser();
    if (!user) return "";
    CreditChange change{id.empty() ? CreditChange::NewId() : std::move(id), user->idLong(), kind, amount};
    if (!journal_->Add(change)) return "";
    return change.id;
}

std::optional<int> CreditSync::Expected() const {
    if (auto user = LoggedInUser()) return journal_->Expected(user->idLong(), Ticket(*user));
    // Without a login the last account seen stands in, with its pending changes still counted.
    return journal_->Expected(lastAccount_, lastConfirmed_);
}

std::optional<int> CreditSync::Confirmed() const {
    if (auto user = LoggedInUser()) return Ticket(*user);
    return lastConfirmed_;
}

bool CreditSync::FirstRunDue() const {
    auto user = LoggedInUser();
    return user && journal_->FirstRunDue(user->idLong());
}

void CreditSync::EndFirstRun() {
    if (auto user = LoggedInUser()) journal_->EndFirstRun(user->idLong());
}

void CreditSync::OnFrame() {
    auto user = LoggedInUser();
    if (!user) return;
    // The table is the service's word: a change in flight is sent from a copy and lands with the reply.
    lastAccount_ = user->idLong();
    lastConfirmed_ = Ticket(*user);
    float now = Time::unscaledTime();
    if (user != lastUser_.lock()) retryAt_ = 0.0f;  // a login made again: what waits goes at once
    lastUser_ = user;
    // One change at a time, because each is worked out on the balance the one before it leaves.
    if (sending_ || now < retryAt_ || now < rereadUntil_) return;
    if (const CreditChange* next = journal_->Next(user->idLong())) Send(*next, user);
}

void CreditSync::Send(const CreditChange& change, const online::UserPtr& user) {
    std::optional<int> before = Ticket(*user);
    int after = change.Apply(before);
    if (before == after) {
        // Nothing left to do: a grant to a floor already reached, or a change applied before its reply was lost.
        journal_->Confirm(change.id);
        // `change` refers into the journal, so after Confirm it no longer names this change and
        // must not be read.
        confirmed.Invoke();
        return;
    }
    const online::JsonValue* stored = user->customData->Find("ticket");
    online::User::TicketChange sent{stored ? stored->ToText() : "", after, change.id};
    // Set before Update, so that a reply arriving within the call can still clear it.
    sending_ = true;
    // The reply may come when this component is gone, so the callback holds a handle to test and
    // its own copy of the id.
    Handle<CreditSync> self(this);
    std::string id = change.id;
    user->Update(sent, [self, id](bool success, const std::string& error) {
        if (self) self->OnReply(id, success, error);
    });
}

void CreditSync::OnReply(const std::string& id, bool success, const std::string& error) {
    sending_ = false;
    if (success) {
        journal_->Confirm(id);
        failing_ = false;
        failures_ = 0;
        staleInARow_ = 0;
        Log::Info("Saved");
        confirmed.Invoke();
        return;
    }
    if (error == StaleTicket) {
        Log::Info("The balance was changed on another session; the change is made again on the balance read anew");
        // The first four stale replies in a row lead straight to a reread; the fifth also sets a
        // wait and starts the count again.
        if (++staleInARow_ >= kStaleBeforeWaiting) {
            staleInARow_ = 0;
            TryLater();
        }
        Reread();
        return;
    }
    // Logged once per run of failures; the next success arms it again.
    if (!failing_) Log::Warning("Failed: " + error + " (the change stays in the credit journal and is sent again)");
    failing_ = true;
    auto* manager = VornaManager::instance();
    if (error == "Not logged in" || (manager && manager->sessionLost()))
        MeboPlayGameScript::RequestRelogin(error);
    TryLater();
}

void CreditSync::Reread() {
    auto* manager = VornaManager::instance();
    if (!manager || !VornaManager::isInitialized()) return;
    // Changes wait for the ping's reply, which refreshes the account; a reply that never comes holds them 30 s.
    rereadUntil_ = Time::unscaledTime() + kLongestWait;
    Handle<CreditSync> self(this);
    manager->Ping(true, [self](bool) {
        // The hold ends with the reply whether the ping succeeded or not.
        if (self) self->rereadUntil_ = 0.0f;
    });
}

void CreditSync::TryLater() {
    // Waits of 1, 2, 4, 8 and 16 seconds, then 30: the exponent stops at 5, and the resulting 32
    // is cut to the longest wait.
    float wait = std::min(kLongestWait, float(1 << std::min(failures_, 5)));
    ++failures_;
    retryAt_ = Time::unscaledTime() + wait;
}
