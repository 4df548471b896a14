#pragma once

#include "server/Reply.h"
#include "server/Request.h"
#include "server/ServiceContext.h"

namespace server {

/// "news.php": "list" gives a page of the news items, newest first, to any session.
class NewsApi {
 public:
  explicit NewsApi(ServiceContext& context) : context_(context) {}

  Json Handle(const Request& request);

 private:
  ServiceContext& context_;
};

}  // namespace server
