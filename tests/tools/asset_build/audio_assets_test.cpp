// Checks the asset build's sound output: every line of the line table spoken
// in both languages, every sound name the game plays present in the folder
// it is loaded from, and the build's cache doing only the work that changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Two groups of tests share the helpers below. The first reads the source tables, works out from
// each row which WAV files should lie under kGenerated, then decodes or looks up those files; it
// doesn't run the build, so it needs the output in place. The second runs the build script as a
// child process on tiny tables in a temporary folder, repeatedly over the same output, and
// compares file stamps and printed messages between runs. The fixed name lists in between are
// sounds expected whatever the tables hold.
const fs::path kGenerated = DENTIST_GENERATED_DIR;
const fs::path kSources = fs::path(DENTIST_SOURCE_DIR) / "assets/audio";
const fs::path kScript = fs::path(DENTIST_SOURCE_DIR) / "tools/asset_build/build_audio.py";

// Folder names are made from these by adding "Patient", so spelling and capitals must match the
// disk. GameSoundTables() has the same twelve patients; a new one has to go into both lists, or
// its common effects and its call go unchecked.
const std::vector<std::string> kPatients = {"elephant",   "crocodile",   "flytrap",      "lion",
                                            "seal",       "hippo",       "momFinko",     "brotherFinko",
                                            "daddyFinko", "sisterFinko", "grandmaFinko", "grandpaFinko"};

// Rows of a tab-separated source table (comments and the header skipped).
std::vector<std::vector<std::string>> ReadTable(const fs::path& path) {
  // A file that can't be opened gives no rows rather than an error, so a caller that must have
  // rows has to check their number.
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    // Comments and blank lines are dropped before the header is looked for, so the header is the
    // first line left, wherever it stands.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    // Empty cells in the middle are kept, but an empty last cell is not produced: "a", tab, "b",
    // tab gives two cells, not three. Such a row comes out one cell short.
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) cells.push_back(cell);
    if (header) {
      header = false;
      continue;
    }
    rows.push_back(cells);
  }
  return rows;
}

// "brotherFinko,seal" gives two parts, and a text without the separator gives itself as the only
// part. An empty text gives no parts, so taking element 0 needs a non-empty cell.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, sep)) out.push_back(part);
  return out;
}

// Works on single bytes: 가 is EA B0 80 and is found by its first byte. Bytes that continue a UTF-8
// character lie in 80..BF, so they can't be mistaken for a first byte. The loop variable must be
// unsigned, since a signed char would be negative here and never reach 0xEA.
bool HasHangul(const std::string& s) {
  // Hangul syllables U+AC00..U+D7A3 start with the UTF-8 bytes EA..ED.
  for (unsigned char c : s)
    if (c >= 0xEA && c <= 0xED) return true;
  return false;
}

// Decodes a generated sound and checks it is a real, audible clip.
void ExpectSound(const fs::path& file, double minSeconds, double maxSeconds) {
  SCOPED_TRACE(file.string());
  SoundClipPtr clip = SoundClip::LoadFile(file.string());
  // ASSERT leaves only this function: a null clip isn't touched, and the calling test goes on to
  // its next file.
  ASSERT_TRUE(clip) << "missing or undecodable";
  EXPECT_GE(clip->length(), minSeconds);
  EXPECT_LE(clip->length(), maxSeconds);
  // The peak is the largest distance from zero in either direction, so a swing to -0.5 counts as
  // 0.5. One sample above 0.2 is enough to pass.
  float peak = 0;
  for (float v : clip->samples()) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.2f) << "silent";
}

// Paths (relative to the generated folder) a line row is spoken into, per language.
std::vector<fs::path> LineFiles(const std::vector<std::string>& row, const std::string& code) {
  // Uses the kind, owners and name cells; the spoken texts play no part in the path. Owners
  // "brotherFinko,seal" with code "en" give two files, one under
  // Audio/Lines/EN/brotherFinkoPatient and one under Audio/Lines/EN/sealPatient. The other kinds
  // give one file, and an unknown kind gives none, so check for an empty result before taking
  // element 0.
  const std::string& kind = row[0];
  const std::string& name = row[2];
  std::vector<fs::path> out;
  if (kind == "patient") {
    // Patient folders use capital language codes while the "path" kind keeps the small ones, so KO
    // and ko are separate folders where the file system tells case apart.
    std::string upper = code == "ko" ? "KO" : "EN";
    for (const std::string& owner : Split(row[1], ','))
      out.push_back(fs::path("Audio/Lines") / upper / (owner + "Patient") / (name + ".wav"));
  } else if (kind == "title") {
    // Titles carry the language in front of the name, video voices behind it.
    out.push_back(fs::path("Audio/Title") / (code + "_" + name + ".wav"));
  } else if (kind == "path") {
    // The owners cell is used whole as a folder here and isn't split at commas.
    out.push_back(fs::path("Audio/Lines") / code / row[1] / (name + ".wav"));
  } else if (kind == "video") {
    out.push_back(fs::path("Videos/Voices") / (name + "_" + code + ".wav"));
  }
  return out;
}

class AudioAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // A fatal failure in SetUp keeps the test body from running, so an unbuilt folder gives this
    // one message instead of one for each missing sound.
    ASSERT_TRUE(fs::exists(kGenerated / "audio-manifest.tsv")) << "the assets target has not been built";
  }
};

TEST_F(AudioAssetsTest, EveryLineOfTheTableIsSpokenInBothLanguages) {
  const auto rows = ReadTable(kSources / "lines.tsv");
  // Guards against a table that is missing or cut short, with which the loop would pass after
  // checking little or nothing.
  ASSERT_GT(rows.size(), 90u);
  // Keyed by kind, owners and name, the cells that decide the output path; two rows alike in them
  // would claim the same files.
  std::set<std::string> seen;
  for (const auto& row : rows) {
    // Must come before the checks below, which read cells up to row[5].
    ASSERT_EQ(row.size(), 6u) << "row " << (row.empty() ? "" : row[2]);
    SCOPED_TRACE(row[2]);
    EXPECT_TRUE(seen.insert(row[0] + "/" + row[1] + "/" + row[2]).second) << "line listed twice";
    // Cell 4 holds the Korean text and cell 5 the English one, so a row with the two swapped fails
    // both checks.
    EXPECT_TRUE(HasHangul(row[4])) << "Korean text is not Korean: " << row[4];
    EXPECT_FALSE(HasHangul(row[5])) << "English text is not English: " << row[5];
    for (const std::string code : {"ko", "en"}) {
      const auto files = LineFiles(row, code);
      // Ends the test before files[0] is read from an empty list; the comparison after this loop
      // relies on it too.
      ASSERT_FALSE(files.empty()) << "unknown kind " << row[0];
      // Copies of one line are the same file; decoding the first is enough.
      ExpectSound(kGenerated / files[0], 0.4, 8.0);
      for (const fs::path& f : files) EXPECT_TRUE(fs::is_regular_file(kGenerated / f)) << f;
    }
    // Compares the bytes of the first copy in each language, which catches a row where one
    // language was spoken for both.
    const auto ko = ReadFile((kGenerated / LineFiles(row, "ko")[0]).string());
    const auto en = ReadFile((kGenerated / LineFiles(row, "en")[0]).string());
    EXPECT_NE(ko, en) << "both languages hold the same sound";
  }
}

// The names the game plays, as its sound-name tables give them, with the
// folders they are loaded from.
struct PatientSounds {
  // The name without the "Patient" ending that its folders carry.
  std::string patient;
  // Each is looked up twice, under KO and under EN.
  std::vector<std::string> voices;
  // These have no language and are looked up once, in the patient's effect folder.
  std::vector<std::string> effects;
};

const std::vector<PatientSounds>& GameSoundTables() {
  // Built on the first call and shared afterwards. The names are file names without ".wav", so
  // spaces, apostrophes and capitals count. The prefix doesn't tell the folder: "walrus_which
  // good" is listed under daddyFinko and looked for in daddyFinkoPatient. A line that several
  // patients use is listed with each of them, as each has its own folder.
  static const std::vector<PatientSounds> tables = {
      {"brotherFinko",
       {"pello_take out", "pello_let's take", "pello_let's brush", "pello_brush dirty", "pello_rinse mouth",
        "pello_time rinse"},
       {"dirty on tweezer", "tweezer dirty gone", "brush teeth", "water in mouth", "water out mouth",
        "gum yellow guide shining", "remove gauze"}},
      {"crocodile",
       {"crocodile_remove fluid", "crocodile_let's remove", "crocodile_put gauze", "crocodile_let's put",
        "crocodile_remove gauze", "crocodile_remove gauze2", "crocodile_apply ointment", "crocodile_let's apply"},
       {"extrack swollen", "attached", "stick gauze", "remove gauze"}},
      {"daddyFinko",
       {"grandma_let's take", "daddyfinko_pull out", "daddyfinko_let's pull", "daddyfinko_put teeth",
        "daddyfinko_put in", "walrus_which good"},
       {"teeth put", "crash teeth"}},
      {"elephant",
       {"elephant_remove tartar", "elephant_wash flakes", "elephant_let's wash", "mommyfinko_water out",
        "mommyfinko_let's suction", "elephant_cover teeth", "elephant_let's cover", "elephant_lasers vibrant",
        "elephant_user lasers"},
       {"apply gel", "glass on", "harden light"}},
      {"flytrap",
       {"fly trap_let's xray", "fly trap_let's take", "fly trap_put jaw", "fly trap_let's put", "fly trap_jaw back",
        "fly trap_treat chin", "fly trap_therapy light", "hammer half", "sing song choice", "microphone choice",
        "here it is red light device", "that's warm", "sing to heart's content"},
       {"one hit", "chin swollen", "therapy device", "fly eaten by trap"}},
      {"grandmaFinko",
       {"grandma_let's x-ray", "grandma_let's take", "grandma_give dentures", "grandma_which denture",
        "jewel teeth too bright", "correct choose", "grandma vampire teeth", "vampire grandma", "grandma teeth scary",
        "new teeth come out"},
       {"chosen denture applied", "jewel teeth", "knife teeth"}},
      {"grandpaFinko",
       {"grandpa_give injection", "grandpa_I'll give", "grandpa_create holes", "grandpa_let's create",
        "grandpa_put teeth", "grandpa_let's put"},
       {"prick", "push med", "prick+push med", "hammer"}},
      {"hippo",
       {"hippo_let's remove", "hippo_wash flakes", "hippo_let's wash", "mommyfinko_water out",
        "mommyfinko_let's suction", "orangealien_treat cavity", "hippo_which shape"},
       {"tooth cap shining guide", "tooth cap applied"}},
      {"lion",
       {"lion_put ointment", "lion_apply ointment", "lion_which color", "lion_apply gel", "lion_will shine",
        "lion_shine some"},
       {"touch green gel", "apply green gel", "apply gum ointment", "dashed guideline shine", "glass fly on lion",
        "harden light"}},
      {"momFinko",
       {"mommyfinko_rid tartar", "mommyfinko_let's start", "mommyfinko_wash flake", "mommyfinko_Let's use",
        "mommyfinko_water out", "mommyfinko_let's suction", "mommyfinko_dental gel", "mommyfinko_let's apply"},
       {"apply gel"}},
      {"seal",
       {"wohohoho", "walrus_let's xray", "walrus_let's take", "walrus_pull tusks", "walrus_pull out",
        "walrus_put tusks", "walrus_which good", "walrus_tusks again"},
       {"tusk chosen put", "chew ice cream"}},
      {"sisterFinko",
       {"sisterfinko_pointy drill", "sisterfinko_let's grind", "sisterfinko_let's away", "sisterfinko_let's wash",
        "sisterfinko_let's put", "sisterfinko_let's harden"},
       {"filling hole", "bibibi light"}},
  };
  return tables;
}

// These 24 names are expected in the Common folder and again in each of the 12 patient folders, so
// one more name here asks for 13 more files.
const std::vector<std::string> kCommonEffects = {"dashed guideline shine",
                                                 "gum yellow guide shining",
                                                 "touch",
                                                 "shining dlingling",
                                                 "launch tool",
                                                 "cant touch",
                                                 "scroll_u",
                                                 "scroll_d2",
                                                 "menu tap shining for 3",
                                                 "yellow mouth loading",
                                                 "curtain_loading",
                                                 "button",
                                                 "brush teeth loading",
                                                 "germ killed",
                                                 "germ come",
                                                 "germ jump",
                                                 "click xray",
                                                 "drilling",
                                                 "squirt",
                                                 "absorbing water",
                                                 "bone blink",
                                                 "tusk put in bowl",
                                                 "teeth pulled",
                                                 "wrong"};

// This folder has its own spellings: "cant_touch" and "click_xray" here are other files than "cant
// touch" and "click xray" above.
const std::vector<std::string> kButtonSounds = {
    "click1", "click2",  "cheer1",       "cheer2", "bitwave1", "bitwave2",   "computer",   "photo",
    "flip",   "starfly", "starBgExtend", "bgm",    "attack",   "starArrive", "click_xray", "cant_touch"};

TEST_F(AudioAssetsTest, EveryNameTheGamePlaysHasAFileWhereItIsLoaded) {
  // Paths are relative to kGenerated. Some are listed twice, such as "dashed guideline shine" for
  // lion, which is both that patient's own effect and a common one; if such a file is missing, it
  // is counted twice.
  std::vector<fs::path> expected;
  for (const PatientSounds& t : GameSoundTables()) {
    for (const std::string& v : t.voices)
      for (const char* lang : {"KO", "EN"})
        expected.push_back(fs::path("Audio/Lines") / lang / (t.patient + "Patient") / (v + ".wav"));
    for (const std::string& e : t.effects)
      expected.push_back(fs::path("Audio/Sound effect") / (t.patient + "Patient") / (e + ".wav"));
  }
  for (const std::string& patient : kPatients) {
    // Common names are also played as patient effects, so each patient holds them.
    for (const std::string& e : kCommonEffects)
      expected.push_back(fs::path("Audio/Sound effect") / (patient + "Patient") / (e + ".wav"));
    // The consultation room's waiting patients call out.
    for (const char* lang : {"KO", "EN"})
      expected.push_back(fs::path("Audio/Lines") / lang / (patient + "Patient") / (patient + "_call.wav"));
  }
  for (const std::string& e : kCommonEffects) expected.push_back(fs::path("Audio/Sound effect/Common") / (e + ".wav"));
  for (const std::string& b : kButtonSounds) expected.push_back(fs::path("Sounds/SoundEffect") / (b + ".wav"));
  for (const char* m : {"main bgm", "waiting room", "treatment bgm", "radish bgm"})
    expected.push_back(fs::path("Audio/BGM") / (std::string(m) + ".wav"));
  // Small language codes here: the title has the code in its file name, the main screen line in
  // its folder.
  for (const char* lang : {"ko", "en"}) {
    expected.push_back(fs::path("Audio/Title") / (std::string(lang) + "_mainscreen_tandolo dentist.wav"));
    expected.push_back(fs::path("Audio/Lines") / lang / "main screen/mainscreen_treat them.wav");
  }
  expected.push_back("_common/sounds/btn.wav");

  std::vector<std::string> missing;
  // The order of the two conditions matters, as file_size throws for a path that doesn't exist. A
  // file of 44 bytes or fewer counts as missing too, so mere existence isn't enough.
  for (const fs::path& p : expected)
    if (!fs::is_regular_file(kGenerated / p) || fs::file_size(kGenerated / p) <= 44) missing.push_back(p.string());
  // The message is built only on failure, when the list is sure to have a first element.
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

TEST_F(AudioAssetsTest, EffectsAndMusicAreAudibleAndNothingStrayIsLeft) {
  std::set<std::string> manifest;
  {
    // Keeps what follows the first tab of each line, the file's path relative to the output
    // folder. A line without a tab is kept whole, since npos + 1 wraps to 0.
    std::ifstream in(kGenerated / "audio-manifest.tsv");
    std::string line;
    while (std::getline(in, line)) manifest.insert(line.substr(line.find('\t') + 1));
  }
  for (const auto& row : ReadTable(kSources / "effects.tsv")) {
    ASSERT_EQ(row.size(), 3u);
    const std::string first = Split(row[1], ',')[0];
    // Only the first folder of a row is decoded. For "patients" elephant's folder is taken as the
    // sample, and a word not named here is taken for a patient. A row click1 with "buttons" is
    // thus looked for at Sounds/SoundEffect/click1.wav.
    const fs::path folder = first == "buttons"    ? fs::path("Sounds/SoundEffect")
                            : first == "common"   ? fs::path("Audio/Sound effect/Common")
                            : first == "patients" ? fs::path("Audio/Sound effect/elephantPatient")
                            : first == "kit"      ? fs::path("_common/sounds")
                                                  : fs::path("Audio/Sound effect") / (first + "Patient");
    ExpectSound(kGenerated / folder / (row[0] + ".wav"), 0.04, 3.0);
  }
  // A set, so a name that stands on several rows is decoded once.
  std::set<std::string> music;
  for (const auto& row : ReadTable(kSources / "music.tsv")) music.insert(row[0]);
  for (const std::string& m : music) ExpectSound(kGenerated / "Audio/BGM" / (m + ".wav"), 4.0, 60.0);

  // Every file in the sound folders is one the build made and still wants.
  for (const char* dir : {"Audio/Lines", "Audio/Sound effect", "Audio/BGM", "Audio/Title", "Sounds/SoundEffect"}) {
    // The iterator would throw on a folder that doesn't exist. Its absence is no failure here, as
    // the test of expected names reports the missing files.
    if (!fs::exists(kGenerated / dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(kGenerated / dir))
      if (e.is_regular_file()) {
        EXPECT_TRUE(manifest.count(fs::relative(e.path(), kGenerated).string())) << "stray file " << e.path();
      }
  }
}

// ------------------------------------------------------------ the cache

std::string Quote(const std::string& s) {
  // Makes the text one shell word. Inside single quotes only the quote itself is special, so it is
  // written as close, escaped quote, reopen: let's becomes 'let'\''s'. Spaces and other shell
  // characters in a path then stay plain text.
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct RunResult {
  // The script's exit code, or -1 if the command didn't exit normally.
  int code;
  std::string output;
};

// Waits for the script, so its files and log are there on return. The log goes beside the output
// folder, not into it, so it can't mix with the build's own files. The parent of `out` must exist
// already, as the shell opens the log before the script starts; `out` itself needn't.
RunResult RunBuild(const fs::path& source, const fs::path& out) {
  const fs::path log = out.parent_path() / "build.log";
  const std::string cmd = Quote(DENTIST_PYTHON) + " " + Quote(kScript.string()) + " --source " +
                          Quote(source.string()) + " --out " + Quote(out.string()) + " --jobs 2 > " +
                          Quote(log.string()) + " 2>&1";
  // This is a wait status, not the exit code: on Linux exit 1 arrives as 256, so the macros have
  // to unpack it.
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(log.string()).value_or("")};
}

// Identity of a file's contents on disk: replaced files get a new inode.
std::pair<ino_t, long> Stamp(const fs::path& p) {
  // A missing file gives {0, 0}, so two missing files would look unchanged; assert that a file
  // exists before relying on its stamp.
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return {0, 0};
  // The time is folded into nanoseconds: 2 s and 5 ns give 2000000005. It catches a rewrite in
  // place, which keeps the inode.
  return {st.st_ino, long(st.st_mtim.tv_nsec) + long(st.st_mtim.tv_sec) * 1000000000L};
}

// Gives each test a fresh root with src for the tables. The output folder gen isn't created here,
// so the first run starts from nothing.
class AudioBuildCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs, with root left
    // empty.
    if (std::system("command -v espeak-ng > /dev/null && command -v sox > /dev/null") != 0)
      GTEST_SKIP() << "espeak-ng or sox missing: cache behaviour not checked";
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the name, so leftovers are removed first.
    root = fs::temp_directory_path() / ("dentist_audio_cache_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "src");
    WriteSources("Let's brush your teeth!");
  }
  void TearDown() override {
    if (!root.empty()) fs::remove_all(root);
  }
  // Replaces both tables. With the second line they lead to 7 files: the patient line in 2 folders
  // for 2 languages, the title in 2 languages, and one click. `english` changes only the English
  // cell of the patient line. No music table is written, and the runs are still expected to
  // succeed.
  void WriteSources(const std::string& english, bool withSecondLine = true) {
    std::string lines = "kind\towners\tname\tvoice\tko\ten\n";
    lines += "patient\tbrotherFinko,seal\tpello_let's brush\t-\t이를 닦아 보자!\t" + english + "\n";
    if (withSecondLine) lines += "title\t-\tmainscreen_tandolo dentist\tf2 p70\t탄돌로 치과!\tTandolo Dentist!\n";
    ASSERT_TRUE(WriteFileAtomic((root / "src/lines.tsv").string(), lines));
    // The content is the same on each call, so click1 must stay as it is even though its table has
    // been written anew.
    ASSERT_TRUE(WriteFileAtomic((root / "src/effects.tsv").string(),
                                "name\tfolders\trecipe\nclick1\tbuttons\tsynth 0.05 sine 1000\n"));
  }
  fs::path out() const { return root / "gen"; }
  fs::path root;
};

// The runs share one output folder and build on each other, so their order matters. Later stamps
// are compared with those taken after the first run.
TEST_F(AudioBuildCacheTest, RebuildsOnlyWhatChangedAndRemovesWhatWasDropped) {
  const fs::path enBrother = out() / "Audio/Lines/EN/brotherFinkoPatient/pello_let's brush.wav";
  const fs::path enSeal = out() / "Audio/Lines/EN/sealPatient/pello_let's brush.wav";
  const fs::path koBrother = out() / "Audio/Lines/KO/brotherFinkoPatient/pello_let's brush.wav";
  const fs::path title = out() / "Audio/Title/ko_mainscreen_tandolo dentist.wav";
  const fs::path click = out() / "Sounds/SoundEffect/click1.wav";

  RunResult first = RunBuild(root / "src", out());
  ASSERT_EQ(first.code, 0) << first.output;
  for (const fs::path& p : {enBrother, enSeal, koBrother, title, click}) ASSERT_TRUE(fs::exists(p)) << p;
  // enSeal gets no stamp, as it is checked by content against the brother's copy later.
  const auto before = std::map<std::string, std::pair<ino_t, long>>{
      {"en", Stamp(enBrother)}, {"ko", Stamp(koBrother)}, {"title", Stamp(title)}, {"click", Stamp(click)}};

  // Nothing changed: nothing is rendered or replaced.
  RunResult again = RunBuild(root / "src", out());
  ASSERT_EQ(again.code, 0) << again.output;
  // The 7 follows from the rows in WriteSources(); adding a row there changes it.
  EXPECT_NE(again.output.find("audio build: nothing to do, 7 files up to date"), std::string::npos) << again.output;
  EXPECT_EQ(Stamp(enBrother), before.at("en"));
  EXPECT_EQ(Stamp(click), before.at("click"));

  // One English text changed: that line alone is spoken again, in both its folders.
  WriteSources("Brush, brush, brush!");
  RunResult changed = RunBuild(root / "src", out());
  ASSERT_EQ(changed.code, 0) << changed.output;
  // Sounds and files are counted apart: the new text is rendered once and placed twice, for
  // brotherFinko and for seal.
  EXPECT_NE(changed.output.find("audio build: rendering 1 sound (voices 1)"), std::string::npos) << changed.output;
  EXPECT_NE(changed.output.find("audio build: voices 1/1"), std::string::npos) << changed.output;
  EXPECT_NE(changed.output.find(" 1 rendered, 2 files placed"), std::string::npos) << changed.output;
  EXPECT_NE(Stamp(enBrother), before.at("en"));
  EXPECT_EQ(ReadFile(enBrother.string()), ReadFile(enSeal.string()));
  // The Korean text stands in the same row as the changed English one, so this fails if the build
  // works by whole rows instead of by language.
  EXPECT_EQ(Stamp(koBrother), before.at("ko"));
  EXPECT_EQ(Stamp(title), before.at("title"));

  // A dropped row's files go away.
  WriteSources("Brush, brush, brush!", false);
  // The English text is the same as in the run before, so the only difference is the missing title
  // row, which takes its Korean and its English file with it.
  RunResult dropped = RunBuild(root / "src", out());
  ASSERT_EQ(dropped.code, 0) << dropped.output;
  EXPECT_FALSE(fs::exists(title));
  EXPECT_FALSE(fs::exists(out() / "Audio/Title/en_mainscreen_tandolo dentist.wav"));
  EXPECT_TRUE(fs::exists(enBrother));
}

// SetUp leaves valid tables and each case replaces only lines.tsv, so the failure has to come from
// that text.
TEST_F(AudioBuildCacheTest, BrokenSourcesFailNamingTheRow) {
  struct Case {
    const char* what;
    const char* lines;
    const char* message;
  };
  const Case cases[] = {
      {"missing column", "kind\towners\tname\tvoice\tko\ten\npatient\tseal\twohohoho\t-\t워호호호!\n", "lines.tsv:2"},
      {"unknown patient", "kind\towners\tname\tvoice\tko\ten\npatient\twalrus\tx\t-\t가\ta\n",
       "unknown patient 'walrus'"},
      {"name with a folder", "kind\towners\tname\tvoice\tko\ten\ntitle\t-\t../x\t-\t가\ta\n", "cannot be a file name"},
      {"bad header", "kind\tname\nx\ty\n", "header must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFileAtomic((root / "src/lines.tsv").string(), c.lines));
    RunResult r = RunBuild(root / "src", out());
    // The code alone proves little, as Python also exits with 1 on an uncaught exception; the
    // message below ties the failure to the case.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  // No run in this test succeeds, so a manifest here would come from a failed one and make the
  // folder look built to AudioAssetsTest.
  EXPECT_FALSE(fs::exists(out() / "audio-manifest.tsv"));
}

}  // namespace
