/*
 * Keeps the pending credit changes in memory and mirrors them to a text file. The constructor
 * loads the file through Read; Add, Confirm and EndFirstRun alter the lists and have Write replace
 * the whole file. Next and Expected walk one account's changes in stored order, so that order must
 * be kept.
 */
#include "game/CreditJournal.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

using engine::AtomicFile;
using engine::Log;

namespace {

// "credit-journal 1", then "first-run ACCOUNT" and "change ID KIND AMOUNT ACCOUNT" lines, then "end N" with the
// number of lines before it: a file cut short reads as damaged, not as a shorter journal.
constexpr const char* kHeader = "credit-journal 1";

}  // namespace

CreditJournal::CreditJournal(std::string path) : path_(std::move(path)) {
    auto text = AtomicFile::Read(path_);
    if (!text) return;
    if (Read(*text)) return;
    // Read may have stored some entries before it met the damage; a partial journal is not used.
    changes_.clear();
    firstRunDue_.clear();
    std::string aside = path_ + ".damaged";
    // Moved away so that the next Write does not replace it.
    std::rename(path_.c_str(), aside.c_str());
    Log::Error("The credit journal " + path_ + " cannot be read; it is kept as " + aside +
               " and the changes in it are not sent");
}

bool CreditJournal::Read(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    size_t lines = 1;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string what;
        fields >> what;
        if (what == "end") {
            size_t count = 0;
            std::string rest;
            // The end line must hold nothing but the count, match the lines read with the header
            // included, and come last: a header and two changes need "end 3".
            return bool(fields >> count) && !(fields >> rest) && count == lines && !std::getline(in, line);
        }
        ++lines;
        if (what == "first-run") {
            std::int64_t account = 0;
            if (!(fields >> account)) return false;
            firstRunDue_.insert(account);
        } else if (what == "change") {
            CreditChange change;
            std::string kind;
            // Fields are split at white space, so an id has to be a single word to be read back.
            if (!(fields >> change.id >> kind >> change.amount >> change.account)) return false;
            auto named = CreditChange::KindNamed(kind);
            if (!named) return false;
            change.kind = *named;
            changes_.push_back(change);
        } else {
            return false;
        }
    }
    return false;  // no "end" line
}

bool CreditJournal::Write() {
    std::string out = std::string(kHeader) + "\n";
    size_t lines = 1;
    for (auto account : firstRunDue_) {
        out += "first-run " + std::to_string(account) + "\n";
        ++lines;
    }
    for (auto& c : changes_) {
        out += "change " + c.id + " " + CreditChange::Name(c.kind) + " " + std::to_string(c.amount) + " " +
               std::to_string(c.account) + "\n";
        ++lines;
    }
    out += "end " + std::to_string(lines) + "\n";
    std::string error;
    if (AtomicFile::Write(path_, out, 0600, &error)) return true;
    Log::Error("The credit journal " + path_ + " could not be written: " + error);
    return false;
}

bool CreditJournal::Add(const CreditChange& change) {
    // A repeat reports success without a write. Only pending ids are known here; a confirmed one
    // is no longer found.
    if (Contains(change.id)) return true;
    // A copy of the whole set, since undoing the insert or erase alone could not tell whether the
    // account was in it before.
    auto due = firstRunDue_;
    changes_.push_back(change);
    // Written together with the change that gives rise to it or ends it, so a kill between the two is not
    // possible.
    if (change.kind == CreditChange::Kind::NewAccount) firstRunDue_.insert(change.account);
    if (change.kind == CreditChange::Kind::FirstRun) firstRunDue_.erase(change.account);
    if (Write()) return true;
    changes_.pop_back();
    firstRunDue_ = due;
    return false;
}

void CreditJournal::Confirm(const std::string& id) {
    auto it = std::find_if(changes_.begin(), changes_.end(), [&](const CreditChange& c) { return c.id == id; });
    if (it == changes_.end()) return;
    changes_.erase(it);
    // If this write fails, the file still lists the change, and the next start loads it as pending
    // again under the same id.
    Write();
}

bool CreditJournal::Contains(const std::string& id) const {
    return std::any_of(changes_.begin(), changes_.end(), [&](const CreditChange& c) { return c.id == id; });
}

// The pointer leads into the vector, so do not use it after an Add or Confirm.
const CreditChange* CreditJournal::Next(std::int64_t account) const {
    for (auto& c : changes_)
        if (c.account == account) return &c;
    return nullptr;
}

// Order matters: on a balance of 5, a charge of 1 and then a first-run grant of 10 give 4, then
// 10; the other way round they give 10, then 9.
std::optional<int> CreditJournal::Expected(std::int64_t account, std::optional<int> balance) const {
    for (auto& c : changes_)
        if (c.account == account) balance = c.Apply(balance);
    return balance;
}

bool CreditJournal::FirstRunDue(std::int64_t account) const { return firstRunDue_.contains(account); }

void CreditJournal::EndFirstRun(std::int64_t account) {
    if (firstRunDue_.erase(account)) Write();
}
