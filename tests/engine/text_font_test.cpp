#include <gtest/gtest.h>

#include "engine/text/font.h"
#include "engine/text/utf8.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

using namespace engine;

namespace {

Font& F() {
  Font* f = Font::Default();
  if (!f) ADD_FAILURE() << "Unifont missing (fonts-unifont)";
  return *f;
}

TEST(TextFont, MeasuresKoreanJapaneseAndLatin) {
  struct Case {
    const char* text;
    int scale;
    int width, height;
  };
  const Case cases[] = {
      {"안녕하세요", 1, 80, 16},          // Hangul: 16 px a syllable
      {"こんにちは", 1, 80, 16},          // kana
      {"日本語のテキスト", 1, 128, 16},   // kanji and kana
      {"HP 회복", 1, 56, 16},             // Latin 8 px, Hangul 16 px
      {"안녕하세요", 2, 160, 32},         // drawn at twice the size
      {"こんにちは\n世界", 3, 240, 96},   // widest line, two lines
      {"", 1, 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayout l = F().Layout(c.text, {c.scale, 0, 1});
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    std::string_view s = c.text;
    for (size_t i = 0; i < s.size();) {
      char32_t cp = utf8::Next(s, i);
      if (cp != '\n') EXPECT_TRUE(F().HasGlyph(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
  }
}

TEST(TextFont, WrapsAtSpacesAndBetweenKanaAndIdeographs) {
  struct Case {
    const char* text;
    float maxWidth;
    int scale;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"hello world", 48, 1, {"hello", "world"}},
      {"hello world", 96, 2, {"hello", "world"}},
      {"ab   cd", 24, 1, {"ab", "cd"}},
      {"abcdefghij", 32, 1, {"abcd", "efgh", "ij"}},  // one long word breaks between letters
      {"안녕 반갑습니다", 80, 1, {"안녕", "반갑습니다"}},  // Korean breaks between words
      {"안녕하세요", 48, 1, {"안녕하", "세요"}},         // unless one word is too long
      {"こんにちは世界", 48, 1, {"こんに", "ちは世", "界"}},
      {"HP 회복 포션", 56, 1, {"HP 회복", "포션"}},
      {"a\n\nb", 0, 1, {"a", "", "b"}},
      {"x", 1, 1, {"x"}},  // never an empty line for lack of room
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayout l = F().Layout(c.text, {c.scale, c.maxWidth, 1});
    std::vector<std::string> got;
    for (auto& line : l.lines) got.push_back(line.text);
    EXPECT_EQ(got, c.lines);
  }
}

TEST(TextFont, LabelSizesSnapToWholeMultiples) {
  struct Case {
    float fontSize;
    int scale;
  };
  for (Case c : {Case{16, 1}, Case{8, 1}, Case{23, 1}, Case{25, 2}, Case{32, 2}, Case{48, 3}}) {
    SCOPED_TRACE(c.fontSize);
    EXPECT_EQ(Font::ScaleFor(c.fontSize), c.scale);
  }
  testing_support::TestWorld tw;
  Canvas* canvas = CreateCanvas("C");
  auto* go = CreateUIObject("Label", canvas->transform());
  RectOf(go)->sizeDelta = {64, 100};
  auto* t = go->AddComponent<Text>();
  t->text = "안녕하세요 세계";
  t->fontSize = 16;
  EXPECT_FLOAT_EQ(t->preferredWidth(), 120);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 32);  // wrapped at 64: "안녕하세" / "요 세계"
  t->fontSize = 32;
  EXPECT_FLOAT_EQ(t->preferredWidth(), 240);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 128);  // one or two glyphs a line at 64 px
  t->wrap = false;
  EXPECT_FLOAT_EQ(t->preferredHeight(), 32);
}

}  // namespace
