#include "game/base/path_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/files.h"

namespace fs = std::filesystem;
using game::PathMgr;

namespace {

class PathMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(DENTIST_BINARY_DIR) / "test-data" / "path_mgr" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root);
    engine::Application::SetPersistentDataPath(root.string());
    engine::Application::SetDataPath("/opt/app");
  }
  void TearDown() override { engine::Application::ResetForTests(); }
  fs::path root;
};

TEST_F(PathMgrTest, FoldersComeFromTheApplication) {
  EXPECT_EQ(PathMgr::GetPersPath(), root.string());
  EXPECT_EQ(PathMgr::GetAppPath(), root.string());
  EXPECT_EQ(PathMgr::GetResPath(), root.string() + "/Resources");
  EXPECT_EQ(PathMgr::GetSteamingPath(), "jar:file:///opt/app!/assets/");
}

TEST_F(PathMgrTest, OnGetFileCreatesAnEmptyFileWithItsFolders) {
  std::string path = (root / "a" / "b" / "log.txt").string();
  EXPECT_TRUE(PathMgr::OnGetFile(path));
  ASSERT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(PathMgrTest, OnGetFileLeavesAnExistingFileUntouched) {
  std::string path = (root / "keep.txt").string();
  ASSERT_TRUE(engine::WriteFileAtomic(path, "line one\n"));
  EXPECT_TRUE(PathMgr::OnGetFile(path));
  EXPECT_EQ(engine::ReadFile(path).value_or(""), "line one\n");
}

TEST_F(PathMgrTest, OnGetDirectoryMakesNestedFoldersAndAcceptsExistingOnes) {
  std::string path = (root / "x" / "y").string();
  EXPECT_TRUE(PathMgr::OnGetDirectory(path));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_TRUE(PathMgr::OnGetDirectory(path));
}

TEST_F(PathMgrTest, OnGetFileFailsWhereAFileBlocksTheFolder) {
  ASSERT_TRUE(engine::WriteFileAtomic((root / "blocker").string(), "x"));
  EXPECT_FALSE(PathMgr::OnGetFile((root / "blocker" / "f.txt").string()));
}

TEST_F(PathMgrTest, AnalyseListLivesInThePersistentFolder) {
  std::string path = PathMgr::Analyse_GetList();
  EXPECT_EQ(path, root.string() + "/analyse.txt");
  EXPECT_TRUE(fs::is_regular_file(path));
  std::ofstream(path, std::ios::app) << "event\n";
  PathMgr::Analyse_GetList();
  EXPECT_EQ(engine::ReadFile(path).value_or(""), "event\n");
}

}  // namespace
