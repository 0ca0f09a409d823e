// The device's country as the kit reads it on the desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/services/ky_native_manager.h"

namespace {

using kytheon::util::KyNativeManager;

// Checks that the country code is taken from the locale text in LC_ALL, and that a set override
// goes before it until it is cleared.
TEST(NativeManagerTest, TheCountryComesFromTheOptionElseTheLocale) {
  struct Case {
    const char* locale;
    const char* country;
  };
  // de_at@euro gives AT: the two letters after the underscore are raised to upper case and the
  // rest is dropped. en_USA gives an empty string, because three letters are no country code.
  const Case cases[] = {
      {"ko_KR.UTF-8", "KR"}, {"en_US", "US"}, {"de_at@euro", "AT"}, {"C.UTF-8", ""}, {"POSIX", ""}, {"en_USA", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KyNativeManager::CountryOfLocale(c.locale), c.country) << c.locale;

  const char* saved = std::getenv("LC_ALL");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string keep = saved ? saved : "";
  ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
  EXPECT_EQ(KyNativeManager::GetCountryCodeFromNative(), "KR");
  KyNativeManager::SetCountryOverride("us");
  EXPECT_EQ(KyNativeManager::GetCountryCodeFromNative(), "US") << "--country wins";
  KyNativeManager::SetCountryOverride("");
  EXPECT_EQ(KyNativeManager::GetCountryCodeFromNative(), "KR");
  if (saved)
    ::setenv("LC_ALL", keep.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
}

}  // namespace
