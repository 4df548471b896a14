#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "services/LoadABs.h"
#include "services/VersionList.h"

namespace engine {
class WebRequest;
}

/// Reads the version list of the content download before the first frame: takes the bundle version of this run
/// into `LAB`, flushes the bundle cache (through `LAB`) when the list's cache generation has risen past the one
/// the device last flushed to, and starts `LAB`'s download.
class CsvCheck : public engine::Behaviour {
    ENGINE_COMPONENT(CsvCheck, engine::Behaviour)
public:
    CsvCheck() = default;
    CsvCheck(const CsvCheck&) = default;

    std::string url;
    engine::Handle<LoadABs> LAB;
    VersionList::Rows DsName;

    void OnFirstFrame() override;
    /// Reads the list, configures `LAB` and starts its download.
    void CsvRead(const std::string& text);

private:
    engine::Routine WaitForRequest(std::shared_ptr<engine::WebRequest> request);
};
