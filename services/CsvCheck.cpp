/*
 * Fetches the version list, turns it into rows keyed by name and uses them to configure the bundle
 * loader. OnFirstFrame starts the request, WaitForRequest passes the text on, and CsvRead sets
 * version and cache flag before it starts the loader.
 */
#include "services/CsvCheck.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/net/WebRequest.h"

ENGINE_REGISTER_COMPONENT(CsvCheck);

void CsvCheck::OnFirstFrame() {
    // A device that has not finished its first run flushes the bundle cache for any generation above 0.
    if (engine::Prefs::GetInt("P_Frist", 0) == 0) engine::Prefs::SetInt("cache", 0);
    DsName.clear();
    StartRoutine(WaitForRequest(engine::WebRequest::Get(url)));
}

engine::Routine CsvCheck::WaitForRequest(std::shared_ptr<engine::WebRequest> request) {
    co_await request;
    // A failed request ends here, so CsvRead does not run and the loader is not started.
    if (!request->error().empty()) {
        engine::Log::Info("csv error: ");
        co_return;
    }
    CsvRead(request->text());
}

void CsvCheck::CsvRead(const std::string& text) {
    for (const std::string& line : VersionList::Read(text, DsName)) engine::Log::Info(line);
    if (auto gif = DsName.find("gif"); gif != DsName.end()) {
        std::string row;
        for (auto& field : gif->second) row += (row.empty() ? "" : ",") + field;
        engine::Log::Info(row);
    }
    if (!LAB) {
        engine::Log::Error("CsvCheck has no bundle loader to start");
        return;
    }
    // Each usable row overwrites SmallVersion, so the last one in assetsname order wins: versions
    // 4 and then 7 leave 7.
    for (const std::string& name : LAB->assetsname) {
        auto row = DsName.find(name);
        if (row == DsName.end()) continue;
        engine::Log::Info("LAB.BundleName++++");
        // A row without a usable version leaves the version as it was rather than stopping the download.
        if (auto version = VersionList::Number(row->second, 2))
            LAB->SmallVersion = *version;
        else
            engine::Log::Warning("version list: no version in the row of " + name);
    }
    if (auto row = DsName.find("updatecache"); row != DsName.end()) {
        if (auto generation = VersionList::Number(row->second, 1)) {
            // With 2 stored, a listed 3 is saved and asks for the flush; on the next read 3 is not
            // above 3, so the cache stays.
            if (*generation > engine::Prefs::GetInt("cache", 0)) {
                engine::Prefs::SetInt("cache", *generation);
                LAB->IsUpdateVersion(true);
                engine::Log::Info("update now begining");
            } else {
                LAB->IsUpdateVersion(false);
            }
        } else {
            engine::Log::Warning("version list: no generation in the updatecache row");
        }
    }
    LAB->LoadAB();
}
