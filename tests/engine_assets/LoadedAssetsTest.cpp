// Unloading unreferenced assets: what a loaded bundle handed out stays loaded until an unload finds nothing else
// referring to it; the unload is an asynchronous operation, done at the start of the next frame.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleFile.h"
#include "engine/core/Behaviour.h"
#include "engine/core/LoadedAssets.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Texture2D.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

/// A scene object's reference to a bundle asset; as it is destroyed it may ask for an unload, as a content loader
/// does when its scene ends.
class AssetHolder : public Behaviour {
    ENGINE_COMPONENT(AssetHolder, Behaviour)
public:
    BundleAssetPtr asset;
    std::shared_ptr<AssetUnload>* unloadAsked = nullptr;
    void OnDestroy() override {
        if (unloadAsked) *unloadAsked = LoadedAssets::UnloadUnreferenced();
    }
};

AssetBundlePtr Cabinet() {
    AssetBundleFile::Contents c;
    c.entries = {{"poster", "Texture2D", "poster pixels"},
                 {"cabinet", "Mesh", "cabinet vertices"},
                 {"intro", "TextAsset", "Hello"}};
    return AssetBundle::LoadFromMemory(AssetBundleFile::Pack(c), "cabinet");
}

class LoadedAssetsTest : public RuntimeTest {};

TEST_F(LoadedAssetsTest, TheUnloadFreesWhatNothingRefersToAtTheStartOfTheNextFrame) {
    auto bundle = Cabinet();
    BundleAssetPtr poster = bundle->LoadAsset("poster");  // a live reference
    SceneObject* shown = SceneObject::Create("Shown");
    auto* holder = shown->AddComponent<AssetHolder>();
    holder->asset = bundle->LoadAsset("cabinet");
    std::weak_ptr<BundleAsset> intro = bundle->LoadAsset("intro");
    std::weak_ptr<BundleAsset> cabinet = bundle->LoadAsset("cabinet");
    ASSERT_FALSE(intro.expired()) << "the loaded bundle keeps what it handed out";
    EXPECT_EQ(bundle->LoadAsset("intro"), intro.lock()) << "asked again, it gives the same asset";
    EXPECT_EQ(LoadedAssets::count(), 3);

    auto unload = LoadedAssets::UnloadUnreferenced();
    EXPECT_EQ(LoadedAssets::UnloadUnreferenced(), unload) << "asked twice before it runs: one operation";
    EXPECT_FALSE(unload->isDone());
    EXPECT_FALSE(intro.expired());
    Frames(1);
    ASSERT_TRUE(unload->isDone());
    EXPECT_EQ(unload->freed(), 1);
    EXPECT_TRUE(intro.expired());
    EXPECT_EQ(bundle->LoadAsset("poster"), poster);
    EXPECT_FALSE(cabinet.expired()) << "a scene object refers to it";
    EXPECT_EQ(bundle->LoadAsset("intro")->text(), "Hello") << "the bundle still has its data";

    // Destroyed in the frame that asks: its references are gone by the time the unload runs.
    std::shared_ptr<AssetUnload> second;
    holder->unloadAsked = &second;
    Object::Destroy(shown);
    Frames(1);
    ASSERT_TRUE(second);
    EXPECT_NE(second, unload);
    EXPECT_FALSE(second->isDone());
    Frames(1);
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(second->freed(), 2) << "the cabinet and the intro taken again and dropped";
    EXPECT_TRUE(cabinet.expired());
    EXPECT_EQ(LoadedAssets::count(), 1);
}

TEST_F(LoadedAssetsTest, AnUnloadedOrDestroyedBundleLetsGoOfWhatItHandedOut) {
    auto bundle = Cabinet();
    BundleAssetPtr poster = bundle->LoadAsset("poster");
    std::weak_ptr<BundleAsset> intro = bundle->LoadAsset("intro");
    bundle->Unload(false);
    EXPECT_TRUE(intro.expired()) << "nothing refers to it: it goes with the bundle's data";
    EXPECT_TRUE(poster->valid()) << "what is referred to lives on";
    EXPECT_EQ(LoadedAssets::count(), 0);

    std::weak_ptr<BundleAsset> again = Cabinet()->LoadAsset("intro");
    EXPECT_TRUE(again.expired()) << "a bundle that ends lets go too";
}

TEST_F(LoadedAssetsTest, KeptTexturesAndMeshesGoOnceNothingRefersToThem) {
    // A material kept loaded holds a texture kept loaded; a mesh kept loaded is shown by a scene object.
    auto texture = std::make_shared<Texture2D>(4, 4);
    auto material = std::make_shared<Material>("Poster");
    material->setMainTexture(texture);
    auto mesh = PrimitiveMeshes::Cube();
    SceneObject* cube = SceneObject::Create("Cube");
    cube->AddComponent<MeshFilter>()->setSharedMesh(mesh);
    std::weak_ptr<Texture2D> textureLeft = texture;
    std::weak_ptr<Mesh> meshLeft = mesh;
    LoadedAssets::Keep(texture);
    LoadedAssets::Keep(material);
    LoadedAssets::Keep(mesh);
    texture.reset();
    material.reset();
    mesh.reset();

    auto unload = LoadedAssets::UnloadUnreferenced();
    Frames(1);
    EXPECT_EQ(unload->freed(), 2) << "the material, then the texture only it referred to";
    EXPECT_TRUE(textureLeft.expired());
    EXPECT_FALSE(meshLeft.expired());

    Object::Destroy(cube);
    Frames(1);
    EXPECT_FALSE(meshLeft.expired()) << "kept until an unload";
    LoadedAssets::UnloadUnreferenced();
    Frames(1);
    EXPECT_TRUE(meshLeft.expired());
}

}  // namespace
