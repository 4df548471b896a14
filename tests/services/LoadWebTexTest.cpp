/*
 * Runs the poster component against the in-process content host: a list's first line picks a row,
 * the row names an image and a link, and the image replaces the placeholder on a shared material.
 * Tests of the whole path write the host's files with Serve before StartPoster, then poll until
 * the texture or the log shows the outcome. Tests of the row choice hand list text straight to
 * CsvRead. The counters lt1 and lt2 tell how many tries the list and the image took.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "services/LoadWebTex.h"
#include "tests/services/PlatformTest.h"

using namespace engine;

namespace {

class LoadWebTexTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        material = std::make_shared<Material>("Poster");
        placeholder = std::make_shared<Texture2D>(2, 2);
        material->setMainTexture(placeholder);
        white = std::make_shared<Texture2D>(1, 1);
    }
    // The object stays inactive while its fields are filled in, because the component begins its
    // work once active and would otherwise start without material or address. The last poster
    // started is also kept in the fixture.
    LoadWebTex* StartPoster(const std::string& sceneUrl = "", float retryDelay = 1.0f) {
        auto* go = SceneObject::Create("Poster");
        go->SetActive(false);
        poster = go->AddComponent<LoadWebTex>();
        poster->PostMat = material;
        poster->white = white;
        poster->url = sceneUrl;
        poster->retryDelay = retryDelay;
        go->SetActive(true);
        return poster;
    }
    // The image is blank; the tests tell served images apart by their size alone.
    static std::string Png(int width, int height) {
        auto bytes = Texture2D(width, height).EncodeToPNG();
        return std::string(bytes.begin(), bytes.end());
    }
    // Compares identity, not content: any texture other than the placeholder object counts as
    // shown.
    bool PosterShown() const { return material->mainTexture() && material->mainTexture() != placeholder; }
    /// A main camera at the origin looking along +z, and the clickable poster's collider `distance` ahead.
    void Scene(float distance, int layer = 9) {
        auto* cam = SceneObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>();
        auto* board = SceneObject::Create("PosterBoard");
        board->setLayer(layer);
        board->transform()->setPosition({0, 0, distance});
        board->AddComponent<BoxCollider>()->setSize({4, 4, 0.2f});
        Frames(1);
    }
    // The centre of the screen looks straight along the camera's axis, so the ray meets the board
    // at any distance. Press and release fall in separate frames, so that each is seen by an
    // update.
    void Tap() {
        ScriptedInput::SetMousePosition({Screen::width() / 2.0f, Screen::height() / 2.0f});
        ScriptedInput::PressMouse(0);
        Frames(1);
        ScriptedInput::ReleaseMouse(0);
        Frames(1);
    }

    std::shared_ptr<Material> material;
    std::shared_ptr<Texture2D> placeholder, white;
    LoadWebTex* poster = nullptr;
    LogCapture log;
};

TEST_F(LoadWebTexTest, TheChosenPosterIsShownAndItsLinkOpensOnTheFirstTapOnly) {
    Serve("post/list.csv", "chick,2\nfirst.png,http://maker.test/one\nsecond.png,https://maker.test/two\n");
    Serve("post/second.png", Png(4, 2));
    StartPoster();
    ASSERT_TRUE(RunUntil([&] { return PosterShown(); }));
    EXPECT_EQ(poster->csv, service->contentUrl() + "post/list.csv");
    EXPECT_EQ(poster->url, service->contentUrl() + "post/second.png");
    EXPECT_EQ(poster->randomint, 2);
    EXPECT_EQ(poster->tempurl, "https://maker.test/two");
    EXPECT_TRUE(log.Contains("chickiiiiiiiii"));
    EXPECT_TRUE(log.Contains("csvA2"));
    EXPECT_TRUE(log.Contains("csvC"));
    ASSERT_EQ(material->mainTexture(), poster->tex);
    EXPECT_EQ(poster->tex->width(), 4) << "the image's own size replaces the placeholder's";
    EXPECT_EQ(poster->tex->height(), 2);
    // One try each: both the list and the image came at the first request.
    EXPECT_EQ(poster->lt1, 1);
    EXPECT_EQ(poster->lt2, 1);

    Scene(10.0f);
    Tap();
    EXPECT_TRUE(log.Contains("PosterBoard"));
    ASSERT_EQ(Application::openedURLs(), std::vector<std::string>{"https://maker.test/two"});
    EXPECT_FALSE(poster->isClickable());
    Tap();
    EXPECT_EQ(Application::openedURLs().size(), 1u);

    // The material is shared and outlives the component, which puts the white texture in place of
    // the downloaded one when it is destroyed.
    Object::DestroyImmediate(poster->sceneObject());
    EXPECT_EQ(material->mainTexture(), white);
}

TEST_F(LoadWebTexTest, TapsOutOfReachOrOnAnotherLayerOpenNothing) {
    // Each case changes one thing from the scene in which a tap works, distance 10 on layer 9:
    // first the distance, then the layer.
    for (auto [distance, layer] : {std::pair{85.0f, 9}, std::pair{10.0f, 8}}) {
        SCOPED_TRACE(distance);
        Runtime::Reset();
        auto* p = StartPoster();
        // Feeding the list directly makes the poster clickable without waiting for the host, so an
        // unopened link can only be due to the tap.
        p->CsvRead("chick,1\nfirst.png,https://maker.test/one\n");
        Scene(distance, layer);
        Tap();
        EXPECT_TRUE(Application::openedURLs().empty());
        EXPECT_TRUE(p->isClickable());
    }
}

TEST_F(LoadWebTexTest, ANegativeRowPicksAPosterLineAtRandomAndLeavesThePosterUnclickable) {
    auto* p = StartPoster();
    std::set<int> chosen;
    // The seeds are fixed, so the outcome repeats on every run. With an even choice among three
    // rows, 40 draws would miss one of them less than once in a million.
    for (int seed = 0; seed < 40; ++seed) {
        Random::InitState(seed);
        p->CsvRead("show,-1\na.png,https://m.test/a\nb.png,https://m.test/b\nc.png,https://m.test/c\n");
        chosen.insert(p->randomint);
        // Row 1 is a.png, so a draw of 2 must give 'a' + 2 - 1, which is b.png.
        EXPECT_EQ(p->tempname, std::string(1, static_cast<char>('a' + p->randomint - 1)) + ".png");
    }
    EXPECT_EQ(chosen, (std::set<int>{1, 2, 3})) << "never the header, never the empty last line";
    EXPECT_FALSE(p->isClickable());
    EXPECT_TRUE(log.Contains("csvB"));
}

TEST_F(LoadWebTexTest, MalformedListsChooseNoRow) {
    struct Case {
        const char* list;
        std::string wantName;
    };
    // In order: no row number, a number that is not one, row 0 (the header itself), a row past the
    // end, and a row without a link. The last still yields its image name, without the carriage
    // return, and leaves the link empty.
    for (auto c : {Case{"chick\nx.png,https://m.test/x\n", "scene.png"}, Case{"chick,two\nx.png,u\n", "scene.png"},
                   Case{"show,0\nx.png,u\n", "scene.png"}, Case{"show,7\nx.png,u\n", "scene.png"},
                   Case{"show,1\r\nx.png\r\n", "x.png"}}) {
        SCOPED_TRACE(c.list);
        auto* p = StartPoster();
        // Preset values show whether CsvRead left the fields alone or overwrote them.
        p->tempname = "scene.png";
        p->tempurl = "";
        p->CsvRead(c.list);
        EXPECT_EQ(p->tempname, c.wantName);
        EXPECT_EQ(p->tempurl, "");
        Object::DestroyImmediate(p->sceneObject());
    }
}

TEST_F(LoadWebTexTest, AnImageNameThatIsNoPlainFileNameKeepsTheSceneAddress) {
    std::string sceneUrl = service->contentUrl() + "post/scene.png";
    // The listed name contains directories, so it is refused and the address set in the scene is
    // used. The width of 3 checked below proves which image arrived.
    Serve("post/list.csv", "show,1\n../../service/vorna.db,https://m.test\n");
    Serve("post/scene.png", Png(3, 3));
    StartPoster(sceneUrl);
    ASSERT_TRUE(RunUntil([&] { return PosterShown(); }));
    EXPECT_EQ(poster->url, sceneUrl);
    EXPECT_EQ(poster->tex->width(), 3);
    EXPECT_TRUE(log.Contains("The poster list names no usable image"));
}

TEST_F(LoadWebTexTest, AMissingListIsRetriedApartThenTheSceneImageIsUsed) {
    std::string sceneUrl = service->contentUrl() + "post/scene.png";
    Serve("post/scene.png", Png(5, 1));
    StartPoster(sceneUrl, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return poster->lt1 >= 2; }));
    // Taken as the second try begins, so the third may not come sooner than one retryDelay later.
    float secondTry = Time::unscaledTime();
    ASSERT_TRUE(RunUntil([&] { return poster->lt1 >= 3; }));
    EXPECT_GE(Time::unscaledTime() - secondTry, 0.5f) << "retries wait between tries";

    // 61 tries have 60 waits of 0.5 seconds between them, about 30 seconds in all, hence the
    // larger limit. The error is logged once, after the last try, not once per try.
    ASSERT_TRUE(RunUntil([&] { return PosterShown(); }, 20000));
    EXPECT_EQ(poster->lt1, 61);
    EXPECT_EQ(log.Count("csv error: "), 1);
    EXPECT_EQ(poster->url, sceneUrl);
    EXPECT_EQ(poster->tex->width(), 5);
}

TEST_F(LoadWebTexTest, AMissingImageIsTriedSixtyOneTimesAndTheMaterialKeepsItsTexture) {
    Serve("post/list.csv", "show,1\nmissing.png,https://m.test\n");
    StartPoster("", 0.01f);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("www error: "); }, 20000));
    EXPECT_EQ(poster->lt1, 1);
    EXPECT_EQ(poster->lt2, 61);
    EXPECT_EQ(material->mainTexture(), placeholder);
    // More frames after the error show that the loop has really ended and does not start another
    // round.
    Frames(120);
    EXPECT_EQ(poster->lt2, 61);
}

TEST_F(LoadWebTexTest, NoAddressAtAllEndsWithoutARequest) {
    // Row 0 chooses nothing and the scene address is empty, so there is nothing to request and lt2
    // stays at 0.
    Serve("post/list.csv", "show,0\n");
    StartPoster("");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("www error: no poster address"); }));
    EXPECT_EQ(poster->lt2, 0);
}

}  // namespace
