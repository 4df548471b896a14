// The package's sample components against the content host and the streaming-assets folder.
#include <gtest/gtest.h>

#include "engine/assets/BundleDownload.h"
#include "engine/assets/StreamingAssets.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "services/tessel/AssetBundleLoader.h"
#include "services/tessel/AssetBundleManager.h"
#include "services/tessel/BundleAssetList.h"
#include "services/tessel/samples/LoadAssetBundle.h"
#include "services/tessel/samples/LoadAssetBundleWithLoader.h"
#include "services/tessel/samples/LoadAssets.h"
#include "services/tessel/samples/ProgressText.h"
#include "services/tessel/samples/SelectFlag.h"
#include "services/tessel/samples/SwingFlag.h"
#include "tests/engine_assets/BundleHostTest.h"

using namespace engine;
using namespace tessel;

namespace {

// SetUp packs two scene objects built from the same template, plus a text list naming both, into
// one bundle. It serves the bytes under samples/Android/, the path a sample reaches from the base
// URL samples/ while the platform is set to Android.
class SamplesTest : public BundleHostTest {
protected:
    void SetUp() override {
        BundleHostTest::SetUp();
        Application::SetPlatform(RuntimePlatform::Android);
        // The builder adds nothing to the object, so the tests recognise a placed asset by its
        // name, such as "Flag(Clone)".
        Templates::Register("SampleFlag", [](SceneObject&) {});
        AssetBundleFile::Contents c;
        c.entries = {{"Flag", "SceneObject", "SampleFlag"},
                     {"ggg", "SceneObject", "SampleFlag"},
                     {"list", BundleAssetList::kType, BundleAssetList::ToText({"Flag", "ggg"})}};
        flags = AssetBundleFile::Pack(c);
        Serve("samples/Android/flags", flags);
    }
    // The packed bytes are kept so that a test can write them to disk as well as download them.
    std::string flags;
};

}  // namespace

// Two objects ask for the same bundle. One transfer has to serve both, while the manager still
// counts two users of that URL.
TEST_F(SamplesTest, LoadAssetBundleSharesOneDownloadBelowThePlatformFolder) {
    LogCapture log;
    // The counter is static and may already have moved, so the test compares the difference
    // instead of an absolute number.
    int before = BundleDownload::transfersStarted();
    for (const char* name : {"A", "B"}) {
        SceneObject* go = SceneObject::Create(name);
        // The object stays inactive until its fields and position are set, so the component does
        // not start with an empty URL or name. The other tests here build their samples in the
        // same order.
        go->SetActive(false);
        auto* sample = go->AddComponent<LoadAssetBundle>();
        sample->BaseURL = Url("samples/");
        sample->AssetBundleName = "flags";
        go->transform()->setPosition({1, 2, 3});
        go->SetActive(true);
    }
    ASSERT_TRUE(RunUntil([&] { return log.Count("Flag(Clone)") == 2; }));
    EXPECT_EQ(BundleDownload::transfersStarted(), before + 1);
    EXPECT_EQ(AssetBundleManager::Instance()->CountOf(Url("samples/Android/flags")), 2);
    EXPECT_EQ(log.Count("ggg in AssetBundleManager"), 2);
    // Both samples stand at (1, 2, 3), so it does not matter which of the two copies Find returns.
    SceneObject* placed = SceneObject::Find("Flag(Clone)");
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(SamplesTest, LoadAssetBundleLogsAFailedDownload) {
    LogCapture log;
    SceneObject* go = SceneObject::Create("A");
    go->SetActive(false);
    auto* sample = go->AddComponent<LoadAssetBundle>();
    sample->BaseURL = Url("samples/");
    sample->AssetBundleName = "absent";
    go->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("HTTP/1.1 404"); }));
    // Two more frames after the error give a wrongly placed copy the chance to appear before the
    // check for its absence.
    Frames(2);
    EXPECT_FALSE(SceneObject::Find("Flag(Clone)"));
}

TEST_F(SamplesTest, LoadAssetBundleWithLoaderPlacesItsTemplateAndRemovesTheLoader) {
    StreamingAssets::SetPath(dataDir + "/streaming");
    ASSERT_TRUE(AtomicFile::CreateDirectories(dataDir + "/streaming/bundles"));
    ASSERT_TRUE(AtomicFile::Write(dataDir + "/streaming/bundles/flags", flags));
    SceneObject* go = SceneObject::Create("Sample");
    go->SetActive(false);
    // The path is given with a backslash while the file was written with a forward slash, so the
    // load succeeds only if the separator is converted.
    go->AddComponent<LoadAssetBundleWithLoader>()->AssetBundlePath = "bundles\\flags";
    go->SetActive(true);
    ASSERT_TRUE(RunUntil([] { return SceneObject::Find("ggg(Clone)") != nullptr; }));
    EXPECT_EQ(go->GetComponent<AssetBundleLoader>(), nullptr);
    // Its only user gave the bundle back.
    EXPECT_EQ(AssetBundleManager::Instance()->bundleCount(), 0u);
    StreamingAssets::SetPath("");
}

TEST_F(SamplesTest, ProgressTextShowsThePercentageAndStopsLoggingAtTheEnd) {
    LogCapture log;
    auto* loader = SceneObject::Create("Loader")->AddComponent<AssetBundleLoader>();
    SceneObject* label = SceneObject::Create("Label");
    label->SetActive(false);
    auto* text = label->AddComponent<Text>();
    auto* progress = label->AddComponent<ProgressText>();
    progress->loader = loader;
    // Placeholder 0 takes the percentage and the 0 after the colon rounds it to a whole number, so
    // the label reads "0%" before the load and "100%" after it.
    progress->format = "{0:0}%";
    label->SetActive(true);
    Frames(1);
    EXPECT_EQ(text->text, "0%");
    loader->SetURL(Url("samples/Android/flags"));
    loader->Load();
    ASSERT_TRUE(RunUntil([&] { return loader->IsLoaded(); }));
    // The label is refreshed by a frame, so one more runs after the loader reports that it is
    // done.
    Frames(1);
    EXPECT_EQ(text->text, "100%");
    int logged = log.Count("load:");
    EXPECT_GT(logged, 0);
    // Three further frames must leave the count of "load:" messages as it was, which shows that
    // logging ended with the load.
    Frames(3);
    EXPECT_EQ(log.Count("load:"), logged);
    EXPECT_EQ(ProgressText::FormatValue("{0:F1} done", 37.5f), "37.5 done");
    EXPECT_EQ(ProgressText::FormatValue("{0}", 37.5f), "37.5");
}

TEST_F(SamplesTest, LoadAssetsPlacesOneNamedAssetOrEveryAssetByItsDownload) {
    auto* sample = SceneObject::Create("Sample")->AddComponent<LoadAssets>();
    sample->BundleURL = Url("samples/Android/flags");
    sample->AssetName = "Flag";
    sample->loadWWWNoStored();
    ASSERT_TRUE(RunUntil([] { return SceneObject::Find("Flag(Clone)") != nullptr; }));
    // This check has to come before LoadWWWStored, which places ggg from the same bundle.
    EXPECT_FALSE(SceneObject::Find("ggg(Clone)"));
    sample->LoadWWWStored();
    ASSERT_TRUE(RunUntil([] { return SceneObject::Find("ggg(Clone)") != nullptr; }));

    LogCapture log;
    sample->BundleURL = Url("samples/Android/absent");
    sample->loadWWWNoStored();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("WWW download had an error:HTTP/1.1 404"); }));
}

// Steps of 0.25 are exact in binary, so the summed time carries no rounding error into the
// comparison with one second.
TEST_F(SamplesTest, SwingFlagReversesInTheFrameAfterASecondHasPassed) {
    auto* flag = SceneObject::Create("Flag")->AddComponent<SwingFlag>();
    flag->transform()->setLocalPosition({0, 0.5f, 0});
    Frames(1, 0.25f);  // OnFirstFrame, then a quarter second
    EXPECT_EQ(flag->toAx, 30.0f);
    Frames(4, 0.25f);  // time reaches 1.25, still the first swing
    EXPECT_EQ(flag->toX, -2.0f);
    // By now x has arrived at toX, while y keeps the 0.5 it was given.
    EXPECT_NEAR(flag->transform()->localPosition().x, -2.0f, 1e-5f);
    EXPECT_EQ(flag->transform()->localPosition().y, 0.5f);
    // The fifth frame took time from 1.0 to 1.25 without reversing. This sixth one flips the signs
    // of toX and toAx and leaves time at 0.25, a single step, so the count restarted within the
    // frame.
    Frames(1, 0.25f);
    EXPECT_EQ(flag->toX, 2.0f);
    EXPECT_EQ(flag->toAx, -30.0f);
    EXPECT_FLOAT_EQ(flag->time, 0.25f);
}

TEST_F(SamplesTest, SelectFlagDressesTheClothWithTheChosenImage) {
    auto material = std::make_shared<Material>("FlagCloth");
    SceneObject* flagObject = SceneObject::Create("Flag");
    flagObject->SetActive(false);
    auto* cloth = SceneObject::Create("Cloth", flagObject->transform())->AddComponent<MeshRenderer>();
    cloth->setSharedMaterial(material);
    auto* select = flagObject->AddComponent<SelectFlag>();
    auto red = std::make_shared<Texture2D>(2, 2);
    auto blue = std::make_shared<Texture2D>(2, 2);
    select->FlagImages = {red, blue};
    // FlagID counts from zero, so 1 picks the second image, blue.
    select->FlagID = 1;
    flagObject->SetActive(true);
    Frames(1);
    EXPECT_EQ(cloth->material().mainTexture(), blue);
    EXPECT_EQ(material->mainTexture(), nullptr);  // the shared material is left alone

    LogCapture log;
    SceneObject* other = SceneObject::Create("Other");
    other->SetActive(false);
    SceneObject::Create("Cloth", other->transform())->AddComponent<MeshRenderer>();
    // This component has no images at all, so index 3 is out of range and must end in a log
    // message.
    other->AddComponent<SelectFlag>()->FlagID = 3;
    other->SetActive(true);
    Frames(1);
    EXPECT_TRUE(log.Contains("no flag image 3"));
}

TEST_F(SamplesTest, LoadAssetsOpensBundleFilesOfTheProjectFolder) {
    // The project folder is the working folder; the app's data folder holds the manifest's bundles.
    auto previous = std::filesystem::current_path();
    // From here relative paths resolve inside dataDir. "Assets/AssetBundles" and dataDir +
    // "/AssetBundles" are therefore two separate folders, and each load must look in the right
    // one.
    std::filesystem::current_path(dataDir);
    auto pack = [](std::vector<AssetBundleFile::Entry> entries) {
        AssetBundleFile::Contents c;
        c.entries = std::move(entries);
        return AssetBundleFile::Pack(c);
    };
    ASSERT_TRUE(AtomicFile::CreateDirectories("Assets/AssetBundles"));
    ASSERT_TRUE(AtomicFile::CreateDirectories(dataDir + "/AssetBundles"));
    ASSERT_TRUE(AtomicFile::Write(
        "Assets/AssetBundles/Sphere", pack({{"sphere", "SceneObject", "SampleFlag"}, {"cube", "SceneObject", "SampleFlag"}})));
    ASSERT_TRUE(AtomicFile::Write("Assets/AssetBundles/earth11", pack({{"earth11", "SceneObject", "SampleFlag"}})));
    // The manifest line says that the bundle earth depends on one other bundle, materials. That is
    // where the logged "1" further down comes from.
    ASSERT_TRUE(AtomicFile::Write("Assets/AssetBundles/AssetBundles",
                                  pack({{"AssetBundleManifest", "AssetBundleManifest", "earth: materials\n"}})));
    ASSERT_TRUE(AtomicFile::Write(dataDir + "/AssetBundles/materials", pack({{"stone", "Material", ""}})));
    ASSERT_TRUE(AtomicFile::Write(dataDir + "/AssetBundles/earth", pack({{"earth", "SceneObject", "SampleFlag"}})));

    LogCapture log;
    auto* sample = SceneObject::Create("Sample")->AddComponent<LoadAssets>();
    // Find returns a single object, so copies sharing a name are counted by walking the transforms
    // and comparing the names of their objects.
    auto count = [](const char* name) {
        int n = 0;
        for (auto* go : Object::FindAll<Transform>())
            if (go->sceneObject()->name() == name) ++n;
        return n;
    };
    // The copies add up: LoadOne and LoadNoRequest place one sphere each, which makes 2, then
    // loadAll places a third sphere and the first cube.
    sample->LoadOne();
    sample->LoadNoRequest();
    EXPECT_EQ(count("sphere(Clone)"), 2);
    sample->loadAll();
    EXPECT_EQ(count("sphere(Clone)"), 3);
    EXPECT_EQ(count("cube(Clone)"), 1);
    sample->LoadNoManifest();
    EXPECT_EQ(count("earth11(Clone)"), 1);
    sample->LoadManifest();
    bool loggedCount = false;  // the number of the earth bundle's dependencies
    // The whole message is compared, so a longer message that happens to contain the digit 1 does
    // not pass.
    for (auto& e : log.entries()) loggedCount = loggedCount || e.message == "1";
    EXPECT_TRUE(loggedCount);
    EXPECT_EQ(count("earth(Clone)"), 1);
    // The working folder belongs to the process and currently is dataDir, which TearDown deletes,
    // so it is put back first.
    std::filesystem::current_path(previous);
}
