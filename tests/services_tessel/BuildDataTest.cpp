// The bundle build configuration records: path handling, content entries and folder listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "services/tessel/AssetBundleManageData.h"
#include "services/tessel/DebugUtility.h"

using namespace tessel;

TEST(BuildDataTest, RecordPathsUseForwardSlashes) {
    AssetBundleData art("Assets\\Art", "art.bundle");
    EXPECT_EQ(art.Directory(), "Assets/Art");
    EXPECT_EQ(art.Path(), "Assets/Art/art.bundle");
    // Without a directory there is no leading slash.
    EXPECT_EQ(AssetBundleData("", "bare.bundle").Path(), "bare.bundle");
    EXPECT_EQ(art.ParentNo(), -1);
    EXPECT_TRUE(art.Changed());
    // The setter stores its text unchanged, unlike the constructor and SetPath, which turn
    // backslashes into forward slashes.
    art.Directory("C:\\kept");
    EXPECT_EQ(art.Directory(), "C:\\kept");

    // SetPath splits at the last slash of either kind. "a\b\c.ab" gives "a/b" and "c.ab", and a
    // single leading slash leaves the directory empty.
    struct Case {
        const char* path;
        const char* directory;
        const char* file;
    } cases[] = {{"bare", "", "bare"}, {"/bare", "", "bare"}, {"a\\b\\c.ab", "a/b", "c.ab"}, {"a/c.ab", "a", "c.ab"}};
    for (auto& c : cases) {
        art.SetPath(c.path);
        EXPECT_EQ(art.Directory(), c.directory) << c.path;
        EXPECT_EQ(art.File(), c.file) << c.path;
    }
}

TEST(BuildDataTest, ContentEntriesAreNamedFoundAndRemoved) {
    AssetBundleData data("out", "b");
    // Trailing slashes are dropped and an empty pattern becomes "*.*". A folder's name is its path
    // joined with that pattern.
    data.AddDirectory("Assets\\Flags//", "");
    data.AddFile("Assets\\one.txt");
    iContent* folder = data.GetContent(0);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Path(), "Assets/Flags");
    EXPECT_EQ(folder->Pattern(), "*.*");
    EXPECT_EQ(folder->Name(), "Assets/Flags/*.*");
    EXPECT_EQ(data.GetContent(1)->Directory(), "Assets");
    EXPECT_EQ(data.GetContent(-1), nullptr);
    EXPECT_EQ(data.GetContent(2), nullptr);

    // Entries are removed by name, and a folder's name includes its pattern. The bare path
    // therefore matches nothing and both entries stay.
    data.Remove("Assets/Flags");
    EXPECT_EQ(data.GetAllContents().size(), 2u);
    data.Remove("Assets/Flags/*.*");
    ASSERT_EQ(data.GetAllContents().size(), 1u);
    EXPECT_EQ(data.GetAllContents()[0].Name(), "Assets/one.txt");
}

TEST(BuildDataTest, FolderListingsMatchThePatternAndSkipMetadata) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("tessel-build-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sub");
    // "x.metadata.png" fits the pattern and is still left out, so it is the file that proves the
    // metadata rule; "a.png.meta" would fail "*.png" anyway. The file in "sub" shows that
    // subfolders are not searched.
    for (const char* f : {"a.png", "a.png.meta", "b.png", "notes.txt", "x.metadata.png", "sub/c.png"})
        std::ofstream(dir / f) << "x";
    AssetBundleData data("out", "b");
    data.AddDirectory(dir.string(), "*.png");
    // A single file is passed through by its path without having to exist.
    data.AddFile("single/file.txt");
    auto paths = data.GetAllContentsPath();
    // A folder is listed in no fixed order, so its part is sorted. The last element is left out,
    // which also checks that entries keep the order they were added in.
    std::sort(paths.begin(), paths.end() - 1);
    std::string d = dir.string();
    EXPECT_EQ(paths, (std::vector<std::string>{d + "/a.png", d + "/b.png", "single/file.txt"}));
    // Each read lists the folder again.
    std::ofstream(dir / "d.png") << "x";
    // Three matching pictures and the single file.
    EXPECT_EQ(data.GetAllContentsPath().size(), 4u);
    std::filesystem::remove_all(dir);

    // Each question mark stands for exactly one character: "01" fills two of them, "1" does not.
    EXPECT_TRUE(iContent::Matches("flag_01.png", "flag_??.png"));
    EXPECT_FALSE(iContent::Matches("flag_1.png", "flag_??.png"));
    EXPECT_TRUE(iContent::Matches("anything", "*"));
    // The dot in "*.*" is taken literally, so a default folder entry skips files without an
    // extension.
    EXPECT_FALSE(iContent::Matches("noextension", "*.*"));
}

TEST(BuildDataTest, ANewConfigurationIsEmpty) {
    AssetBundleManageData config;
    EXPECT_TRUE(config.assetbundles.empty());
    EXPECT_FALSE(config.notUseBundleOnEditor);
    EXPECT_FALSE(config.multiPlatform);
}

TEST(DebugUtilityTest, ArgumentsFillTheirPlaceholders) {
    using DebugUtility::Debug;
    EXPECT_EQ(Debug::Format("load \"{0}\" error:{1}", {"u", "e"}), "load \"u\" error:e");
    // A placeholder with no argument of its number stays in the text: one argument fills {0} and
    // leaves {2}.
    EXPECT_EQ(Debug::Format("kept {0} {2}", {"a"}), "kept a {2}");
    EXPECT_EQ(Debug::Format("no args {0}", {}), "no args {0}");
}
