/*
 * Resolves host names and numeric addresses through HostLookup and checks both the answers and the
 * failures. Start hands back a shared lookup at once, and the tests poll it until it is done
 * before they read its result. They use only local or malformed names, so no outside name server
 * has to answer.
 */
#include "engine/net/host_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace engine;

namespace {

// The limit of 30 seconds turns a lookup that never ends into a failed test instead of a hang.
bool WaitDone(const std::shared_ptr<HostLookup>& l) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!l->IsDone()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(HostLookupTest, ResolvesNamesAndNumbers) {
  auto name = HostLookup::Start("localhost");
  auto number = HostLookup::Start("127.0.0.1");
  ASSERT_TRUE(WaitDone(name));
  ASSERT_TRUE(WaitDone(number));
  EXPECT_TRUE(name->succeeded()) << name->error();
  // Either loopback address will do, since the machine's own setup decides whether localhost is
  // IPv4 or IPv6.
  EXPECT_TRUE(Has(name->addresses(), "127.0.0.1") || Has(name->addresses(), "::1"));
  EXPECT_TRUE(number->succeeded());
  EXPECT_EQ(number->addresses(), std::vector<std::string>{"127.0.0.1"});
  EXPECT_EQ(number->Progress(), 1.f);
}

TEST(HostLookupTest, FailureCarriesAReason) {
  auto empty = HostLookup::Start("");
  // A label longer than 63 characters cannot be put into a query at all.
  auto bad = HostLookup::Start(std::string(64, 'a') + ".invalid");
  ASSERT_TRUE(WaitDone(empty));
  ASSERT_TRUE(WaitDone(bad));
  for (auto* l : {&empty, &bad}) {
    EXPECT_FALSE((*l)->succeeded());
    EXPECT_TRUE((*l)->addresses().empty());
    EXPECT_FALSE((*l)->error().empty());
  }
}

TEST(HostLookupTest, DroppingALookupEarlyIsSafe) {
  { auto l = HostLookup::Start("localhost"); }
  auto l = HostLookup::Start("localhost");
  EXPECT_TRUE(WaitDone(l));
}

}  // namespace
