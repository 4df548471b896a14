/*
 * Exercises an asset store that maps paths starting with "assets" to files below a project folder.
 * Each test works in its own temporary directory and gets an editor from Editor(), which knows how
 * to write and read a Note but no other type. An asset goes in through CreateAsset and comes back
 * through LoadAssetAtPath, from memory in the same editor or from disk in a newly made one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "physics/dynamics/GVFolderUtilsEditor.h"

namespace fs = std::filesystem;
using GV::GVFolderUtilsEditor;

namespace {

struct Note {
    std::string text;
};

class EditorAssetTest : public ::testing::Test {
protected:
    // The process ID and the test name keep tests that run at the same time out of each other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("gv-editor-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The root sits one level below the temporary directory, which leaves room for a file outside
    // the root that is still removed at the end.
    fs::path root = dir / "project";

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Each call starts with an empty memory over the same folder, so a second editor shows what
    // really reached the disk.
    std::unique_ptr<GVFolderUtilsEditor> Editor() {
        auto editor = std::make_unique<GVFolderUtilsEditor>(root);
        editor->RegisterAssetType<Note>([](const Note& n) { return n.text; },
                                        [](const std::string& bytes) { return std::make_shared<Note>(Note{bytes}); });
        return editor;
    }
};

TEST_F(EditorAssetTest, ACreatedAssetIsLoadedBackFromItsPathWhateverTheCase) {
    auto editor = Editor();
    EXPECT_EQ(nullptr, editor->LoadAssetAtPath<Note>("assets/Gravelin/drawstuff/meshes/torus.asset"));
    auto note = std::make_shared<Note>(Note{"torus"});
    editor->CreateAsset(note, "assets/Gravelin/drawstuff/meshes/torus.asset");
    // The same object comes back, not a copy, although the case of the path differs.
    EXPECT_EQ(note, editor->LoadAssetAtPath<Note>("Assets/gravelin/DrawStuff/meshes/TORUS.asset"));
    EXPECT_EQ(nullptr, editor->LoadAssetAtPath<int>("assets/Gravelin/drawstuff/meshes/torus.asset"))
        << "another type at the path";

    note->text = "torus 2";
    // Changing the object does not write it; SetDirty does, as the second editor confirms.
    editor->SetDirty(note);
    auto reopened = Editor();
    auto loaded = reopened->LoadAssetAtPath<Note>("ASSETS/GRAVELIN/DRAWSTUFF/MESHES/torus.asset");
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ("torus 2", loaded->text);
    // Once read, the asset is held in memory, so another spelling of the path gives the same
    // object.
    EXPECT_EQ(loaded, reopened->LoadAssetAtPath<Note>("assets/Gravelin/drawstuff/meshes/torus.asset"));
    EXPECT_TRUE(fs::exists(root / "Gravelin/drawstuff/meshes/torus.asset"));
    // A single entry shows that the differently cased paths did not create a second folder.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(root), fs::directory_iterator{}));
}

TEST_F(EditorAssetTest, PathsThatLeaveTheAssetRootAreRefused) {
    std::ofstream(dir / "secret.asset") << "outside";
    // The link lies inside the root but points outside it, so a check of the path's text alone
    // would let it through.
    fs::create_symlink(dir, root / "link");
    auto editor = Editor();
    engine::LogCapture log;
    for (const char* path : {"assets/../secret.asset", "assets/a/../../secret.asset", "/etc/passwd",
                             "secret.asset", "assets/link/secret.asset", "assets//x.asset", "assets/a\\..\\x",
                             "assets"}) {
        EXPECT_EQ(std::nullopt, editor->Resolve(path)) << path;
        EXPECT_EQ(nullptr, editor->LoadAssetAtPath<Note>(path)) << path;
        editor->CreateAsset(std::make_shared<Note>(Note{"x"}), path);
    }
    EXPECT_TRUE(log.Contains("leaves the asset folder"));
    // Had one of the writes followed its path out of the root, this file would now hold "x".
    std::ifstream in(dir / "secret.asset");
    std::string text;
    in >> text;
    EXPECT_EQ("outside", text);
}

// No writer is registered for int, so the asset can be found again in this editor, in any case,
// but leaves no file and logs a message.
TEST_F(EditorAssetTest, UnknownTypesStayInMemoryAndProgressIsShownUntilCleared) {
    auto editor = Editor();
    engine::LogCapture log;
    auto number = std::make_shared<int>(7);
    editor->CreateAsset(number, "assets/n.asset");
    EXPECT_EQ(number, editor->LoadAssetAtPath<int>("assets/N.asset"));
    EXPECT_TRUE(log.Contains("kept in memory only"));
    EXPECT_FALSE(fs::exists(root / "n.asset"));

    editor->DisplayProgressBar("Create From Mesh", "Processing triangle 3/10", 0.3f);
    ASSERT_TRUE(editor->progress());
    EXPECT_EQ("Processing triangle 3/10", editor->progress()->info);
    editor->ClearProgressBar();
    EXPECT_FALSE(editor->progress());
}

}  // namespace
