// The bundle manager and its loaders against the content host: one download per address, counted users,
// unloading at the last release, progress, failures, file lists and streamed scenes.
#include <gtest/gtest.h>

#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleDownload.h"
#include "engine/assets/StreamingAssets.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "services/tessel/AssetBundleLoader.h"
#include "services/tessel/AssetBundleManager.h"
#include "services/tessel/BundleAssetList.h"
#include "tests/engine_assets/BundleHostTest.h"

using namespace engine;
using namespace tessel;

namespace {

class AssetBundleManagerTest : public BundleHostTest {
protected:
    // The base goes first because Serve needs its host. The platform is fixed to Android so that
    // the placeholder resolves to the folder served here.
    void SetUp() override {
        BundleHostTest::SetUp();
        Application::SetPlatform(RuntimePlatform::Android);
        // The offset of 2 lets the placement test tell the template's own position from the
        // loader's.
        Templates::Register("FlagTemplate", [](SceneObject& root) { root.transform()->setLocalPosition({0, 2, 0}); });
        // An entry holds a name, a type and a payload. For a SceneObject the payload names a
        // registered template, for a TextAsset it is the text itself.
        Serve("ab/Android/flags", ListedBundle({{"Flag", "SceneObject", "FlagTemplate"},
                                                {"readme", "TextAsset", "hello"}}));
    }
    /// A bundle of assets with its file list "list" naming them.
    static std::string ListedBundle(std::vector<AssetBundleFile::Entry> entries) {
        // The names are collected before the list entry is added, so the list does not name
        // itself. Two assets give a file list of two, although the bundle holds three entries.
        std::vector<std::string> names;
        for (auto& e : entries) names.push_back(e.name);
        entries.push_back({BundleAssetList::kAssetName, BundleAssetList::kType, BundleAssetList::ToText(names)});
        AssetBundleFile::Contents c;
        c.entries = std::move(entries);
        return AssetBundleFile::Pack(c);
    }
    // Builds the loader on an inactive object and activates it last, since activation starts the
    // load with the settings it has then. The indicator is a child named "load", which the loader
    // removes when it is done.
    AssetBundleLoader* MakeLoader(const std::string& url, const std::string& asset = "", bool place = false,
                                  bool indicator = false) {
        SceneObject* go = SceneObject::Create("Loader");
        go->SetActive(false);
        if (indicator) SceneObject::Create("load", go->transform());
        auto* loader = go->AddComponent<AssetBundleLoader>();
        loader->SetURL(url);
        loader->AssetName(asset);
        loader->InstantiateAfterLoad(place);
        go->SetActive(true);
        return loader;
    }
    // A failed load also becomes ready, so callers that care must look at IsError. Running out of
    // time is recorded as a failure, but the container is returned all the same.
    AssetBundleContainer* Ready(AssetBundleContainer* c) {
        EXPECT_TRUE(RunUntil([&] { return c->IsReady; }));
        return c;
    }
};

}  // namespace

TEST_F(AssetBundleManagerTest, TwoLoadersShareOneDownloadUntilTheLastLetsGo) {
    LogCapture log;
    // The transfer counter is compared with its earlier value, so the test does not depend on it
    // starting at zero.
    int before = BundleDownload::transfersStarted();
    auto* a = MakeLoader(Url("ab/Android/flags"), "Flag");
    auto* b = MakeLoader(Url("ab/Android/flags"), "Flag");
    ASSERT_TRUE(RunUntil([&] { return a->IsLoaded() && b->IsLoaded(); }));
    EXPECT_EQ(BundleDownload::transfersStarted(), before + 1);
    auto* manager = AssetBundleManager::Instance();
    EXPECT_EQ(manager->CountOf(Url("ab/Android/flags")), 2);
    // Both loaders hold the very same bundle, not two copies of it.
    EXPECT_EQ(a->AssetBundle(), b->AssetBundle());
    ASSERT_TRUE(a->Asset());
    EXPECT_EQ(a->Asset()->name(), "Flag");

    Object::Destroy(a->sceneObject());
    // Destroy takes effect with the next frame, and only then does the loader give its use back.
    // The count goes from 2 to 1 and the bundle stays.
    Frames(1);
    EXPECT_EQ(manager->CountOf(Url("ab/Android/flags")), 1);
    EXPECT_FALSE(log.Contains("Unload"));
    Object::Destroy(b->sceneObject());
    Frames(1);
    EXPECT_FALSE(manager->HasLoaded(Url("ab/Android/flags")));
    EXPECT_TRUE(log.Contains("AssetBundleManager:\n\tUnload " + Url("ab/Android/flags")));
    // One line for two loaders: the second request joined the entry of the first.
    EXPECT_EQ(log.Count("AssetBundleManager:\n\tLoadBundle "), 1);
}

TEST_F(AssetBundleManagerTest, ThePlatformPlaceholderIsReplacedInTheKey) {
    LogCapture log;
    auto* manager = AssetBundleManager::Instance();
    std::string withPlaceholder = Url("ab/$(Platform)/flags");
    auto* c = Ready(manager->LoadBundleAsync(withPlaceholder));
    EXPECT_FALSE(c->IsError) << c->ErrorMsg;
    EXPECT_TRUE(manager->HasLoaded(Url("ab/Android/flags")));
    // HasLoaded looks for the address exactly as given. Only loading replaces the placeholder, so
    // a caller must ask with the resolved address.
    EXPECT_FALSE(manager->HasLoaded(withPlaceholder));
    EXPECT_TRUE(log.Contains("AssetBundleManager:\n\tLoadBundle " + Url("ab/Android/flags")));
    EXPECT_EQ(AssetBundleManager::Instance()->sceneObject()->name(), "AssetBundleManager");
}

TEST_F(AssetBundleManagerTest, OnlyAVersionedLoadGoesThroughTheCache) {
    auto* plain = MakeLoader(Url("ab/Android/flags"));
    ASSERT_TRUE(RunUntil([&] { return plain->IsLoaded(); }));
    EXPECT_TRUE(BundleCache::entries().empty());
    // Gives the bundle back at once. If it were still in use, the versioned loader would share the
    // loaded container and nothing would go through the cache.
    Object::DestroyImmediate(plain->sceneObject());

    auto* versioned = SceneObject::Create("Versioned")->AddComponent<AssetBundleLoader>();
    versioned->SetURL(Url("ab/Android/flags"));
    // This loader was active before it had an address, so the load is started by hand, with 3 as
    // the version that the cache entry is stored under.
    versioned->LoadFromCacheOrDownload(3);
    ASSERT_TRUE(RunUntil([&] { return versioned->IsLoaded(); }));
    EXPECT_TRUE(BundleCache::IsVersionCached(Url("ab/Android/flags"), 3));
}

TEST_F(AssetBundleManagerTest, ProgressIsZeroWithoutAContainerAndOneAtTheEnd) {
    SceneObject* go = SceneObject::Create("Idle");
    // An inactive loader never asks for a bundle, so it has no container whose progress it could
    // report.
    go->SetActive(false);
    auto* idle = go->AddComponent<AssetBundleLoader>();
    EXPECT_EQ(idle->Progress(), 0.0f);
    auto* ok = MakeLoader(Url("ab/Android/flags"));
    auto* failed = MakeLoader(Url("ab/Android/missing"));
    ASSERT_TRUE(RunUntil([&] { return ok->IsLoaded() && failed->IsLoaded(); }));
    EXPECT_EQ(ok->Progress(), 1.0f);
    // Loaded and full progress only mean that the attempt is over. Success has to be read from
    // IsError.
    EXPECT_EQ(failed->Progress(), 1.0f);
    EXPECT_TRUE(failed->IsError());
    EXPECT_FALSE(ok->IsError());
}

TEST_F(AssetBundleManagerTest, AFailedAddressKeepsItsFailedContainerWhileUsed) {
    LogCapture log;
    auto* manager = AssetBundleManager::Instance();
    auto* first = Ready(manager->LoadBundleAsync(Url("ab/Android/missing")));
    EXPECT_TRUE(first->IsError);
    EXPECT_FALSE(first->AssetBundle);
    EXPECT_FALSE(first->FileList.has_value());
    EXPECT_TRUE(log.Contains("AssetBundleManager:\n\tload \"" + Url("ab/Android/missing") + "\" error:HTTP/1.1 404"));
    // Taken after the failure, so that only a transfer started by the second request would show.
    int before = BundleDownload::transfersStarted();
    auto* again = manager->LoadBundleAsync(Url("ab/Android/missing"));
    // The second caller gets the failed container at once, with no new attempt, and counts as a
    // user like any other. Each of them owes a release.
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->IsReady && again->IsError);
    EXPECT_EQ(BundleDownload::transfersStarted(), before);
    EXPECT_EQ(manager->CountOf(Url("ab/Android/missing")), 2);
}

TEST_F(AssetBundleManagerTest, ContainersHandOutAssetsButNeverTheFileList) {
    auto* c = Ready(AssetBundleManager::Instance()->LoadBundleAsync(Url("ab/Android/flags")));
    ASSERT_TRUE(c->FileList.has_value());
    ASSERT_EQ(c->FileList->size(), 2u);
    EXPECT_EQ((*c->FileList)[1].Name, "readme");
    auto all = c->GetAllAsset();
    ASSERT_EQ(all.size(), 2u);
    for (auto& a : all) EXPECT_NE(a->name(), "list");
    EXPECT_TRUE(c->GetAsset("readme", BundleAsset::kText));
    // The type has to fit as well as the name: the text asset is not handed out as a template.
    EXPECT_FALSE(c->GetAsset("readme", BundleAsset::kTemplate));
}

TEST_F(AssetBundleManagerTest, AContainerNotReadyRefusesWithALogLine) {
    LogCapture log;
    // An empty address still yields a container, so callers need no null check, but it is never
    // entered in the table and is not ready here.
    auto* c = AssetBundleManager::Instance()->LoadBundleAsync("");
    EXPECT_FALSE(c->GetAsset("Flag"));
    EXPECT_TRUE(c->GetAllAsset().empty());
    EXPECT_FALSE(c->LoadStreamedScene("x"));
    // One line for each of the three refused calls.
    EXPECT_EQ(log.Count("AssetBundleManager:\n\tAssetbundle don't ready."), 3);
    EXPECT_EQ(AssetBundleManager::Instance()->bundleCount(), 0u);
}

TEST_F(AssetBundleManagerTest, APlacedTemplateKeepsItsOwnPlacementUnderTheLoader) {
    // The extension after the dot selects the type and is not part of the asset's name, so this
    // asks for "Flag" as a template. The two flags place a copy and add the indicator.
    auto* loader =
        MakeLoader(Url("ab/Android/flags"), "Flag." + std::string(AssetBundleLoader::kTemplateFileExtension), true, true);
    // Moving the loader separates local from world placement. A copy that kept its world position
    // of (0, 2, 0) under this parent would get the local position (-5, 2, 0) instead.
    loader->transform()->setPosition({5, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return loader->IsLoaded(); }));
    // The removal of the indicator needs one more frame. Without it the child count could still be
    // 2.
    Frames(1);
    // The loading indicator is gone; the placed copy is the only child.
    ASSERT_EQ(loader->transform()->childCount(), 1);
    Transform* placed = loader->transform()->GetChild(0);
    EXPECT_EQ(placed->sceneObject()->name(), "Flag(Clone)");
    EXPECT_EQ(placed->localPosition(), Vector3(0, 2, 0));
}

TEST_F(AssetBundleManagerTest, AnAssetTheBundleLacksLeavesTheLoaderLoadedWithNothing) {
    auto* loader = MakeLoader(Url("ab/Android/flags"), "Nothing", true);
    ASSERT_TRUE(RunUntil([&] { return loader->IsLoaded(); }));
    EXPECT_FALSE(loader->Asset());
    // A missing asset is not a load error, since the bundle itself arrived. Callers must check
    // Asset before using it.
    EXPECT_FALSE(loader->IsError());
    EXPECT_EQ(loader->transform()->childCount(), 0);
}

TEST_F(AssetBundleManagerTest, ALoaderMadeByItsContainerKeepsTheCountsBalanced) {
    auto* manager = AssetBundleManager::Instance();
    auto* c = Ready(manager->LoadBundleAsync(Url("ab/Android/flags")));
    // The container creates a loader that takes a use of its own, on top of the one taken above.
    AssetBundleLoader* loader = c->GetAssetAsync("readme");
    ASSERT_TRUE(RunUntil([&] { return loader->IsLoaded(); }));
    EXPECT_EQ(loader->Asset()->text(), "hello");
    EXPECT_EQ(manager->CountOf(Url("ab/Android/flags")), 2);
    // Destroys just the component, which is enough to give its use back. The remaining use belongs
    // to the direct load and needs an explicit UnloadBundle.
    Object::DestroyImmediate(loader);
    EXPECT_EQ(manager->CountOf(Url("ab/Android/flags")), 1);
    manager->UnloadBundle(c);
    EXPECT_FALSE(manager->HasLoaded(Url("ab/Android/flags")));
}

TEST_F(AssetBundleManagerTest, GivingBackADownloadStillRunningClearsItsEntry) {
    auto* manager = AssetBundleManager::Instance();
    // A handle turns empty once its object is destroyed, so it can be tested after the unload,
    // where a plain pointer would dangle.
    Handle<AssetBundleContainer> c = manager->LoadBundleAsync(Url("ab/Android/flags"));
    manager->UnloadBundle(c.get());
    EXPECT_FALSE(c);
    EXPECT_FALSE(manager->HasLoaded(Url("ab/Android/flags")));
    // Time for anything left of the abandoned download to come in. It must not bring the entry
    // back or add to the count of the fresh load, which is 1 and not 2.
    Frames(5);
    auto* fresh = Ready(manager->LoadBundleAsync(Url("ab/Android/flags")));
    EXPECT_FALSE(fresh->IsError);
    EXPECT_EQ(manager->CountOf(Url("ab/Android/flags")), 1);
}

TEST_F(AssetBundleManagerTest, StreamedScenesOpenOnlyScenesTheAppRegistered) {
    SceneManager::Register(60, "BonusRoom", [] { SceneObject::Create("bonus-object"); });
    AssetBundleFile::Contents scenes;
    scenes.streamedScenes = true;
    // The first field is the path that callers ask for, the last the name under which the app must
    // have registered the scene. BonusRoom is registered, Nope is not.
    scenes.entries = {{"Assets/Scenes/Bonus.scene", "Scene", "BonusRoom"}, {"Assets/Scenes/Ghost.scene", "Scene", "Nope"}};
    Serve("ab/Android/scenes", AssetBundleFile::Pack(scenes));
    auto* c = Ready(AssetBundleManager::Instance()->LoadBundleAsync(Url("ab/Android/scenes")));
    ASSERT_TRUE(c->IsStreamedSceneAssetBundle());
    ASSERT_EQ(c->FileList->size(), 2u);
    EXPECT_EQ((*c->FileList)[0].Name, "Assets/Scenes/Bonus.scene");
    // Listed in the bundle but without a registered scene, so it is refused. The next path is
    // refused because the bundle does not list it.
    EXPECT_FALSE(c->LoadStreamedScene("Assets/Scenes/Ghost.scene"));
    EXPECT_FALSE(c->LoadStreamedScene("Assets/Scenes/Elsewhere"));
    EXPECT_TRUE(c->LoadStreamedScene("Assets/Scenes/Bonus.scene"));
    // The scene is opened with the next frame, and the object found below comes from its
    // registered function.
    Frames(1);
    EXPECT_TRUE(SceneObject::Find("bonus-object"));
    // The manager lives on across the scene load.
    EXPECT_TRUE(AssetBundleManager::Instance()->HasLoaded(Url("ab/Android/scenes")));

    auto* assets = Ready(AssetBundleManager::Instance()->LoadBundleAsync(Url("ab/Android/flags")));
    // A bundle of plain assets opens no scene, even under a name that it does contain.
    EXPECT_FALSE(assets->LoadStreamedScene("Flag"));
}

TEST_F(AssetBundleManagerTest, DestroyingTheInstanceStartsAFreshTable) {
    auto* manager = AssetBundleManager::Instance();
    Ready(manager->LoadBundleAsync(Url("ab/Android/flags")));
    AssetBundleManager::DestroyInstance();
    // Looked up before Instance is called again, because that call creates a new manager object
    // with the same name.
    EXPECT_FALSE(SceneObject::Find("AssetBundleManager"));
    EXPECT_EQ(AssetBundleManager::Instance()->bundleCount(), 0u);
}

// Needs no fixture, as only static functions are called. The desktop players share one folder,
// while the Linux editor keeps a name of its own.
TEST(AssetBundleLoaderTest, AddressesAndTypes) {
    struct PlatformCase {
        RuntimePlatform platform;
        const char* folder;
    } platforms[] = {{RuntimePlatform::Android, "Android"},
                     {RuntimePlatform::IPhonePlayer, "iPhone"},
                     {RuntimePlatform::LinuxPlayer, "Standalone"},
                     {RuntimePlatform::WindowsPlayer, "Standalone"},
                     {RuntimePlatform::OSXPlayer, "Standalone"},
                     {RuntimePlatform::LinuxEditor, "LinuxEditor"}};
    for (auto& p : platforms) EXPECT_EQ(AssetBundleManager::GetPlatformFolder(p.platform), p.folder);

    EXPECT_EQ(AssetBundleLoader::GetType("png"), BundleAsset::kTexture);
    EXPECT_EQ(AssetBundleLoader::GetType("txt"), BundleAsset::kText);
    EXPECT_EQ(AssetBundleLoader::GetType("mat"), BundleAsset::kMaterial);
    // Extensions are matched with their case, and an unknown one gives an empty type.
    EXPECT_EQ(AssetBundleLoader::GetType("PNG"), "");
    EXPECT_EQ(AssetBundleLoader::GetType(AssetBundleLoader::kTemplateFileExtension), BundleAsset::kTemplate);
    EXPECT_EQ(AssetBundleManager::GetManageData(false), nullptr);
}

// Uses the runtime without a content host, since these tests only compute addresses and settings.
class AssetBundleLoaderSettingsTest : public RuntimeTest {};

// The placeholder goes in front of the last path segment: "bundles/main" becomes
// "bundles/$(Platform)/main", and "main" gets it at the start. A path that already has one is left
// as it is. Path keeps the placeholder and URL resolves it.
TEST_F(AssetBundleLoaderSettingsTest, APlatformFolderIsInsertedOnceAndReplacedWhenRequested) {
    Application::SetPlatform(RuntimePlatform::Android);
    struct Case {
        const char* path;
        const char* stored;
        const char* url;
    } cases[] = {{"bundles/main", "bundles/$(Platform)/main", "bundles/Android/main"},
                 {"main", "$(Platform)/main", "Android/main"},
                 {"bundles/$(Platform)/main", "bundles/$(Platform)/main", "bundles/Android/main"}};
    for (auto& c : cases) {
        SceneObject* go = SceneObject::Create("L");
        // Stays inactive to the end, so no load is started for these made-up paths.
        go->SetActive(false);
        auto* loader = go->AddComponent<AssetBundleLoader>();
        loader->SetURL(c.path);
        loader->PlatformFolder(true);
        loader->MakeCompatibleOldVersion();
        EXPECT_EQ(loader->Path(), c.stored);
        EXPECT_EQ(loader->URL(), c.url);
    }
}

TEST_F(AssetBundleLoaderSettingsTest, StreamingAssetPathsAndChecksums) {
    auto* loader = SceneObject::Create("L")->AddComponent<AssetBundleLoader>();
    StreamingAssets::SetPath("/app/streaming");
    // The backslash is turned into a forward slash in the address.
    loader->SetStreamingAssetsPath("bundles\\ggg");
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(loader->URL(), "file:///app/streaming/bundles/ggg");
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(loader->URL(), "/app/streaming/bundles/ggg");
    // The path is a static setting shared by the whole process, so it is cleared to keep it from
    // reaching later tests.
    StreamingAssets::SetPath("");

    EXPECT_EQ(loader->CRC(), 0u);
    // Larger than 2,147,483,647, so a checksum passed through a signed 32-bit value would not come
    // back unchanged.
    loader->CRC(4000000000u);
    EXPECT_EQ(loader->CRC(), 4000000000u);
}
