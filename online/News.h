#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "online/DateTime.h"
#include "online/JsonValue.h"

namespace online {

class News;
using NewsPtr = std::shared_ptr<News>;

/// One news item the service publishes for the application ("news.php").
class News {
public:
    /// `error` is "" when the page was read, else the transport's error, the service's reason or
    /// VornaReply::InvalidReply (a reply without "total" included).
    using LoadCallback =
        std::function<void(std::vector<NewsPtr> news, int resultsCount, int pagesCount, const std::string& error)>;
    using Factory = std::function<NewsPtr()>;

    News() = default;
    virtual ~News() = default;

    std::int64_t id = 0;
    /// Publication date; the minimum date while unknown.
    DateTime date = DateTime::MinValue();
    std::string subject;
    std::string message;
    std::string url;

    /// FromHashtable of the object the text decodes to; other text changes nothing.
    virtual void FromJson(std::string_view jsonString);
    /// Reads "Id", "Subject", "Message", "PublishDate" and "Url" where present and not none; a null table reads
    /// nothing.
    virtual void FromHashtable(const JsonTable* hash);

    /// One page of items; `factory` makes the items (a subclass), plain News otherwise. Needs a VornaManager.
    static void Load(int pageNumber, int limit, LoadCallback callback, const Factory& factory = {});
    template <class T>
    static void Load(int pageNumber, int limit, LoadCallback callback) {
        Load(pageNumber, limit, std::move(callback), [] { return std::make_shared<T>(); });
    }
};

}  // namespace online
