/*
 * Writes a terrain asset as named text fields, reads it back, and gives the editor both directions
 * as a pair. Writer and reader walk the same fields in the same order, so a field added to one
 * needs the same place in the other. The height map travels by name, which is why reading takes a
 * resolver to turn that name into an object again.
 */
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "physics/collision/GVAssetText.h"
#include "physics/collision/GVTerrainData.h"
#include "physics/dynamics/GVFolderUtilsEditor.h"

namespace GV {

namespace {

constexpr std::string_view kType = "GVTerrainData";

}  // namespace

std::string GVTerrainData::Store() const {
    GVAssetWriter out(kType);
    out.Field("heightMap").String(heightMap ? heightMap->name : std::string());
    out.Field("length").Value(length);
    out.Field("finite").Value(int64_t{finite ? 1 : 0});
    out.Field("heights").Value(static_cast<int64_t>(heights.size()));
    // The numbers follow the count without names of their own; Restore relies on that count to
    // know how many to read.
    for (float h : heights) out.Value(h);
    out.Field("verticalScale").Value(verticalScale);
    out.Field("nodeLength").Value(nodeLength);
    out.Field("terrainPath").String(terrainPath);
    return out.text() + '\n';
}

std::shared_ptr<GVTerrainData> GVTerrainData::Restore(std::string_view text, const HeightMapResolver& resolve) {
    auto asset = std::make_shared<GVTerrainData>();
    GVAssetReader in(text, kType);
    std::string name;
    // An empty name or an absent resolver leaves heightMap null without counting as an error.
    if (in.Field("heightMap") && in.String(name) && !name.empty() && resolve) asset->heightMap = resolve(name);
    in.Field("length") && in.Read(asset->length);
    in.Field("finite") && in.Read(asset->finite);
    size_t n = 0;
    if (in.Field("heights") && in.ReadCount(n)) {
        asset->heights.resize(n);
        for (float& h : asset->heights)
            if (!in.Read(h)) break;
    }
    in.Field("verticalScale") && in.Read(asset->verticalScale);
    in.Field("nodeLength") && in.Read(asset->nodeLength);
    in.Field("terrainPath") && in.String(asset->terrainPath);
    // Failures are judged once, here: a partly filled asset is dropped and the caller gets null.
    if (in.ok() && !in.AtEnd()) in.Fail("unexpected text after the last field");
    if (!in.ok()) {
        engine::Log::Error("Could not read GVTerrainData: " + in.error());
        return nullptr;
    }
    return asset;
}

void GVTerrainData::RegisterAssetType(GVFolderUtilsEditor& editor, HeightMapResolver resolve) {
    editor.RegisterAssetType<GVTerrainData>([](const GVTerrainData& asset) { return asset.Store(); },
                                            [resolve](const std::string& bytes) { return Restore(bytes, resolve); });
}

}  // namespace GV
