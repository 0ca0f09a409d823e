// Every kind of fault a document can have: the load fails, nothing is left
// in the scene, and the message names the file, the object and the field.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefab/prefab.h"
#include "tests/engine/prefab/test_types.h"

using namespace engine;
using namespace prefab_test;

namespace {

// Rows are filled by position, so the member order matters. The first three members are given in
// each row; the last has a default and can be left out.
struct FaultCase {
  const char* name;
  std::string root;  // the root object of "case/main"
  // Pieces of text that must each occur somewhere in the error message. They are searched for one
  // by one, so their order isn't checked and a row can quote just the part it cares about.
  std::vector<std::string> fragments;
  std::map<std::string, std::string> others = {};  // further documents by key
};

// googletest finds this overload through the namespace of FaultCase and prints the row's name with
// it, where it would otherwise dump the bytes of the struct. It has to stay in the same namespace
// as the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// Joins text without parsing or escaping it, so root must be a complete JSON object. {"name":
// "Plain"} becomes {"prefab": 1, "root": {"name": "Plain"}}. A fault in root therefore reaches the
// loader exactly as the row wrote it.
std::string PrefabDoc(const std::string& root) { return R"({"prefab": 1, "root": )" + root + "}"; }

// A bare member, not an object: a row puts it after a comma and adds the closing brace itself. A
// has no components and B has one Probe. So the path "A" finds an object but no Probe, and on "B"
// index 0 would find the Probe while index 1 runs past the end.
const std::string kTwoChildren = R"("children": [{"name": "A"}, {"name": "B", "components": [{"type": "Probe"}]}])";

// The table behind FailsNamingFileObjectAndField. A row's name becomes part of a test name, so it
// must be unique and use letters, digits and underscores. Rows that need a second document give it
// in the fourth member, under the key that the root uses to refer to it.
std::vector<FaultCase> Cases() {
  // Indexes in the expected messages count from zero and follow the nesting of the document. With
  // "stats": [{}, {"weights": [1, "x"]}] the bad value is the second weight of the second record,
  // hence Holder.stats[1].weights[1]. An instance goes by the name its parent gives it: the root
  // "H" of ui/holder is reported as Root/P, and its child as Root/P/In. The last row puts three
  // faults in one component and expects all three, so reading can't stop at the first.
  return {
      {"UnknownComponentType",
       R"({"name": "Root", "children": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Nope"}]}]})",
       {"case/main.json: object 'Root/A': field 'components[1]': unknown component type 'Nope'"}},
      {"UnknownField",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"cuont": 3}}]})",
       {"case/main.json: object 'Root': field 'Holder.cuont': Holder has no field 'cuont'"}},
      {"WrongValueType",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"count": "3"}}]})",
       {"field 'Holder.count': expected an integer, got the string \"3\""}},
      {"FloatForAnInteger",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"count": 1.5}}]})",
       {"field 'Holder.count': expected an integer, got the number 1.5"}},
      {"IntegerOutOfRange",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"count": 5000000000}}]})",
       {"field 'Holder.count': integer 5000000000 is out of range"}},
      {"WrongTypeDeepInARecordList",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"stats": [{}, {"weights": [1, "x"]}]}}]})",
       {"field 'Holder.stats[1].weights[1]': expected a number, got the string \"x\""}},
      {"UnknownRecordField",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"single": {"hq": 1}}}]})",
       {"field 'Holder.single.hq': Stats has no field 'hq'"}},
      {"UnknownEnumName",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"mood": "Angry"}}]})",
       {"field 'Holder.mood': 'Angry' is not a Mood value (Happy, Sad, Sleepy)"}},
      {"WrongVectorLength",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"v3": [1, 2]}}]})",
       {"field 'Holder.v3': expected an array of 3 numbers"}},
      {"BadColour",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"colour": "#12345"}}]})",
       {"field 'Holder.colour': '#12345' is not a colour"}},
      {"MapOfNonStrings",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"options": {"a": 1}}}]})",
       {"field 'Holder.options[\"a\"]': expected a string"}},
      {"DanglingObjectReference",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"target": "A/Missing"}}], )" + kTwoChildren +
           "}",
       {"object 'Root': field 'Holder.target': no object at path 'A/Missing'"}},
      {"DanglingReferenceInAList",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"targets": ["A", "C"]}}], )" + kTwoChildren +
           "}",
       {"field 'Holder.targets[1]': no object at path 'C'"}},
      {"ReferenceToAMissingComponent",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"probe": "A"}}], )" + kTwoChildren + "}",
       {"field 'Holder.probe': no Probe on the object at path 'A'"}},
      {"ReferenceIndexPastTheComponents",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"probe": {"path": "B", "index": 1}}}], )" +
           kTwoChildren + "}",
       {"field 'Holder.probe': no Probe number 1 on the object at path 'B'"}},
      {"MissingAsset",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"sprite": "ui/sun"}}]})",
       {"field 'Holder.sprite': fakesprite 'ui/sun' couldn't be loaded: no such sprite"}},
      {"MissingAssetInARecord",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"stats": [{"icon": "ui/sun"}]}}]})",
       {"field 'Holder.stats[0].icon': fakesprite 'ui/sun' couldn't be loaded"}},
      {"NestedPrefabMissing",
       R"({"name": "Root", "children": [{"instance": "ui/nothing", "name": "Btn"}]})",
       {"object 'Root/Btn': field 'instance': prefab 'ui/nothing' couldn't be loaded: no such document"}},
      {"FaultInsideANestedPrefab",
       R"({"name": "Root", "children": [{"instance": "ui/broken", "name": "Btn"}]})",
       {"object 'Root/Btn': field 'instance': prefab 'ui/broken' couldn't be loaded",
        "ui/broken.json: object 'Broken/Inner': field 'Holder.mood': 'Glad' is not a Mood value"},
       {{"ui/broken",
         PrefabDoc(
             R"({"name": "Broken", "children": [{"name": "Inner", "components": [{"type": "Holder", "fields": {"mood": "Glad"}}]}]})")}}},
      {"PrefabContainingItself",
       R"({"name": "Root", "children": [{"instance": "ui/loop", "name": "L"}]})",
       {"prefab 'case/main' contains itself: case/main > ui/loop > case/main"},
       {{"ui/loop", PrefabDoc(R"({"name": "Loop", "children": [{"instance": "case/main", "name": "Again"}]})")}}},
      {"PrefabNamingItselfAsATemplate",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"templ": "case/main"}}]})",
       {"field 'Holder.templ': prefab 'case/main' couldn't be loaded: it refers to itself while it loads: case/main > "
        "case/main"}},
      {"OverrideOfAMissingObject",
       R"({"name": "Root", "children": [{"instance": "ui/plain", "name": "P", "overrides": [{"path": "Nope", "active": false}]}]})",
       {"object 'Root/P': field 'overrides[0]': no object at path 'Nope' in the instance"},
       {{"ui/plain", PrefabDoc(R"({"name": "Plain"})")}}},
      {"OverrideOfAMissingComponent",
       R"({"name": "Root", "children": [{"instance": "ui/plain", "name": "P", "overrides": [{"type": "Holder", "fields": {"count": 1}}]}]})",
       {"object 'Root/P': field 'overrides[0]': no Holder on the instance's root to override"},
       {{"ui/plain", PrefabDoc(R"({"name": "Plain"})")}}},
      {"OverrideWithAWrongValue",
       R"({"name": "Root", "children": [{"instance": "ui/holder", "name": "P", "overrides": [{"path": "In", "type": "Holder", "fields": {"count": true}}]}]})",
       {"object 'Root/P/In': field 'overrides[0].Holder.count': expected an integer, got true"},
       {{"ui/holder",
         PrefabDoc(R"({"name": "H", "children": [{"name": "In", "components": [{"type": "Holder"}]}]})")}}},
      {"ObjectWithoutAName",
       R"({"name": "Root", "children": [{"active": true}]})",
       {"object 'Root/?': every object needs a \"name\" string"}},
      {"MisspeltMember", R"({"name": "Root", "chidlren": []})", {"object 'Root': unknown member \"chidlren\""}},
      {"AbstractComponent",
       R"({"name": "Root", "components": [{"type": "BaseCtrl"}]})",
       {"field 'components[0]': 'BaseCtrl' can't be created"}},
      {"RecordUsedAsAComponent",
       R"({"name": "Root", "components": [{"type": "Stats"}]})",
       {"'Stats' is a data record, not a component"}},
      {"PositionOfARectangle",
       R"({"name": "Root", "rect": {}, "position": [1, 2]})",
       {"field 'position': a UI rectangle is placed by rect.anchoredPosition"}},
      {"BadPlacementValue",
       R"({"name": "Root", "rect": {"pivot": [0.5]}})",
       {"field 'rect.pivot': expected an array of 2 numbers"}},
      {"BothRotations",
       R"({"name": "Root", "euler": [0, 0, 1], "quaternion": [0, 0, 0, 1]})",
       {"give the rotation as euler or as quaternion, not both"}},
      {"EveryFaultIsReported",
       R"({"name": "Root", "components": [{"type": "Holder", "fields": {"count": "x", "flag": 1, "target": "Z"}}]})",
       {"field 'Holder.count'", "field 'Holder.flag': expected true or false, got the number 1",
        "field 'Holder.target': no object at path 'Z'"}},
  };
}

// googletest builds a new fixture for each row, so no row sees the objects or documents of
// another. Members are destroyed in reverse order: the assets go first and the runtime last.
class FaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // SceneObject::Create isn't handed a runtime, yet the counts below are read from this one. It is
  // a member so that it exists before the test body creates anything.
  Runtime rt;
  MemoryAssets assets;
};

TEST_P(FaultTest, FailsNamingFileObjectAndField) {
  const FaultCase& c = GetParam();
  assets.documents["case/main"] = PrefabDoc(c.root);
  // Copied after the main document, so a row that used the key "case/main" here would replace its
  // own root.
  for (auto& [k, v] : c.others) assets.documents[k] = v;
  // With one object already in the scene the root count starts above zero. The check then also
  // catches a failed load that removes what was there before, not just one that leaves something
  // behind.
  SceneObject::Create("Existing");
  // Both counts are taken after "Existing" is made and before the load, so any difference later
  // comes from the load alone.
  size_t roots = rt.activeScene()->rootCount();
  size_t components = rt.componentCount();
  // The log outlives a single test, so it is emptied here; whatever it holds afterwards was
  // written during the load.
  WakeLog().clear();

  auto r = InstantiatePrefab("case/main", nullptr, &assets.resolver);
  // Fatal, because the lines below read the error, which only a failed load has.
  ASSERT_FALSE(r.ok());
  std::string message = r.error().message();
  // Checked without stopping, so one run lists each fragment that is missing, along with the full
  // message.
  for (const std::string& f : c.fragments)
    EXPECT_NE(message.find(f), std::string::npos) << "missing: " << f << "\nin: " << message;
  EXPECT_EQ(rt.activeScene()->rootCount(), roots) << "nothing is left in the scene";
  // The root count sees top-level objects only. The component count also notices components left
  // on objects deeper down.
  EXPECT_EQ(rt.componentCount(), components);
  // Some rows hold a good Probe next to the fault: UnknownComponentType lists one just before
  // "Nope". That Probe must not have woken.
  EXPECT_TRUE(WakeLog().empty());

  // Read directly, the same faults come as a list.
  auto p = Prefab::Parse(assets.documents["case/main"], "case/main.json", "case/main", &assets.resolver);
  ASSERT_FALSE(p.ok());
  EXPECT_FALSE(p.error().faults().empty());
  // The first fault belongs to the outer document even when the cause lies in a nested one. In
  // FaultInsideANestedPrefab the message also names ui/broken.json, but the list still starts with
  // case/main.json.
  EXPECT_EQ(p.error().faults()[0].file, "case/main.json");
}

// The lambda replaces the default numbering with the row's name, so a failure reads as
// Documents/FaultTest.FailsNamingFileObjectAndField/UnknownField and can be picked out with a
// filter.
INSTANTIATE_TEST_SUITE_P(Documents, FaultTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Parsing alone needs no Runtime, so this test and the next make do with the assets.
TEST(FaultDocumentTest, BrokenJsonSaysWhere) {
  MemoryAssets assets;
  auto p = Prefab::Parse("{\"prefab\": 1,\n \"root\": {\"name\": }}", "broken.json", "", &assets.resolver);
  ASSERT_FALSE(p.ok());
  EXPECT_NE(p.error().message().find("broken.json: invalid JSON: parse error at line 2"), std::string::npos)
      << p.error().message();
}

TEST(FaultDocumentTest, DocumentsThatAreNeitherPrefabNorScene) {
  MemoryAssets assets;
  // In turn: an array at the top level, an object with a root but no "prefab" member, a prefab
  // numbered 2, and a scene whose "objects" is {}. Only the refusal is checked, not the wording.
  for (const char* text : {R"([1, 2])", R"({"root": {"name": "R"}})", R"({"prefab": 2, "root": {"name": "R"}})",
                           R"({"scene": 1, "objects": {}})"}) {
    // The text is streamed into the check because the loop would otherwise not show which of the
    // four was accepted.
    auto p = Prefab::Parse(text, "odd.json", "", &assets.resolver);
    EXPECT_FALSE(p.ok()) << text;
  }
}

}  // namespace
