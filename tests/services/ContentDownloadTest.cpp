// The start-up content download over HTTP: the version list, the versioned bundle cache and its flush, the common
// and listed bundles with progress and news, and the failures that end the chain.
#include <gtest/gtest.h>

#include "PlatformTest.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleFile.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleDownload.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Prefs.h"
#include "server/Database.h"
#include "server/NewsBoard.h"
#include "services/ContentFolder.h"
#include "services/ContentServer.h"
#include "services/CsvCheck.h"
#include "services/LoadABs.h"
#include "services/LoadABsUI.h"
#include "services/LoadSenes.h"

using namespace engine;

namespace {

// Runs the loader against the test service's HTTP content folder, which Publish() fills and
// Build() then reads from. LoadABs keeps the state of the common bundle in statics, so it is
// forgotten before and after each test; otherwise a test would skip the common download because an
// earlier one had done it.
class ContentDownloadTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The base SetUp() has to run first, as it provides the service whose address becomes the
        // root of the bundle URLs.
        ContentServer::root = service->contentUrl();
        LoadABs::ForgetCommonBundleForTests();
        // A bundle's SceneObject entry names a template to build. The "Sign" child lets a test see
        // that the lobby template really ran.
        Templates::Register("ContentLobby", [](SceneObject& root) { SceneObject::Create("Sign", root.transform()); });
        Templates::Register("ContentPrizes", [](SceneObject&) {});
    }
    void TearDown() override {
        LoadABs::ForgetCommonBundleForTests();
        PlatformTest::TearDown();
    }
    /// Publishes the content folder: the common bundle, "lobby" and "prizes", at `version`.
    void Publish(int generation, int version) {
        // The generation becomes the list's "updatecache" row and decides on a cache flush; the
        // version goes into the bundle rows and is part of the cache key.
        ContentFolder::Plan plan = ContentFolder::DefaultPlan(generation, version);
        std::string error;
        ASSERT_TRUE(ContentFolder::Write(contentDir, plan, &error)) << error;
    }

    /// The content scene's objects: the progress panel with its slider and text, the news text, the loader and
    /// the version-list reader, which starts it all before its first frame.
    struct Scene {
        LoadABs* loader;
        CsvCheck* check;
        Slider* slider;
        Text* progress;
        Text* news;
        SceneObject* panel;
        // Counts the calls of AfterLoadEvent, so a test can tell a chain that never finished from
        // one that finished once.
        int loaded = 0;
    };
    // Returns the Scene on the heap because the event handler keeps its raw address: the caller
    // has to hold the result for as long as the loader may still raise the event.
    std::unique_ptr<Scene> Build(std::vector<std::string> bundles, bool withNews = false) {
        auto s = std::make_unique<Scene>();
        s->panel = SceneObject::Create("Panel");
        s->slider = SceneObject::Create("Slider", s->panel->transform())->AddComponent<Slider>();
        s->progress = SceneObject::Create("Progress")->AddComponent<Text>();
        s->news = withNews ? SceneObject::Create("News")->AddComponent<Text>() : nullptr;
        if (s->news) s->news->text = "scene text";
        // Hidden at first, so that a visible panel later proves the loader opened it.
        s->panel->SetActive(false);
        SceneObject* content = SceneObject::Create("Content");
        // Keeps loader and reader from starting until their fields are set; the SetActive(true) at
        // the end sets the chain off.
        content->SetActive(false);
        s->loader = content->AddComponent<LoadABs>();
        s->loader->assetsname = std::move(bundles);
        // Differs from the published version 4, so a test can see that the list replaced it.
        s->loader->SmallVersion = 1;
        s->loader->SS = s->slider;
        s->loader->CleanWarring = s->progress;
        s->loader->WaitInfo = s->news;
        Scene* raw = s.get();
        s->loader->AfterLoadEvent.Add([raw] { ++raw->loaded; });
        s->check = content->AddComponent<CsvCheck>();
        s->check->url = service->contentUrl() + ContentFolder::kVersionList;
        s->check->LAB = s->loader;
        content->SetActive(true);
        return s;
    }
    bool Finished(const Scene& s, LogCapture& log) {
        return RunUntil([&] { return s.loaded > 0 || log.Contains("error") || log.Contains("HTTP/1.1"); });
    }
    // Each bundle's object is placed as a child of the loader, so the child count is the number of
    // bundles that got through.
    static std::size_t Placed(const Scene& s) { return static_cast<std::size_t>(s.loader->transform()->childCount()); }
};

}  // namespace

TEST_F(ContentDownloadTest, AFreshRunDownloadsCachesAndPlacesEveryBundle) {
    Publish(1, 4);
    LogCapture log;
    // The counter is static and runs on across tests, so only the difference means anything.
    int before = BundleDownload::transfersStarted();
    auto s = Build({"lobby", "prizes"});
    // Already open before a single frame has run, since activating the content object starts the
    // reader.
    EXPECT_TRUE(s->panel->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return s->loaded > 0; })) << log.Text();
    EXPECT_EQ(s->loaded, 1);
    // Three transfers: common, lobby and prizes. The version list is not counted as one.
    EXPECT_EQ(BundleDownload::transfersStarted(), before + 3);
    EXPECT_EQ(s->loader->SmallVersion, 4);
    EXPECT_EQ(Prefs::GetInt("cache"), 1);
    EXPECT_TRUE(log.Contains("update now begining"));
    EXPECT_TRUE(log.Contains("updatecache,1"));
    EXPECT_EQ(log.Count("LAB.BundleName++++"), 2);
    EXPECT_EQ(log.Count("Ok"), 2);

    ASSERT_EQ(Placed(*s), 2u);
    Transform* lobby = s->loader->transform()->GetChild(0);
    EXPECT_EQ(lobby->sceneObject()->name(), "lobby(Clone)");
    EXPECT_EQ(lobby->localPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(lobby->Find("Sign"));
    // GG refers to the object placed last, here that of "prizes".
    EXPECT_EQ(s->loader->GG.get(), s->loader->transform()->GetChild(1)->sceneObject());
    EXPECT_EQ(s->slider->value(), 1.0f);
    EXPECT_FALSE(s->panel->activeSelf());
    ASSERT_EQ(LoadABs::commonAssets().size(), 2u);  // the notice and the file list
    for (const char* name : {"common", "lobby", "prizes"})
        EXPECT_TRUE(BundleCache::IsVersionCached(LoadABs::BundleUrl(name, ContentServer::kBundleSuffix), 4)) << name;
}

TEST_F(ContentDownloadTest, ASecondRunWithAnUnchangedListTransfersNoBundle) {
    Publish(1, 4);
    {
        LogCapture log;
        auto s = Build({"lobby", "prizes"});
        ASSERT_TRUE(RunUntil([&] { return s->loaded > 0; })) << log.Text();
    }
    // The app starts again: a new run, the same data folder.
    Runtime::Reset();
    // The statics stand for the old process, so they are cleared by hand; the common bundle is
    // then asked for again and has to come from the cache.
    LoadABs::ForgetCommonBundleForTests();
    // Marks this as a later run. A first run resets the stored generation, and the list's
    // generation 1 would then flush the cache and bring every transfer back.
    Prefs::SetInt("P_Frist", 1);
    LogCapture log;
    int before = BundleDownload::transfersStarted();
    auto s = Build({"lobby", "prizes"});
    ASSERT_TRUE(RunUntil([&] { return s->loaded > 0; })) << log.Text();
    EXPECT_EQ(BundleDownload::transfersStarted(), before);
    EXPECT_FALSE(log.Contains("update now begining"));
    EXPECT_FALSE(s->loader->IsUpdateVersion());
    EXPECT_EQ(Placed(*s), 2u);
}

TEST_F(ContentDownloadTest, ASecondPassInOneRunSkipsTheCommonBundle) {
    Publish(1, 4);
    auto first = Build({"lobby"});
    ASSERT_TRUE(RunUntil([&] { return first->loaded > 0; }));
    Object::Destroy(first->loader->sceneObject());
    // Destroy() takes effect with a frame, so the first loader is gone before the second is built.
    Frames(1);
    BundleCache::ClearCache();  // so every bundle asked for is a transfer
    Prefs::SetInt("P_Frist", 1);
    int before = BundleDownload::transfersStarted();
    auto second = Build({"lobby"});
    ASSERT_TRUE(RunUntil([&] { return second->loaded > 0; }));
    // The one transfer is the lobby. The statics were not forgotten here, so the common bundle
    // counts as loaded; fetching it again would make this + 2.
    EXPECT_EQ(BundleDownload::transfersStarted(), before + 1);
}

TEST_F(ContentDownloadTest, TheLoadersEndUnloadsTheAssetsNothingRefersTo) {
    Publish(1, 4);
    auto s = Build({"lobby"});
    ASSERT_TRUE(RunUntil([&] { return s->loaded > 0; }));
    // A bundle left loaded has handed out an asset that nothing uses any more.
    AssetBundleFile::Contents contents;
    contents.entries = {{"note", "TextAsset", "unused"}};
    auto left = AssetBundle::LoadFromMemory(AssetBundleFile::Pack(contents), "left");
    // A weak pointer watches the asset without keeping it in use.
    std::weak_ptr<BundleAsset> unused = left->LoadAsset("note");
    Frames(2);
    // Still there after two frames: time alone unloads nothing, so the expiry below is due to the
    // loader's end.
    ASSERT_FALSE(unused.expired());

    LogCapture log;
    Object::Destroy(s->loader->sceneObject());
    Frames(2);
    EXPECT_TRUE(log.Contains("gc collect"));
    EXPECT_TRUE(unused.expired());
    EXPECT_EQ(LoadABs::commonAssets().size(), 2u) << "the common bundle's assets stay loaded for the run";
}

TEST_F(ContentDownloadTest, ARisingGenerationFlushesTheCacheAndDownloadsAgain) {
    Publish(1, 4);
    {
        auto s = Build({"lobby"});
        ASSERT_TRUE(RunUntil([&] { return s->loaded > 0; }));
    }
    Runtime::Reset();
    LoadABs::ForgetCommonBundleForTests();
    Prefs::SetInt("P_Frist", 1);
    // With the version unchanged the cached copies would still match, so only the flush can
    // explain new transfers.
    Publish(2, 4);  // same bundle version, higher cache generation
    LogCapture log;
    int before = BundleDownload::transfersStarted();
    auto s = Build({"lobby"});
    ASSERT_TRUE(RunUntil([&] { return s->loaded > 0; })) << log.Text();
    EXPECT_TRUE(log.Contains("update now begining"));
    EXPECT_TRUE(s->loader->IsUpdateVersion());
    EXPECT_EQ(Prefs::GetInt("cache"), 2);
    // The common bundle and the lobby, both fetched again.
    EXPECT_EQ(BundleDownload::transfersStarted(), before + 2);
}

TEST_F(ContentDownloadTest, AMissingBundleEndsTheChainWithALoggedError) {
    Publish(1, 4);
    LogCapture log;
    // The missing bundle sits in the middle: lobby is placed before it, and prizes must not be
    // reached after it.
    auto s = Build({"lobby", "absent", "prizes"});
    ASSERT_TRUE(RunUntil([&] { return log.Contains("HTTP/1.1 404"); }));
    // Gives the chain time to go on, if it were to.
    Frames(10);
    std::string url = LoadABs::BundleUrl("absent", ContentServer::kBundleSuffix);
    EXPECT_TRUE(log.Contains(url + " HTTP/1.1 404"));
    EXPECT_EQ(s->loaded, 0);
    EXPECT_EQ(Placed(*s), 1u);
    EXPECT_TRUE(s->panel->activeSelf());
}

TEST_F(ContentDownloadTest, ADamagedBundleIsRefusedAndNotCached) {
    Publish(1, 4);
    std::string path = contentDir + "/ab/post/Android/lobby.ab";
    std::string bytes = *AtomicFile::Read(path);
    // Flips bits in the middle of the file and leaves its length alone, so the damage can only be
    // found by checking the content.
    bytes[bytes.size() / 2] ^= 0x11;
    ASSERT_TRUE(AtomicFile::Write(path, bytes));
    LogCapture log;
    auto s = Build({"lobby"});
    ASSERT_TRUE(RunUntil([&] { return log.Contains("not a valid asset bundle"); }));
    Frames(5);
    EXPECT_EQ(s->loaded, 0);
    EXPECT_EQ(Placed(*s), 0u);
    // A damaged copy kept under version 4 would be served again on the next run, without a
    // transfer.
    EXPECT_FALSE(BundleCache::IsVersionCached(LoadABs::BundleUrl("lobby", ContentServer::kBundleSuffix), 4));
}

TEST_F(ContentDownloadTest, AFailedCommonBundleIsTriedAgainAtTheNextEntry) {
    Publish(1, 4);
    // The version list still names the common bundle, so the loader asks for it and gets the 404.
    std::filesystem::remove(contentDir + "/ab/post/Android/common.ab");
    LogCapture log;
    auto s = Build({"lobby"});
    ASSERT_TRUE(RunUntil([&] { return log.Contains("HTTP/1.1 404"); }));
    EXPECT_TRUE(log.Contains(LoadABs::BundleUrl("common", ContentServer::kBundleSuffix)));
    // The flag stays true until the common bundle is in, which is what makes the next entry try
    // again. The listed bundles wait for it, so none is placed.
    EXPECT_TRUE(LoadABs::loadallshader);
    EXPECT_EQ(Placed(*s), 0u);
}

TEST_F(ContentDownloadTest, AListThatCannotBeFetchedStartsNothing) {
    LogCapture log;
    // Nothing was published, so there is no version list to fetch.
    auto s = Build({"lobby"});
    ASSERT_TRUE(RunUntil([&] { return log.Contains("csv error: "); }));
    Frames(5);
    EXPECT_EQ(s->loaded, 0);
    EXPECT_FALSE(LoadABs::loadallshader == false);
}

TEST_F(ContentDownloadTest, AnEmptyBundleListRaisesTheEventOnceTheCommonBundleIsIn) {
    Publish(1, 4);
    // With no listed bundle there is no per-bundle step to move the slider or close the panel;
    // both must still end as in a full run.
    auto s = Build({});
    ASSERT_TRUE(RunUntil([&] { return s->loaded > 0; }));
    EXPECT_EQ(s->slider->value(), 1.0f);
    EXPECT_FALSE(s->panel->activeSelf());
    EXPECT_FALSE(LoadABs::loadallshader);
}

TEST_F(ContentDownloadTest, ANameThatIsNoPlainBundleNameIsNotRequested) {
    Publish(1, 4);
    LogCapture log;
    int before = BundleDownload::transfersStarted();
    auto s = Build({"../../server.php"});
    ASSERT_TRUE(RunUntil([&] { return log.Contains("is not a bundle address"); }));
    // The name is refused before a transfer starts, and the common bundle, which comes first, is
    // not affected.
    EXPECT_EQ(BundleDownload::transfersStarted(), before + 1);  // the common bundle only
    EXPECT_EQ(s->loaded, 0);
}

TEST_F(ContentDownloadTest, WhileABundleDownloadsTheNewsItemOfItsIndexIsShown) {
    {
        std::string error;
        // Writes the news straight into the service's own database file, so the client gets it as
        // a normal reply.
        auto db = server::Database::Open(dataDir + "/service/vorna.db", error);
        ASSERT_TRUE(db) << error;
        server::NewsBoard board(*db);
        board.Add("one", "first news");
        board.Add("two", "second news");
    }
    Connect();
    Publish(1, 4);
    LogCapture log;
    auto s = Build({"lobby", "prizes"}, true);
    // The news replies arrive apart from the bundles, so the end of loading alone does not mean
    // that the text is final.
    ASSERT_TRUE(RunUntil([&] { return s->loaded > 0 && log.Count("Success: 2 ") == 2; })) << log.Text();
    // Newest first: item 1 is the older one, shown for the second bundle.
    EXPECT_EQ(s->news->text, "first news");
}

TEST_F(ContentDownloadTest, WithoutTheOnlineServiceTheNewsTextKeepsItsSceneText) {
    Publish(1, 4);
    // Connect() is not called, so there is no client to ask for news although the loader has a
    // news text.
    auto s = Build({"lobby"}, true);
    ASSERT_TRUE(RunUntil([&] { return s->loaded > 0; }));
    EXPECT_EQ(s->news->text, "scene text");
}

TEST_F(ContentDownloadTest, TheProgressOfOneBundleIsItsShareOfTheWhole) {
    // Index 1 of 4 at half its download: (1 + 0.5) / 4 = 0.375.
    EXPECT_FLOAT_EQ(LoadABs::Progress(1, 4, 0.5f), 0.375f);
    // 37.5 percent is cut to 37, not rounded up.
    EXPECT_EQ(LoadABs::ProgressText(0.375f), "資源加載:37");
    EXPECT_EQ(LoadABs::ProgressText(1.0f), "資源加載:100");
}

TEST_F(ContentDownloadTest, TheVersionListConfiguresTheLoader) {
    auto* loader = SceneObject::Create("L")->AddComponent<LoadABs>();
    loader->assetsname = {"a", "b", "c"};
    loader->SmallVersion = 9;
    auto* check = loader->sceneObject()->AddComponent<CsvCheck>();
    check->LAB = loader;
    LogCapture log;
    Prefs::SetInt("cache", 3);
    // The order of assetsname decides, not that of the rows: a sets 7, then b sets 5. By row order
    // 7 would remain, and if a repeated row replaced the first, b would give 99.
    check->CsvRead("b,b.ab,5\r\na,a.ab,7\nb,b.ab,99\nc,c.ab\ngif,x,y\nupdatecache,3\n\nother");
    // "b" comes after "a" in assetsname; "c" has a row without a version, which changes nothing.
    EXPECT_EQ(loader->SmallVersion, 5);
    // Rows are split at the line feed only, so the carriage return stays in the last field; the
    // version is still read as 5.
    EXPECT_EQ(check->DsName.at("b")[2], "5\r");
    EXPECT_TRUE(log.Contains("no version in the row of c"));
    // The second row of b is dropped without being logged.
    EXPECT_EQ(log.Count("b,b.ab"), 1);
    EXPECT_TRUE(log.Contains("gif,x,y"));
    // The blank line is kept as a row with an empty key.
    EXPECT_TRUE(check->DsName.contains(""));
    // The list's generation 3 equals the stored one, and only a higher one asks for an update.
    EXPECT_FALSE(loader->IsUpdateVersion());
    EXPECT_EQ(Prefs::GetInt("cache"), 3);

    // Set by hand, so that a flag left alone can be told from one that was cleared.
    loader->IsUpdateVersion(true);
    // The first row of a key is the one kept, so the old updatecache row has to go before another
    // can be read.
    check->DsName.clear();
    check->CsvRead("updatecache,x");  // unreadable: the flag keeps its value
    EXPECT_TRUE(loader->IsUpdateVersion());
    check->DsName.clear();
    // The spaces around the number are accepted, and 4 is above the stored 3, so the new
    // generation is stored.
    check->CsvRead("updatecache, 4 ");
    EXPECT_TRUE(loader->IsUpdateVersion());
    EXPECT_EQ(Prefs::GetInt("cache"), 4);
}

TEST_F(ContentDownloadTest, AFirstRunResetsTheStoredGenerationSoGenerationOneFlushes) {
    Publish(1, 4);
    // 5 is above the list's 1, so without the first-run reset there would be no rise and no flush.
    Prefs::SetInt("cache", 5);
    LogCapture log;
    auto s = Build({"lobby"});
    ASSERT_TRUE(RunUntil([&] { return s->loaded > 0; }));
    EXPECT_TRUE(log.Contains("update now begining"));
    EXPECT_EQ(Prefs::GetInt("cache"), 1);
}

TEST_F(ContentDownloadTest, TheWebSiteLoadersPlaceTheirTemplates) {
    WebAdress::url_pre = service->contentUrl();
    Templates::Register("Poster1a", [](SceneObject&) {});
    ContentFolder::Plan plan;
    ContentFolder::Bundle ui{"ui", 0, {}};
    // One bundle holds both objects, and LoadABsUI picks them out by the names in its assetsname.
    ui.contents.entries = {{"lobby", "SceneObject", "ContentLobby"}, {"prizes", "SceneObject", "ContentPrizes"}};
    ContentFolder::Bundle font{"notosans", 0, {}};
    font.contents.entries = {{"notosans", "Font", "font data"}};
    ContentFolder::Bundle poster{"post1a", 0, {}};
    poster.contents.entries = {{"post1a", "SceneObject", "Poster1a"}};
    plan.bundles = {ui, font, poster};
    ASSERT_TRUE(ContentFolder::Write(contentDir, plan));

    SceneObject* go = SceneObject::Create("UI");
    go->SetActive(false);
    auto* slider = SceneObject::Create("Slider")->AddComponent<Slider>();
    auto* many = go->AddComponent<LoadABsUI>();
    many->BundleName = "ui";
    many->assetsname = {"lobby", "prizes"};
    many->SS = slider;
    // Gets no names from the test, so the poster and font bundles above have to be called what it
    // asks for by default.
    auto* senes = SceneObject::Create("Poster")->AddComponent<LoadSenes>();
    go->SetActive(true);
    // The two loaders run independently, so the test waits until both have placed their objects.
    ASSERT_TRUE(RunUntil([&] { return go->transform()->childCount() == 2 && senes->GG; }));
    EXPECT_FALSE(slider->sceneObject()->activeSelf());
    ASSERT_TRUE(senes->FF);
    EXPECT_EQ(senes->FF->text(), "font data");
    EXPECT_EQ(senes->GG->name(), "post1a(Clone)");
}

TEST(ContentFolderTest, AManifestDescribesTheBundlesToPack) {
    // The process id keeps test processes running side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("content-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The length is given because the data starts with a zero byte; built from the literal alone,
    // the string would be empty.
    ASSERT_TRUE(AtomicFile::Write((dir / "blob.bin").string(), std::string("\0\1", 2)));
    std::string error;
    // A text entry takes the rest of its line, spaces and comma included, while a file entry names
    // a type and a path relative to the folder passed in. The word "scenes" after the version
    // makes a bundle of streamed scenes.
    auto plan = ContentFolder::ReadManifest(
        "generation 3   # flush once\n"
        "bundle common 2\n"
        "text notice Hello there, player\n"
        "file blob Data blob.bin\n"
        "bundle rooms 2 scenes\n"
        "scene Assets/Bonus.scene BonusRoom\n",
        dir.string(), &error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->generation, 3);
    ASSERT_EQ(plan->bundles.size(), 2u);
    EXPECT_EQ(plan->bundles[0].contents.entries[0].payload, "Hello there, player");
    EXPECT_EQ(plan->bundles[0].contents.entries[1].payload, std::string("\0\1", 2));
    EXPECT_TRUE(plan->bundles[1].contents.streamedScenes);
    // The generation comes first, then one row per bundle in manifest order: name, file, version.
    EXPECT_EQ(ContentFolder::VersionListText(*plan), "updatecache,3\ncommon,common.ab,2\nrooms,rooms.ab,2\n");

    auto written = ContentFolder::Write((dir / "out").string(), *plan, &error);
    ASSERT_TRUE(written) << error;
    auto common = AssetBundle::LoadFromFile((dir / "out/ab/post/Android/common.ab").string());
    ASSERT_TRUE(common);
    // The manifest has no "list" entry; writing adds it to a bundle of assets, but not to one of
    // scenes, as checked below.
    EXPECT_TRUE(common->Contains("list"));
    auto rooms = AssetBundle::LoadFromFile((dir / "out/ab/post/Android/rooms.ab").string());
    ASSERT_TRUE(rooms);
    EXPECT_EQ(rooms->GetAllScenePaths(), std::vector<std::string>{"Assets/Bonus.scene"});
    EXPECT_FALSE(rooms->Contains("list"));

    // Each manifest breaks one rule, and the error only has to contain the given words.
    struct Bad {
        const char* manifest;
        const char* error;
    } bad[] = {{"text a b\n", "before any bundle"},
               {"bundle x\n", "needs a name and a version"},
               {"bundle x 1\nsound a b\n", "unknown statement"},
               {"bundle x 1\nfile a Data missing.bin\n", "cannot read"}};
    for (auto& b : bad) {
        EXPECT_FALSE(ContentFolder::ReadManifest(b.manifest, dir.string(), &error)) << b.manifest;
        EXPECT_NE(error.find(b.error), std::string::npos) << error;
    }
    // A bundle name becomes a file name and part of a URL, so a path, an empty name, a leading dot
    // and a query mark are all refused.
    for (const char* name : {"../escape", "a/b", "", ".hidden", "x?y"}) {
        ContentFolder::Plan p;
        p.bundles.push_back({name, 1, {}});
        EXPECT_FALSE(ContentFolder::Write((dir / "out").string(), p, &error)) << name;
    }
    // Site files may lie in subfolders, so the slash itself is allowed. Refused are climbing out
    // at the start or midway, an absolute path, an empty segment and a path without a file name.
    for (const char* path : {"../escape.txt", "/etc/escape.txt", "post/../../escape.txt", "post//x.png", "post/"}) {
        ContentFolder::Plan p;
        p.siteFiles.push_back({path, "x"});
        EXPECT_FALSE(ContentFolder::Write((dir / "out").string(), p, &error)) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.ab"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.txt"));
    std::filesystem::remove_all(dir);
}
