// Reports, labelled lines, text conversions and the diagnostics exports.
#include <gtest/gtest.h>

#include <string>

#include "builders/capture.h"
#include "exports.h"
#include "foundation/string/KTR_string.h"

// Standard output is captured beside the box to show that the report reaches the box alone. The
// empty first argument would land right after 出错:, so nothing stands there in the expected text.
// The path is kept whole, whereas PrintLabelled cuts it down to the file name.
TEST(ReportAssertion, ShowsTheFiveLineTextCaptionedAssertionFailure) {
  BoxCapture boxes;
  StdoutCapture out;
  ReportAssertion("", "◆", "o 二二 ψ0", 234, "LinkO", "C:\\src\\host\\object\\BL_object.cpp", true);
  EXPECT_EQ(out.Take(), "");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "assertion failure");
  EXPECT_EQ(boxes.boxes()[0].text,
            "ERROR ★!!!出错:\n  名 : ◆ · 条件 : o 二二 ψ0 \n  在第: 234  行  \n  函数 : LinkO \n "
            "文件 : C:\\src\\host\\object\\BL_object.cpp");
}

TEST(ReportAssertion, WithoutShowNothingAppearsAndLongTextsAreCut) {
  BoxCapture boxes;
  ReportAssertion("m", "◆", "true", 1, "f", "file", false);
  EXPECT_TRUE(boxes.boxes().empty());
  std::string longMessage(2000, 'x');
  ReportAssertion(longMessage.c_str(), "◆", "true", 1, "f", "file", true);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  // size() counts UTF-8 bytes, not characters: with its terminator the cut text takes 512.
  EXPECT_EQ(boxes.boxes()[0].text.size(), 511u);
}

// The name arrives as UTF-16 and must be UTF-8 before it joins the other parts of the text.
TEST(ReportAssertion, WideNameIsConverted) {
  BoxCapture boxes;
  ReportAssertionW("[]", u"◆", "true", 7, "g", "f.cpp", true);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("名 : ◆ ·"), std::string::npos);
  EXPECT_NE(boxes.boxes()[0].text.find("出错:[]"), std::string::npos);
}

TEST(ToAnsi, FiveHundredElevenUnitsConvertFiveHundredTwelveFail) {
  BoxCapture boxes;
  std::string fits(511, 'a');
  const char* r = ToAnsi(fits.c_str());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r), fits);
  EXPECT_TRUE(boxes.boxes().empty());

  // One unit over the limit gives null and two reports: the console line carries the whole text,
  // the box only a caption.
  std::string tooLong(512, 'a');
  StdoutCapture out;
  EXPECT_EQ(ToAnsi(tooLong.c_str()), nullptr);
  EXPECT_EQ(out.Take(), "★★ 511 ＜ unicodeLen s= " + tooLong + "\n");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "★★ 511< unicodeLen");
  EXPECT_EQ(boxes.boxes()[0].text, "");
}

TEST(ToAnsi, CountsUtf16UnitsNotBytes) {
  // 300 CJK characters are 900 UTF-8 bytes but 300 UTF-16 units: ToAnsi accepts them, and the
  // console text (UTF-8 here) then needs 900 bytes, which WideToAnsi refuses.
  std::string cjk;
  for (int i = 0; i < 300; ++i) cjk += "毛";
  BoxCapture boxes;
  StdoutCapture out;
  EXPECT_EQ(ToAnsi(cjk.c_str()), nullptr);
  std::string printed = out.Take();
  // rfind with position 0 can match only at the start, so this is a prefix test. The wc= wording,
  // not unicodeLen s=, shows that the first stage passed and the second one refused.
  EXPECT_EQ(printed.rfind("★★ 511 ＜ len wc= ", 0), 0u) << printed;
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "!!!★ s巜wcU 511 ＜ len");
}

// The same refusal reached through ToAnsi has a caption starting with !!!★, here it starts with
// ★★, so the caption tells which way the text came. An empty text gives null too, so null alone
// doesn't mean too long.
TEST(WideToAnsi, StaticBufferMessageDiffersFromCallerBuffer) {
  std::u16string w(600, u'b');
  BoxCapture boxes;
  StdoutCapture out;
  EXPECT_EQ(WideToAnsi(w.c_str()), nullptr);
  EXPECT_EQ(out.Take().rfind("★511 ＜ len wc= ", 0), 0u);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "★★ s巜wcU 511 ＜ len");
  EXPECT_EQ(WideToAnsi(u""), nullptr);
  EXPECT_STREQ(WideToAnsi(u"名字"), "名字");
}

// The limit follows the size passed in: 130 one-byte characters don't fit in 128. With no buffer
// given, 511 bytes pass and 512 fail.
TEST(WideToUtf8, RespectsTheCallerBufferSize) {
  char small[128];
  EXPECT_STREQ(WideToUtf8(u"ip毛发数", small, sizeof small), "ip毛发数");
  std::u16string w(130, u'c');
  EXPECT_EQ(WideToUtf8(w.c_str(), small, sizeof small), nullptr);
  std::u16string fits(511, u'c');
  EXPECT_NE(WideToUtf8(fits.c_str()), nullptr);
  std::u16string tooLong(512, u'c');
  EXPECT_EQ(WideToUtf8(tooLong.c_str()), nullptr);
}

TEST(Utf8ToUtf16, MalformedSequencesBecomeReplacementCharacters) {
  struct Case {
    const char* utf8;
    std::u16string wide;
  };
  // A bad sequence gives one U+FFFD as a whole, not one per byte: the four bytes F4 90 80 80
  // become a single character. The literal with C0 80 is split because a following b would be read
  // as part of the hex escape.
  const Case cases[] = {
      {"毛a", u"毛a"},
      {"\xF0\x9F\x92\x87", u"\U0001F487"},  // four bytes: a surrogate pair
      {"a\xC0\x80"
       "b",
       u"a\uFFFDb"},                    // overlong U+0000 is no terminator
      {"\xE0\x80\xAF", u"\uFFFD"},      // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD"},      // a surrogate half
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // past U+10FFFF
      {"\x80x", u"\uFFFDx"},            // a lone continuation byte
      {"x\xE6\xAF", u"x\uFFFD"},        // cut at the end of the text
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.wide) << c.utf8;
  EXPECT_EQ(Utf16ToUtf8(u"毛\U0001F487"), "毛\xF0\x9F\x92\x87");
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");  // a lone surrogate
}

TEST(PrintLabelled, FormatsTitleLabelsValuesLineAndFileName) {
  StdoutCapture out;
  // An int32_t is held to 1000000 on output, so 5000000 prints as that. An int16_t gets the prefix
  // short:, and a null text prints a notice that ends in a line break, which is why 〕 starts a new
  // line.
  PrintLabelled("标题",
                {{"a", int32_t{5000000}},
                 {"f", 1.5f},
                 {"s", int16_t{7}},
                 {"c", 'x'},
                 {"t", static_cast<const char*>(nullptr)}},
                12, "C:\\dir\\file.cpp");
  EXPECT_EQ(out.Take(),
            "标题 〔 a =1000000〕 〔 f =1.500000〕 〔 s =short:7〕 〔 c =x〕 〔 t =★★ s二二 "
            "NULL\n〕 ----------------行:12,文件:file.cpp\n");
}

TEST(PrintLabelled, OmitsLineAndFileWhenAbsent) {
  StdoutCapture out;
  // The limit works on the negative side and for floats too: -2000000 prints as -1000000, while -3
  // is inside the range and stays.
  PrintLabelled("t", {{"v", int32_t{-3}}, {"w", -2000000.0f}});
  EXPECT_EQ(out.Take(), "t 〔 v =-3〕 〔 w =-1000000.000000〕\n");
}

TEST(DiagnosticsExports, CountdownStaysOnAndSwitchesHaveNoEffect) {
  EXPECT_EQ(iΔ打印次数(), 1);
  丌仌(1);
  丌仌(1);
  丌仌(0);
  卩泄漏();
  // Repeated reads show that reading doesn't use the count up.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(iΔ打印次数(), 1);
}
