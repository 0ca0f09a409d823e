// The analytics events: how parameters are typed, the character names, and
// that nothing reaches the service before consent.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "game/services/ky_analytics_manager.h"
#include "game/services/ky_application.h"

namespace {

using kytheon::util::KyAnalyticsManager;
using Parameter = KyAnalyticsManager::Parameter;

// Integers of every size listed become int64_t, and float becomes double. A bool is an integer
// type in C++, so it needs a rule of its own to arrive as "True" and not as 1. uint8_t 200 must
// come through as a number and not as a character, and 4000000000 would not fit a signed 32-bit
// value.
TEST(AnalyticsTest, ParametersAreTypedByTheirValue) {
  struct Case {
    const char* what;
    Parameter got;
    Parameter expected;
  };
  const Case cases[] = {
      {"int", KyAnalyticsManager::ToParameter(3), Parameter{int64_t(3)}},
      {"int64", KyAnalyticsManager::ToParameter(int64_t(-5000000000)), Parameter{int64_t(-5000000000)}},
      {"uint8", KyAnalyticsManager::ToParameter(uint8_t(200)), Parameter{int64_t(200)}},
      {"int16", KyAnalyticsManager::ToParameter(int16_t(-7)), Parameter{int64_t(-7)}},
      {"unsigned", KyAnalyticsManager::ToParameter(4000000000u), Parameter{int64_t(4000000000)}},
      {"float", KyAnalyticsManager::ToParameter(0.5f), Parameter{0.5}},
      {"double", KyAnalyticsManager::ToParameter(2.25), Parameter{2.25}},
      {"true", KyAnalyticsManager::ToParameter(true), Parameter{std::string("True")}},
      {"false", KyAnalyticsManager::ToParameter(false), Parameter{std::string("False")}},
      {"text", KyAnalyticsManager::ToParameter(std::string("AnimalRoom")), Parameter{std::string("AnimalRoom")}},
      {"literal", KyAnalyticsManager::ToParameter("Korean"), Parameter{std::string("Korean")}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// A key that is not in the table comes back unchanged, capitals included, so the caller can add
// its ending either way.
TEST(AnalyticsTest, CharacterNamesMapAFewKeysAndKeepTheRest) {
  EXPECT_EQ(KyAnalyticsManager::GetCharacterName("leopard") + "_click", "cheetah_click");
  EXPECT_EQ(KyAnalyticsManager::GetCharacterName("dinosaur"), "dino");
  EXPECT_EQ(KyAnalyticsManager::GetCharacterName("Hippo") + "_click", "Hippo_click");
  EXPECT_EQ(KyAnalyticsManager::characterDic().size(), 12u);
}

TEST(AnalyticsTest, EventsReachTheServiceOnlyAfterConsent) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  std::vector<std::string> received;
  // The sink takes the events in this process. It notes the name and the number of parameters, so
  // three arguments give "selectPeople:3".
  KyAnalyticsManager::SetSink([&](const std::string& name, const KyAnalyticsManager::Parameters& p) {
    received.push_back(name + ":" + std::to_string(p.size()));
  });
  // Clears a consent that an earlier test in the same process may have stored.
  engine::StoredSettings::Get().DeleteAll();
  KyAnalyticsManager::SelectPeople("AnimalRoom", "lion", 2);
  EXPECT_TRUE(received.empty());
  engine::StoredSettings::Get().SetInt(kytheon::util::KyApplication::kConsentKey, 1);
  KyAnalyticsManager::SelectPeople("AnimalRoom", "lion", 2);
  EXPECT_EQ(received, (std::vector<std::string>{"selectPeople:3"}));
  EXPECT_TRUE(engine::Log::Contains("Analytics event: selectPeople hospitalName=AnimalRoom patientName=lion num=2"));
  // The sink refers to the local vector, so it must be taken off before the test returns.
  KyAnalyticsManager::SetSink(nullptr);
  engine::StoredSettings::Get().DeleteAll();
  engine::Log::SetEcho(true);
}

}  // namespace
