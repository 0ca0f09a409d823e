// Two content types under one name: the registry keeps neither, names the
// conflict, and content that uses the name fails with it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/runtime.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/type_registry.h"

namespace {

using engine::TypeRegistry;

// Gives the types as a set because registration order across source files is not fixed by the
// language. An empty set means the name has no conflict.
std::set<std::string> TypesOf(const std::string& name) {
  for (const TypeRegistry::NameConflict& c : TypeRegistry::Global().conflicts())
    if (c.name == name) return {c.types.begin(), c.types.end()};
  return {};
}

TEST(TypeNameConflictTest, EverySharedNameIsAConflictWithAllItsTypes) {
  const auto& conflicts = TypeRegistry::Global().conflicts();
  // Exactly two: ToothCtrl and Chart are each declared in both namespaces, while
  // CrocodileGauzeCtrl exists in one and must not be counted.
  ASSERT_EQ(conflicts.size(), 2u);
  EXPECT_EQ(TypesOf("ToothCtrl"), (std::set<std::string>{"crocodile::ToothCtrl", "lion::ToothCtrl"}));
  EXPECT_EQ(TypesOf("Chart"), (std::set<std::string>{"crocodile::Chart", "lion::Chart"}));
  // Neither keeps the name, whichever registered first; a name of its own is fine.
  EXPECT_EQ(TypeRegistry::Global().Find("ToothCtrl"), nullptr);
  EXPECT_EQ(TypeRegistry::Global().Find("Chart"), nullptr);
  EXPECT_NE(TypeRegistry::Global().Find("CrocodileGauzeCtrl"), nullptr);
}

// The error has to name both candidates, so that whoever wrote the content can see which types
// clash, and not merely that the type is unknown.
TEST(TypeNameConflictTest, ContentNamingAConflictFailsWithIt) {
  engine::Runtime rt;
  auto prefab = engine::Prefab::Parse(
      R"({"prefab": 1, "root": {"name": "Mouth", "components": [{"type": "ToothCtrl", "fields": {"count": 2}}]}})",
      "mouth.json");
  ASSERT_FALSE(prefab);
  const std::string message = prefab.error().message();
  EXPECT_NE(message.find("type name 'ToothCtrl' is ambiguous"), std::string::npos) << message;
  EXPECT_NE(message.find("crocodile::ToothCtrl"), std::string::npos) << message;
  EXPECT_NE(message.find("lion::ToothCtrl"), std::string::npos) << message;

  // Chart holds just an int, so no resolver is needed; the ambiguous name must stop the parse
  // whatever type was asked for.
  auto record = engine::ParseRecordDocument(R"({"record": "Chart", "fields": {"teeth": 3}})", "chart.json",
                                            typeid(void), nullptr);
  ASSERT_FALSE(record);
  EXPECT_NE(record.error().message().find("type name 'Chart' is ambiguous"), std::string::npos)
      << record.error().message();
}

}  // namespace
