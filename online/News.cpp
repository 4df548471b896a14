/*
 * Fills news items from JSON tables and fetches pages of them from the service. Load posts a form,
 * and its handler checks the reply before reading the counts and building the records with
 * ReadRecords.
 */
#include "online/News.h"

#include "online/MiniJsonExtensions.h"
#include "online/VornaCall.h"
#include "online/VornaNumbers.h"
#include "online/VornaReply.h"
#include "online/VornaUtils.h"

namespace online {

void News::FromJson(std::string_view jsonString) {
    if (auto table = MiniJsonExtensions::hashtableFromJson(jsonString)) FromHashtable(table.get());
}

void News::FromHashtable(const JsonTable* hash) {
    if (!hash) return;
    auto present = [&](std::string_view key) -> const JsonValue* {
        auto v = hash->Find(key);
        return v && !v->isNull() ? v : nullptr;
    };
    // A key that is absent or none leaves its field as it was, while an id that cannot be
    // converted becomes 0.
    if (auto v = present("Id")) id = VornaNumbers::ToInteger(*v).value_or(0);
    if (auto v = present("Subject")) subject = v->ToText();
    if (auto v = present("Message")) message = v->ToText();
    if (auto v = present("Url")) url = v->ToText();
    if (auto v = present("PublishDate")) date = VornaUtils::ToDatetimeOrDefault(v->ToText());
}

void News::Load(int pageNumber, int limit, LoadCallback callback, const Factory& factory) {
    auto form = VornaCall::Form("list");
    form.AddField("Limit", std::to_string(limit));
    form.AddField("Page", std::to_string(pageNumber));
    // Captures copies, because factory is a reference that may be gone when the handler runs.
    VornaCall::Post("news.php", form, [callback, factory](const std::string& text, const std::string& transportError) {
        std::string error;
        auto reply = VornaReply::ReadList(text, transportError, "total", error);
        std::vector<NewsPtr> items;
        int total = 0, pages = 0;
        // After an error the callback still runs, with an empty list and zero counts.
        if (error.empty()) {
            total = VornaNumbers::ToInt(reply.Find("total"));
            pages = VornaNumbers::ToInt(reply.Find("pages"));
            items = ReadRecords<News>(reply.Find("results"), factory);
        }
        if (callback) callback(std::move(items), total, pages, error);
    });
}

}  // namespace online
