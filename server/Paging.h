#pragma once

#include "server/Request.h"

#include <algorithm>
#include <cstdint>

namespace server {

/// One page of a list request: "Page" counts from 1 (0 or less reads as 1); "Limit" is the page size, 10 when
/// missing or 0 or less, at most `kMaxLimit`.
struct Paging {
  static constexpr int64_t kDefaultLimit = 10;
  static constexpr int64_t kMaxLimit = 100;

  int64_t page = 1;
  int64_t limit = kDefaultLimit;

  int64_t offset() const { return (page - 1) * limit; }

  static Paging Read(const Request& request) {
    Paging paging;
    paging.page = std::clamp<int64_t>(request.IntField("Page").value_or(1), 1, int64_t(1) << 40);
    int64_t limit = request.IntField("Limit").value_or(kDefaultLimit);
    paging.limit = limit <= 0 ? kDefaultLimit : std::min(limit, kMaxLimit);
    return paging;
  }
};

}  // namespace server
