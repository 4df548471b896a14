/*
 * Plays a sign-in service that exchanges one-time server codes for users and keeps their accounts
 * in a file. A sign-in runs as a background job: it takes a scripted cancel or failure if one is
 * set, else uses up the code, finds or creates the account, sets the current user and completes
 * the task. One mutex guards the state in memory and another the file, and they are not held
 * together. The accounts outlive a reset, so a returning player gets the same user id.
 */
#include "engine/sdk/FederatedAuth.h"

#include <random>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Folder() { return Application::persistentDataPath() + "/federated-auth"; }
std::string AccountsPath() { return Folder() + "/accounts"; }

/// Fields are written tab-separated, one account a line.
bool SafeField(const std::string& text) { return text.find_first_of("\t\n\r") == std::string::npos; }

std::string NewUserId() {
    static std::random_device seed;
    std::mt19937_64 bits((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    std::ostringstream id;
    // Leading zeros are not written, so the id has up to 32 hex digits rather than a fixed length.
    id << std::hex << bits() << bits();
    return id.str();
}

// Held over the whole read, change and write of the accounts; otherwise two sign-ins at once could
// each start from the same list, and the later write would lose the other's account.
std::mutex& fileMutex() {
    static std::mutex m;
    return m;
}

std::vector<FederatedAuth::Account> ReadAccounts() {
    std::vector<FederatedAuth::Account> out;
    std::stringstream in(AtomicFile::Read(AccountsPath()).value_or(""));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) f.push_back(field);
        // The order is user id, provider, player id, display name, as AccountOf writes it. Lines
        // with another number of fields are skipped.
        if (f.size() == 4) out.push_back({f[0], f[1], f[2], f[3]});
    }
    return out;
}

}  // namespace

FederatedAuth& FederatedAuth::DefaultInstance() {
    static FederatedAuth instance;
    // The hook looks the instance up when a reset runs, not while it is being registered.
    static const bool resetHook =
        (FrameHooks::Add(FrameHooks::Point::Reset, [] { FederatedAuth::DefaultInstance().Reset(); }), true);
    (void)resetHook;
    return instance;
}

void FederatedAuth::Reset() {
    std::lock_guard lock(mutex_);
    codes_.clear();
    current_.reset();
    failNext_.reset();
    cancelNext_ = false;
}

void FederatedAuth::AcceptServerCode(std::string code, std::string playerId, std::string displayName) {
    std::lock_guard lock(mutex_);
    // Accepting a code again replaces its player.
    codes_[std::move(code)] = {std::move(playerId), std::move(displayName)};
}

void FederatedAuth::FailNextSignIn(std::string exception) {
    std::lock_guard lock(mutex_);
    failNext_ = std::move(exception);
}

void FederatedAuth::CancelNextSignIn() {
    std::lock_guard lock(mutex_);
    cancelNext_ = true;
}

std::optional<FederatedUser> FederatedAuth::currentUser() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void FederatedAuth::SignOut() {
    std::lock_guard lock(mutex_);
    current_.reset();
}

std::shared_ptr<SignInTask> FederatedAuth::SignInWithCredentialAsync(const FederatedCredential& credential) {
    auto task = std::make_shared<SignInTask>();
    // The job has its own copies of the task pointer and the credential, so both outlast this
    // call.
    BackgroundWorkers::Run([this, task, credential] { Complete(task, credential); });
    return task;
}

void FederatedAuth::Complete(const std::shared_ptr<SignInTask>& task, const FederatedCredential& credential) {
    std::optional<Issued> player;
    {
        std::lock_guard lock(mutex_);
        // Cancelling comes first: with both set, the next sign-in is cancelled and the one after
        // it fails. Neither uses up the code, which stays good for a later try.
        if (cancelNext_) {
            cancelNext_ = false;
            return task->Cancel();
        }
        if (failNext_) {
            std::string exception = *failNext_;
            failNext_.reset();
            return task->Fault(exception);
        }
        // A credential of another provider counts as not found, and its code is left in place.
        auto found = credential.provider == GameServicesAuthProvider::ProviderId ? codes_.find(credential.serverCode)
                                                                                 : codes_.end();
        if (found != codes_.end()) {
            player = found->second;
            codes_.erase(found);  // a code is good for one sign-in
        }
    }
    // The error names no part of the credential: the code is a secret.
    if (!player) return task->Fault("The supplied auth credential is malformed or has expired.");
    // Called with mutex_ released, so the file work does not hold up currentUser or SignOut. The
    // code is already spent, even if this fails.
    auto account = AccountOf(credential.provider, *player);
    if (!account) return task->Fault("The sign-in service could not record the account.");
    // The name comes from the code just used; the file keeps the one from the player's first
    // sign-in.
    FederatedUser user{player->displayName, account->userId};
    {
        std::lock_guard lock(mutex_);
        // Set before the task succeeds, so whoever acts on the result finds the user in place.
        current_ = user;
    }
    task->Succeed(user);
}

std::optional<FederatedAuth::Account> FederatedAuth::AccountOf(const std::string& provider, const Issued& player) {
    std::lock_guard lock(fileMutex());
    auto all = ReadAccounts();
    // Matched by provider and player id alone, so a changed display name still finds the same
    // account.
    for (auto& a : all)
        if (a.provider == provider && a.playerId == player.playerId) return a;
    // A tab or line break inside a field would split the line wrongly when it is read back.
    if (!SafeField(provider) || !SafeField(player.playerId) || !SafeField(player.displayName)) return std::nullopt;
    Account made{NewUserId(), provider, player.playerId, player.displayName};
    all.push_back(made);
    std::string text;
    for (auto& a : all) text += a.userId + "\t" + a.provider + "\t" + a.playerId + "\t" + a.displayName + "\n";
    std::string error;
    // The write is tried only if the folder is there. On failure the new id is not handed out, so
    // the caller gets no user whose account went unrecorded.
    if (!AtomicFile::CreateDirectories(Folder(), 0700) || !AtomicFile::Write(AccountsPath(), text, 0600, &error)) {
        Log::Error("The sign-in service could not write its accounts: " + error);
        return std::nullopt;
    }
    return made;
}

std::vector<FederatedAuth::Account> FederatedAuth::accounts() {
    std::lock_guard lock(fileMutex());
    return ReadAccounts();
}

}  // namespace engine
