#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/CreditChange.h"

/// The balance changes the online service has not confirmed yet, in the order the game made them, kept in a
/// file of the data folder that every change rewrites atomically: a change is written before it is sent and
/// removed once it is confirmed, so a crash, a stall or a kill loses none and the next start sends it again.
///
/// It also notes the accounts whose first-run grant is due: an account that held no credits when this device
/// gave it its first ones (a NewAccount change) is due the grant once, until its FirstRun change is made.
class CreditJournal {
public:
    static constexpr const char* FileName = "credit-journal";

    /// Reads the journal at `path` (none yet: empty). A file that cannot be read is set aside as `path` +
    /// ".damaged", with an error naming both, and the journal starts empty.
    explicit CreditJournal(std::string path);

    /// Appends `change` and writes the file; false (with an error) when it cannot be written, and the change is
    /// then not made. A change whose id is already pending is not added twice.
    bool Add(const CreditChange& change);
    /// Removes a change the service confirmed.
    void Confirm(const std::string& id);
    bool Contains(const std::string& id) const;
    /// The oldest pending change of `account`; null when it has none.
    const CreditChange* Next(std::int64_t account) const;
    /// `balance` with the pending changes of `account` made on it in order.
    std::optional<int> Expected(std::int64_t account, std::optional<int> balance) const;
    bool FirstRunDue(std::int64_t account) const;
    /// Ends a first-run grant that is due without making it (the balance is high enough already).
    void EndFirstRun(std::int64_t account);

    const std::vector<CreditChange>& changes() const { return changes_; }
    const std::string& path() const { return path_; }

private:
    bool Read(const std::string& text);
    bool Write();

    std::string path_;
    std::vector<CreditChange> changes_;
    std::set<std::int64_t> firstRunDue_;
};
