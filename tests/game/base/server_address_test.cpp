#include "game/base/server_address.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/stored_settings.h"

namespace {

using game::ServerAddress;

TEST(ServerAddressTest, AcceptsOnlyPlainWebAddresses) {
  struct Case {
    const char* given;
    const char* plain;  // nullptr: refused
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"https://content.example.org/dentist/", "https://content.example.org/dentist"},
      {"http://localhost//", "http://localhost"},
      {"http://127.0.0.1:65535/a_b/c-d~e", "http://127.0.0.1:65535/a_b/c-d~e"},
      {"", nullptr},
      {"127.0.0.1:8080", nullptr},
      {"file:///etc/passwd", nullptr},
      {"http://", nullptr},
      {"http://:80", nullptr},
      {"http://host:0", nullptr},
      {"http://host:65536", nullptr},
      {"http://host:80a", nullptr},
      {"http://user:secret@host", nullptr},
      {"http://host/a b", nullptr},
      {"http://host/list?x=1", nullptr},
      {"http://host/#top", nullptr},
      {"http://host/../etc", nullptr},
      {"http://host\n.evil", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> got = ServerAddress::Normalise(c.given);
    if (c.plain) {
      ASSERT_TRUE(got) << c.given;
      EXPECT_EQ(*got, c.plain) << c.given;
    } else {
      EXPECT_FALSE(got) << c.given << " gave " << got.value_or("");
    }
  }
}

class ServerAddressStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("server-address-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    engine::StoredSettings::Open(dir_.string());
    ServerAddress::ResetForTests();
  }
  void TearDown() override {
    ServerAddress::ResetForTests();
    engine::StoredSettings::Open("");
    std::filesystem::remove_all(dir_);
  }
  // A later start of the game on the same data folder.
  void Restart() {
    ServerAddress::ResetForTests();
    engine::StoredSettings::Open(dir_.string());
    ServerAddress::LoadSaved();
  }
  std::filesystem::path dir_;
};

TEST_F(ServerAddressStoreTest, NoBaseMeansNoAddress) {
  EXPECT_FALSE(ServerAddress::IsSet());
  EXPECT_EQ(ServerAddress::Url("videos/list.json"), "");
  EXPECT_FALSE(ServerAddress::Set("not an address"));
  EXPECT_FALSE(ServerAddress::IsSet());
}

TEST_F(ServerAddressStoreTest, EveryAddressComesFromTheBaseAndIsKeptForLaterStarts) {
  ASSERT_TRUE(ServerAddress::Set("http://127.0.0.1:9000/root/"));
  EXPECT_EQ(ServerAddress::Url("videos/list.json"), "http://127.0.0.1:9000/root/videos/list.json");
  EXPECT_EQ(ServerAddress::Url("/catalog.json"), "http://127.0.0.1:9000/root/catalog.json");
  Restart();
  EXPECT_EQ(ServerAddress::Base(), "http://127.0.0.1:9000/root");
  ServerAddress::Clear();
  Restart();
  EXPECT_FALSE(ServerAddress::IsSet());
}

TEST_F(ServerAddressStoreTest, ADamagedSavedValueLeavesTheGameOffline) {
  engine::StoredSettings::Get().SetString(ServerAddress::kSettingKey, "javascript:alert(1)");
  engine::StoredSettings::Get().Save();
  Restart();
  EXPECT_FALSE(ServerAddress::IsSet());
}

}  // namespace
