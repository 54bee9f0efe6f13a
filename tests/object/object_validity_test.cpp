// The plausibility test applied to objects kept between calls.
#include <gtest/gtest.h>

#include <string>

#include "builders/capture.h"
#include "builders/host_arena.h"
#include "host/object/BL_object.h"

namespace {
struct Fields {
  int us;
  short type;
  int mode;
  unsigned char restrictflag;
};

Object* MakeObject(HostArena& arena, Fields f) {
  auto* ob = arena.New<Object>(kObjectAllocSize);
  ob->id.us = f.us;
  ob->type = f.type;
  ob->mode = f.mode;
  // A row can write 0x80 or 0xFF because Fields holds the byte unsigned; as a signed char they
  // become -128 and -1.
  ob->restrictflag = static_cast<char>(f.restrictflag);
  return ob;
}

// Both arguments are cut out of the middle of a line: they start right after the first "=" and
// leave off the last "〕", which the template adds.
std::string Lines(const char* values, const char* results) {
  const std::string tail = ",文件:BL_属性.cpp\n";
  return std::string("\"★★无效物\"◆ 〔 o->id.us =") + values + "〕 ----------------行:600" + tail +
         "\"★★无效物\"◆ 〔 o->id.us ＜ 1 =" + results + "〕 ----------------行:601" + tail;
}
}  // namespace

TEST(IsValidObject, InRangeFieldsPassSilently) {
  HostArena arena;
  // The limits themselves pass, since the tests are strict: type 30, mode 100 and flag 20 are the
  // largest valid values. Type and mode have no lower limit, so -3 and -1 pass too.
  const Fields cases[] = {
      {1, OB_MESH, 0, 0},
      {1, 30, 100, 20},
      {5, -3, -1, 0x80},  // a restrict byte of 0x80 or more reads as negative
      {1, 0, 0, 0xFF},
  };
  for (const Fields& f : cases) {
    StdoutCapture out;
    EXPECT_EQ(IsValidObject(MakeObject(arena, f)), 1) << f.type << " " << int(f.restrictflag);
    EXPECT_EQ(out.Take(), "");
  }
}

TEST(IsValidObject, DeletedObjectPrintsFieldsThenResults) {
#if defined(STRANDLOOM_HOST_BLENDER_34)
  GTEST_SKIP() << "restrictflag as 2.93's char; 3.4's visibility_flag is a bit set "
                  "(ObjectUtilities.VisibilityBitsOfBlender34StayAndKeepTheObjectValid)";
#endif
  HostArena arena;
  StdoutCapture out;
  EXPECT_EQ(IsValidObject(MakeObject(arena, {0, OB_MESH, 2, 20})), 0);
  // \x14 is the character with value 20, printed raw. Only the id.us test gives 1, because 20 < 20
  // is false.
  EXPECT_EQ(out.Take(),
            Lines("0〕 〔 o->type =short:1〕 〔 o->mode =2〕 〔 o->restrictflag =\x14",
                  "1〕 〔 30 ＜ o->type =0〕 〔 100 ＜ o->mode =0〕 〔 20 ＜ o->restrictflag =0"));
}

TEST(IsValidObject, EachOutOfRangeFieldFailsWithItsOwnResult) {
#if defined(STRANDLOOM_HOST_BLENDER_34)
  GTEST_SKIP() << "restrictflag as 2.93's char; 3.4's visibility_flag is a bit set "
                  "(ObjectUtilities.VisibilityBitsOfBlender34StayAndKeepTheObjectValid)";
#endif
  HostArena arena;
  struct Case {
    Fields f;
    const char* results;
  } cases[] = {
      {{1, 31, 0, '\x14'},
       "0〕 〔 30 ＜ o->type =1〕 〔 100 ＜ o->mode =0〕 〔 20 ＜ o->restrictflag =0〕"},
      {{1, 1, 101, '\x14'},
       "0〕 〔 30 ＜ o->type =0〕 〔 100 ＜ o->mode =1〕 〔 20 ＜ o->restrictflag =0〕"},
      {{1, 1, 0, 21},
       "0〕 〔 30 ＜ o->type =0〕 〔 100 ＜ o->mode =0〕 〔 20 ＜ o->restrictflag =1〕"},
      {{-4, 300, 1000, 'z'},
       "1〕 〔 30 ＜ o->type =1〕 〔 100 ＜ o->mode =1〕 〔 20 ＜ o->restrictflag =1〕"},
  };
  for (const Case& c : cases) {
    StdoutCapture out;
    EXPECT_EQ(IsValidObject(MakeObject(arena, c.f)), 0);
    const std::string text = out.Take();
    const std::string results = std::string("\"★★无效物\"◆ 〔 o->id.us ＜ 1 =") + c.results;
    EXPECT_NE(text.find(results), std::string::npos) << text;
  }
}

TEST(IsValidObject, TypePrintsAsShortAndRestrictFlagAsCharacter) {
#if defined(STRANDLOOM_HOST_BLENDER_34)
  GTEST_SKIP() << "restrictflag as 2.93's char; 3.4's visibility_flag is a bit set "
                  "(ObjectUtilities.VisibilityBitsOfBlender34StayAndKeepTheObjectValid)";
#endif
  HostArena arena;
  StdoutCapture out;
  // Type 31 makes the object invalid on purpose, as a valid one would print nothing to compare.
  IsValidObject(MakeObject(arena, {3, 31, 7, 'x'}));
  const std::string text = out.Take();
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            "\"★★无效物\"◆ 〔 o->id.us =3〕 〔 o->type =short:31〕 〔 o->mode =7〕 〔 "
            "o->restrictflag =x〕 ----------------行:600,文件:BL_属性.cpp\n");
}

TEST(IsValidObject, NullObjectPrintsOneLine) {
  StdoutCapture out;
  EXPECT_EQ(IsValidObject(nullptr), 0);
  EXPECT_EQ(out.Take(), "★★ o= 0\n");
}
