#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// One change the game made to an online account's play-credit balance ("ticket"), kept in the credit journal
/// until the online service confirmed it. A change is relative: made again on whatever balance the service
/// holds, so that a change another session made meanwhile is never written over.
struct CreditChange {
    enum class Kind {
        Charge,      ///< a drop: takes `amount`
        Grant,       ///< a purchase or an ad reward: adds `amount`
        NewAccount,  ///< the first credits of an account that holds none: `amount` when it still holds none
        FirstRun,    ///< the first-run grant: raises the balance to `amount` when it is lower
    };

    /// Unique; the service records it with the account, so a change sent again is applied once.
    std::string id;
    /// The online account's id.
    std::int64_t account = 0;
    Kind kind = Kind::Charge;
    int amount = 0;

    /// The balance after this change, made on `balance` (none: the account holds none).
    int Apply(std::optional<int> balance) const;

    /// A new random id.
    static std::string NewId();
    /// The id of a change that stands for an outside event with a key of its own (a store purchase's
    /// transaction), so that the same event always makes the same change: `prefix` + ":" + the key, or a hash of
    /// the key where it is long or holds other characters than letters, digits and "-_.:".
    static std::string IdFor(std::string_view prefix, std::string_view key);

    static const char* Name(Kind kind);
    static std::optional<Kind> KindNamed(std::string_view name);
};
