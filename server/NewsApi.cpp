/*
 * Serves the news table as a paged list, using one query for the total and another for the
 * requested page. It does not look at the session.
 */
#include "server/NewsApi.h"

#include "server/Paging.h"

namespace server {

Json NewsApi::Handle(const Request& request) {
  if (request.action() != "list") return Fail("Unknown action");
  Paging paging = Paging::Read(request);
  auto count = context_.db.Query("SELECT COUNT(*) FROM news");
  count.Step();
  int64_t total = count.Int(0);
  // The id settles the order of items with equal dates, so they do not shift between pages.
  auto rows = context_.db.Query("SELECT id, subject, message, publish_date, url FROM news "
                                "ORDER BY publish_date DESC, id DESC LIMIT ?1 OFFSET ?2",
                                {paging.limit, paging.offset()});
  Json results = Json::array();
  while (rows.Step())
    results.push_back({{"Id", rows.Int(0)},
                       {"Subject", rows.Text(1)},
                       {"Message", rows.Text(2)},
                       {"PublishDate", rows.Text(3)},
                       {"Url", rows.Text(4)}});
  return PagedList(total, paging.limit, std::move(results));
}

}  // namespace server
