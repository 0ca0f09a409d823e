#pragma once
// Two-letter language codes for the device's system languages, and names for
// every value of the system-language numbering.
//
// The numbering is the one the stored settings keep ("CurLanguage",
// "contentsLanguage"), so it is a stored format: Afrikaans 0 up to Vietnamese
// 39 in alphabetical order, then Chinese (simplified) 40, Chinese (traditional)
// 41, Hindi 42 and unknown 43. engine::SystemLanguage names only the values the
// engine itself deals with; `languages::` below names all of them.
#include <string>
#include <string_view>

#include "engine/core/application.h"

namespace kytheon::util {

namespace languages {
using engine::SystemLanguage;
inline constexpr SystemLanguage Afrikaans = SystemLanguage(0);
inline constexpr SystemLanguage Arabic = SystemLanguage(1);
inline constexpr SystemLanguage Basque = SystemLanguage(2);
inline constexpr SystemLanguage Belarusian = SystemLanguage(3);
inline constexpr SystemLanguage Bulgarian = SystemLanguage(4);
inline constexpr SystemLanguage Catalan = SystemLanguage(5);
inline constexpr SystemLanguage Chinese = SystemLanguage::Chinese;  // 6
inline constexpr SystemLanguage Czech = SystemLanguage(7);
inline constexpr SystemLanguage Danish = SystemLanguage(8);
inline constexpr SystemLanguage Dutch = SystemLanguage(9);
inline constexpr SystemLanguage English = SystemLanguage::English;  // 10
inline constexpr SystemLanguage Estonian = SystemLanguage(11);
inline constexpr SystemLanguage Faroese = SystemLanguage(12);
inline constexpr SystemLanguage Finnish = SystemLanguage(13);
inline constexpr SystemLanguage French = SystemLanguage(14);
inline constexpr SystemLanguage German = SystemLanguage(15);
inline constexpr SystemLanguage Greek = SystemLanguage(16);
inline constexpr SystemLanguage Hebrew = SystemLanguage(17);
inline constexpr SystemLanguage Hungarian = SystemLanguage(18);
inline constexpr SystemLanguage Icelandic = SystemLanguage(19);
inline constexpr SystemLanguage Indonesian = SystemLanguage(20);
inline constexpr SystemLanguage Italian = SystemLanguage(21);
inline constexpr SystemLanguage Japanese = SystemLanguage::Japanese;  // 22
inline constexpr SystemLanguage Korean = SystemLanguage::Korean;      // 23
inline constexpr SystemLanguage Latvian = SystemLanguage(24);
inline constexpr SystemLanguage Lithuanian = SystemLanguage(25);
inline constexpr SystemLanguage Norwegian = SystemLanguage(26);
inline constexpr SystemLanguage Polish = SystemLanguage(27);
inline constexpr SystemLanguage Portuguese = SystemLanguage(28);
inline constexpr SystemLanguage Romanian = SystemLanguage(29);
inline constexpr SystemLanguage Russian = SystemLanguage(30);
inline constexpr SystemLanguage SerboCroatian = SystemLanguage(31);
inline constexpr SystemLanguage Slovak = SystemLanguage(32);
inline constexpr SystemLanguage Slovenian = SystemLanguage(33);
inline constexpr SystemLanguage Spanish = SystemLanguage(34);
inline constexpr SystemLanguage Swedish = SystemLanguage(35);
inline constexpr SystemLanguage Thai = SystemLanguage(36);
inline constexpr SystemLanguage Turkish = SystemLanguage(37);
inline constexpr SystemLanguage Ukrainian = SystemLanguage(38);
inline constexpr SystemLanguage Vietnamese = SystemLanguage(39);
inline constexpr SystemLanguage ChineseSimplified = SystemLanguage::ChineseSimplified;    // 40
inline constexpr SystemLanguage ChineseTraditional = SystemLanguage::ChineseTraditional;  // 41
inline constexpr SystemLanguage Hindi = SystemLanguage::Hindi;                            // 42
inline constexpr SystemLanguage Unknown = SystemLanguage::Unknown;                        // 43
}  // namespace languages

class LanguageCode {
 public:
  // One value of the numbering: its name (for messages) and its ISO 639-1
  // code ("" for the languages without one).
  struct Entry {
    int value;
    std::string_view name;
    std::string_view code;
  };
  static constexpr Entry kTable[] = {
      {0, "Afrikaans", "af"},
      {1, "Arabic", "ar"},
      {2, "Basque", "eu"},
      {3, "Belarusian", "be"},
      {4, "Bulgarian", "bg"},
      {5, "Catalan", "ca"},
      {6, "Chinese", "zh"},
      {7, "Czech", "cs"},
      {8, "Danish", "da"},
      {9, "Dutch", "nl"},
      {10, "English", "en"},
      {11, "Estonian", "et"},
      {12, "Faroese", "fo"},
      {13, "Finnish", "fi"},
      {14, "French", "fr"},
      {15, "German", "de"},
      {16, "Greek", "el"},
      {17, "Hebrew", "he"},
      {18, "Hungarian", "hu"},
      {19, "Icelandic", "is"},
      {20, "Indonesian", "id"},
      {21, "Italian", "it"},
      {22, "Japanese", "ja"},
      {23, "Korean", "ko"},
      {24, "Latvian", "lv"},
      {25, "Lithuanian", "lt"},
      {26, "Norwegian", "no"},
      {27, "Polish", "pl"},
      {28, "Portuguese", "pt"},
      {29, "Romanian", "ro"},
      {30, "Russian", "ru"},
      {31, "SerboCroatian", ""},
      {32, "Slovak", "sk"},
      {33, "Slovenian", "sl"},
      {34, "Spanish", "es"},
      {35, "Swedish", "sv"},
      {36, "Thai", "th"},
      {37, "Turkish", "tr"},
      {38, "Ukrainian", "uk"},
      {39, "Vietnamese", "vi"},
      {40, "ChineseSimplified", "zh"},
      {41, "ChineseTraditional", "zh"},
      {42, "Hindi", ""},
      {43, "Unknown", ""},
  };

  // The two-letter code of `language`: "ko" for Korean, "zh" for all three
  // Chinese values, "" for Serbo-Croatian, Hindi, unknown and any value
  // outside the numbering.
  static std::string GetCode(engine::SystemLanguage language) {
    const Entry* e = Find(language);
    return e ? std::string(e->code) : std::string();
  }

  // The value's name ("Japanese"); the number itself for a value outside the numbering.
  static std::string NameOf(engine::SystemLanguage language) {
    const Entry* e = Find(language);
    return e ? std::string(e->name) : std::to_string(static_cast<int>(language));
  }

 private:
  static const Entry* Find(engine::SystemLanguage language) {
    const int v = static_cast<int>(language);
    for (const Entry& e : kTable)
      if (e.value == v) return &e;
    return nullptr;
  }
};

}  // namespace kytheon::util
