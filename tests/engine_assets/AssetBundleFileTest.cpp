// The bundle file format: what is packed reads back the same; anything truncated, altered or oversized is refused.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleFile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

AssetBundleFile::Contents Sample() {
    AssetBundleFile::Contents c;
    // Three kinds of entry: a template, a text with a line break, and binary data. The binary
    // payload is given an explicit length of 4, because a plain C string would end at its leading
    // zero byte.
    c.entries = {{"hero", "SceneObject", "Hero"}, {"intro", "TextAsset", "Hello\nworld"},
                 {"blob", "Data", std::string("\0\1\2\xff", 4)}};
    return c;
}

}  // namespace

TEST(AssetBundleFileTest, PackedContentsReadBackUnchanged) {
    std::string bytes = AssetBundleFile::Pack(Sample());
    std::string error;
    auto read = AssetBundleFile::Read(bytes, &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->entries.size(), 3u);
    EXPECT_FALSE(read->streamedScenes);
    EXPECT_EQ(read->entries[1].name, "intro");
    EXPECT_EQ(read->entries[1].payload, "Hello\nworld");
    EXPECT_EQ(read->entries[2].payload, std::string("\0\1\2\xff", 4));
    // The last four bytes of a bundle are the checksum of everything before them.
    EXPECT_EQ(AssetBundleFile::StoredCrc(bytes), AssetBundleFile::Crc32(bytes.substr(0, bytes.size() - 4)));
}

TEST(AssetBundleFileTest, DamagedBytesAreRefused) {
    std::string good = AssetBundleFile::Pack(Sample());
    std::string flipped = good;
    // Flips a single bit, the smallest damage the checksum has to notice.
    flipped[20] ^= 0x40;
    std::string badMagic = good;
    badMagic[0] = 'X';
    // The truncated case loses the four checksum bytes and three more before them. The trailing
    // byte shows that a complete bundle followed by extra data is refused too.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {{"empty", ""},
                 {"truncated", good.substr(0, good.size() - 7)},
                 {"one byte altered", flipped},
                 {"other magic", badMagic},
                 {"trailing bytes", good + "x"},
                 {"html page", "<html>Not Found</html>"}};
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AssetBundleFile::Read(c.bytes, &error)) << c.what;
        // A refusal must also give a reason, since callers show or log this text.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(AssetBundleFileTest, LengthsThatLieAreRefusedEvenWithAFittingChecksum) {
    // A payload length far beyond the file, with the checksum recomputed over the forged bytes.
    std::string bytes = AssetBundleFile::Pack(Sample());
    // Drops the old checksum so that a new one can be appended after the change.
    std::string body = bytes.substr(0, bytes.size() - 4);
    std::size_t lengthAt = 12 + 1 + 10 + 2 + 4;  // header, type "SceneObject", name "hero"
    body[lengthAt + 3] = '\x7f';
    std::uint32_t crc = AssetBundleFile::Crc32(body);
    // The checksum is stored low byte first. With a matching one in place, Read gets past the
    // checksum test and has to catch the bad length itself.
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
    std::string error;
    EXPECT_FALSE(AssetBundleFile::Read(body, &error));
    EXPECT_EQ(error, "truncated or malformed bundle");
}

TEST(AssetBundleFileTest, PackRefusesDuplicateAndEmptyNames) {
    AssetBundleFile::Contents dup = Sample();
    // The type differs from the first "hero", but names must be unique across types.
    dup.entries.push_back({"hero", "TextAsset", "again"});
    std::string error;
    // Pack reports failure by returning an empty string; the reason goes into `error`.
    EXPECT_EQ(AssetBundleFile::Pack(dup, &error), "");
    EXPECT_NE(error.find("duplicate"), std::string::npos);
    AssetBundleFile::Contents unnamed;
    unnamed.entries.push_back({"", "TextAsset", "x"});
    EXPECT_EQ(AssetBundleFile::Pack(unnamed, &error), "");
}

class AssetBundleTest : public RuntimeTest {};

TEST_F(AssetBundleTest, AssetsAreFoundByNameAndTypeAndOutliveTheBundle) {
    // The template is registered under "Hero", the payload of the bundle entry "hero". The entry
    // name finds the asset, the payload finds the template.
    Templates::Register("Hero", [](SceneObject& root) { SceneObject::Create("Cape", root.transform()); });
    auto bundle = AssetBundle::LoadFromMemory(AssetBundleFile::Pack(Sample()), "sample");
    ASSERT_TRUE(bundle);
    // The name exists but as a template, so asking for a text of that name yields nothing.
    EXPECT_FALSE(bundle->LoadAsset("hero", BundleAsset::kText));
    auto hero = bundle->LoadAsset("hero", BundleAsset::kTemplate);
    ASSERT_TRUE(hero);
    EXPECT_EQ(bundle->LoadAllAssets(BundleAsset::kText).size(), 1u);
    // The main asset is the first entry that was packed.
    EXPECT_EQ(bundle->mainAsset(), hero);

    // Unloading with false closes the bundle to further loads but leaves assets already taken
    // usable, which is why `hero` can still be instantiated below.
    bundle->Unload(false);
    EXPECT_FALSE(bundle->LoadAsset("intro"));
    SceneObject* copy = hero->Instantiate();
    ASSERT_TRUE(copy);
    // The copy is named after the bundle entry, not after the registered template.
    EXPECT_EQ(copy->name(), "hero(Clone)");
    EXPECT_EQ(copy->transform()->childCount(), 1);
}

TEST_F(AssetBundleTest, UnloadingWithItsObjectsInvalidatesWhatWasTaken) {
    auto bundle = AssetBundle::LoadFromMemory(AssetBundleFile::Pack(Sample()), "sample");
    auto intro = bundle->LoadAsset("intro");
    bundle->Unload(true);
    // The pointer itself may still be used after the unload; the asset behind it reports that it
    // is no longer valid.
    EXPECT_FALSE(intro->valid());
}

TEST_F(AssetBundleTest, ATemplateNobodyRegisteredInstantiatesNothing) {
    LogCapture log;
    AssetBundleFile::Contents c = Sample();
    c.entries.push_back({"ghost", "SceneObject", "NeverRegistered"});
    auto bundle = AssetBundle::LoadFromMemory(AssetBundleFile::Pack(c), "sample");
    // The bundle and its asset load without complaint. The template is looked up only on
    // Instantiate, which logs the name and returns null.
    EXPECT_EQ(bundle->LoadAsset("ghost")->Instantiate(), nullptr);
    EXPECT_TRUE(log.Contains("No object template named 'NeverRegistered'"));
    // A text asset has nothing to instantiate, so the result is null as well.
    EXPECT_EQ(bundle->LoadAsset("intro")->Instantiate(), nullptr);
}
