// Custom property lookup, typed accessors with their fallbacks and miss lines, the weight-table
// writer and the scene flag exports, on property groups built as the host lays them out.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "builders/capture.h"
#include "builders/context_builders.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "foundation/KTR_define.h"
#include "host/global/BL_global.h"
#include "host/属性/BL_属性.h"

namespace {
// A pointer that faults when followed: the data of a member whose kind was changed in the host.
void* const kGarbage = reinterpret_cast<void*>(0x10);

// Fixed head of the line the lookup prints for a name it cannot find. The cases compare captured
// output exactly, so its leading spaces, tab and trailing space all count. It holds no character
// that is special in a regular expression, so it can also stand unescaped in a pattern.
const char kMiss[] = "  》》idp巜s_1 ·★★★return ψ0\t要找的字= ";

// regex_match has to consume the whole text, so stray output before or after the expected lines
// fails the case. Dots and the like in the pattern must be escaped by the caller.
bool Matches(const std::string& text, const std::string& pattern) {
  return std::regex_match(text, std::regex(pattern));
}

// Builds the complete output of one miss: the name with two spaces and a line break, then the
// trace and another line break. Without a trace an empty line remains, so "ab" gives the head, "ab
// \n" and "\n".
std::string MissLines(const std::string& name, const std::string& trace = "") {
  return kMiss + name + "  \n" + trace + "\n";
}

// An object whose property root holds the group "pp毛发o", ready to be filled by each case. The
// order of the members matters: each initializer uses the ones above it, and the arena, declared
// first, is destroyed last.
class Props : public ::testing::Test {
 protected:
  HostArena arena;
  PropBuilder props{arena};
  Object* ob = arena.New<Object>(kObjectAllocSize);
  PropGroup& hair = props.Group(ob->id, 属性名::pp毛发o);
};
}  // namespace

// "ab" is a prefix of "abc", and both orders of the pair are built. A comparison that stopped at
// the end of the shorter name would return the wrong member in one of the two groups.
TEST_F(Props, LookupMatchesWholeNamesWhicheverComesFirst) {
  PropGroup& shortFirst = hair.Group("pp短先");
  IDProperty* ab1 = shortFirst.Int("ab", 1);
  IDProperty* abc1 = shortFirst.Int("abc", 2);
  PropGroup& longFirst = hair.Group("pp长先");
  IDProperty* abc2 = longFirst.Int("abc", 3);
  IDProperty* ab2 = longFirst.Int("ab", 4);
  EXPECT_EQ(idp巜s_(u"abc", shortFirst.Address()), abc1);
  EXPECT_EQ(idp巜s_(u"ab", shortFirst.Address()), ab1);
  EXPECT_EQ(idp巜s_(u"abc", longFirst.Address()), abc2);
  EXPECT_EQ(idp巜s_(u"ab", longFirst.Address()), ab2);
  // The ID's own group reaches "pp毛发o"; the first of two equal names wins.
  EXPECT_EQ(GroupProp(属性名::pp毛发o, &ob->id.properties, ΔTAG), hair.prop);
  IDProperty* first = hair.Int("ip同名", 1);
  hair.Int("ip同名", 2);
  EXPECT_EQ(idp巜s_(u"ip同名", hair.Address()), first);
}

TEST_F(Props, LookupMissLinesFollowTheTraceTag) {
  struct Case {
    const char* function;
    int line;
    const char* file;
    std::string printed;
  } cases[] = {
      {"凸凷L发0", 846, "C:\\src\\hair\\凷.cpp",
       MissLines("ip无", "------------函数:凸凷L发0 ----行:846----文件:凷.cpp")},
      {"f", 0, "plain.cpp", MissLines("ip无", "------------函数:f ----行:0----文件:plain.cpp")},
      {"g", 7, "/home/u/src/host/属性/BL_属性.cpp",
       MissLines("ip无", "------------函数:g ----行:7----文件:BL_属性.cpp")},
      {"g", 8, "C:\\src/mixed\\dir/凷.cpp",
       MissLines("ip无", "------------函数:g ----行:8----文件:凷.cpp")},
      {"f", -1, "plain.cpp", MissLines("ip无")},
      {"f", 12, nullptr, MissLines("ip无")},
  };
  for (const Case& c : cases) {
    StdoutCapture out;
    char buffer[128];
    EXPECT_EQ(idp巜s_(u"ip无", hair.Address(), buffer, c.function, c.line, c.file), nullptr);
    EXPECT_EQ(out.Take(), c.printed) << c.line;
    // The converted UTF-8 name is left in the caller's buffer even when the lookup fails.
    EXPECT_STREQ(buffer, "ip无");
  }
}

TEST_F(Props, TraceTagOfARealCallSiteShowsTheBareFileName) {
  // __FILE__ is a '/' path in both builds; the trace shows only the file's own name.
  StdoutCapture out;
  IDProperty** group = hair.Address();
  // ΔTAG records the line on which it is expanded, so this statement must stay directly above the
  // IntProp call. Anything inserted between the two, even a comment, makes the expected number
  // wrong.
  const int line = __LINE__ + 1;
  EXPECT_EQ(IntProp(u"ip无", group, ΔTAG), -999);
  const std::string text = out.Take();
  EXPECT_NE(text.find("〔 行 =" + std::to_string(line) +
                      "〕 〔 s卝('\\',件,true,false,sPRINT) =property_test.cpp〕"),
            std::string::npos)
      << text;
  // The directory must not leak into any part of the output, not just the labelled file field.
  EXPECT_EQ(text.find('/'), std::string::npos) << text;
}

TEST_F(Props, NullGroupsAndHoldersOfAnotherKind) {
  StdoutCapture out;
  IDProperty* none = nullptr;
  // Both forms of a null group are tried: a holder that contains null, and no holder at all. The
  // typed readers then give their own fallbacks, -999 for numbers and null for texts.
  EXPECT_EQ(idp巜s_(u"ip毛发数", &none, nullptr, ΔTAG), nullptr);
  EXPECT_EQ(idp巜s_(u"ip毛发数", nullptr, nullptr, ΔTAG), nullptr);
  EXPECT_EQ(GroupProp(u"ip毛发数", &none, ΔTAG), nullptr);
  EXPECT_EQ(FloatProp(u"fp根宽", &none, ΔTAG), -999.0f);
  EXPECT_EQ(StringProp(u"sp权seg", &none, ΔTAG), nullptr);
  EXPECT_EQ(out.Take(), "");  // a null group is silent

  // "pp毛发o" retyped to an integer in the host: its data.group means nothing and is not
  // followed; the lookup reports a miss.
  Object* other = arena.New<Object>(kObjectAllocSize);
  IDProperty* retyped = props.Root(other->id).Raw("pp毛发o", IDP_INT);
  // The address is unusable on purpose: a lookup that walked the list before checking the kind
  // would crash here instead of returning null.
  retyped->data.group.first = kGarbage;
  StdoutCapture out2;
  EXPECT_EQ(idp巜s_(u"ip毛发数", &retyped), nullptr);
  // With line -1 and no file, IntProp leaves out its labelled line as well, which is why the
  // expected output is just two equal misses.
  EXPECT_EQ(IntProp(u"ip毛发数", &retyped, "f", -1, nullptr), -999);
  EXPECT_EQ(out2.Take(), MissLines("ip毛发数") + MissLines("ip毛发数"));
}

TEST_F(Props, NamesBeyondTheLimitsMissWithoutOverrun) {
  std::string longest(63, 'x');  // the longest name the host stores
  hair.Int(longest.c_str(), 7);
  std::u16string wide(longest.begin(), longest.end());
  // 63 characters and a terminator make 64 bytes, and the name is still found.
  EXPECT_EQ(IntProp(wide.c_str(), hair.Address(), ΔTAG), 7);

  // 128 bytes do not fit the 128-byte conversion buffer (terminator); 64 bytes fit it but no
  // host name is that long.
  for (int length : {64, 128, 600}) {
    std::u16string name(static_cast<size_t>(length), u'y');
    std::string utf8(static_cast<size_t>(length), 'y');
    StdoutCapture out;
    char buffer[128];
    EXPECT_EQ(idp巜s_(name.c_str(), hair.Address(), buffer), nullptr);
    // The miss line carries the full name even at 600 characters, so the message is not limited by
    // the 128-byte buffer passed in.
    EXPECT_EQ(out.Take(), MissLines(utf8)) << length;
    EXPECT_EQ(HasProp(name.c_str(), hair.Address()), 0);
  }
}

TEST_F(Props, IntPropReturnsTheHostValueOrTheFallback) {
  IDProperty* count = hair.Int(属性名::ip毛发数, 100);
  EXPECT_EQ(IntProp(属性名::ip毛发数, hair.Address(), ΔTAG), 100);
  int32_t* cell = IntPropCell(属性名::ip毛发数, hair.Address(), ΔTAG);
  // The cell is the address of the host's own value, not of a copy. Writing 250 through it is
  // therefore seen by the next IntProp.
  ASSERT_EQ(cell, &count->data.val);
  *cell = 250;
  EXPECT_EQ(IntProp(属性名::ip毛发数, hair.Address(), ΔTAG), 250);

  // A miss gives −999 to read and no cell to write, with the same lines either way.
  const std::string missLines = MissLines("ip缺") +
                                "\"!!!idp～ 二二 ψ0\"◆ 〔 s巜wcU(s) =ip缺〕 〔 s巜sU1(函) "
                                "=凸毛发点数面数2〕 〔 行 =42〕 〔 s卝('\\',件,true,false,sPRINT) "
                                "=数量.cpp〕\n";
  {
    StdoutCapture out;
    // The lookup's miss line comes first and has no trace, although a line and a file are given;
    // the labelled line that follows carries the function, line and bare file name instead.
    EXPECT_EQ(IntProp(u"ip缺", hair.Address(), "凸毛发点数面数2", 42, "C:\\src\\hair\\数量.cpp"),
              -999);
    EXPECT_EQ(out.Take(), missLines);
  }
  StdoutCapture out;
  EXPECT_EQ(IntPropCell(u"ip缺", hair.Address(), "凸毛发点数面数2", 42, "C:\\src\\hair\\数量.cpp"),
            nullptr);
  EXPECT_EQ(out.Take(), missLines);

  // A null group prints only the labelled line; the line number is clamped when printed.
  IDProperty* none = nullptr;
  StdoutCapture out2;
  EXPECT_EQ(IntProp(u"ip缺", &none, "f", 2000000, "a.cpp"), -999);
  EXPECT_EQ(out2.Take(),
            "\"!!!idp～ 二二 ψ0\"◆ 〔 s巜wcU(s) =ip缺〕 〔 s巜sU1(函) =f〕 〔 行 =1000000〕 〔 "
            "s卝('\\',件,true,false,sPRINT) =a.cpp〕\n");
}

TEST_F(Props, FloatPropReadsAndWritesTheHostFloat) {
  IDProperty* width = hair.Float(属性名::fp根宽, 0.25f);
  EXPECT_EQ(FloatProp(属性名::fp根宽, hair.Address(), ΔTAG), 0.25f);
  const FloatCell cell = FloatPropCell(属性名::fp根宽, hair.Address(), ΔTAG);
  ASSERT_TRUE(cell);
  cell.Set(1.5f);
  EXPECT_EQ(PropFloat(width), 1.5f);

  // A plain Python float property is a double in the host: read as its value, written whole.
  IDProperty* bow = hair.Double("fp弓因子", 0.3);
  EXPECT_EQ(FloatProp(属性名::fp弓因子, hair.Address(), ΔTAG), 0.3f);
  FloatPropCell(属性名::fp弓因子, hair.Address(), ΔTAG).Set(0.75f);
  double stored;
  // A double takes eight bytes, starting at data.val and running past that 32-bit field. Copying
  // all eight shows whether the write replaced both halves of the old 0.3. The new 0.75 is exact
  // in float and double, so plain equality works.
  std::memcpy(&stored, reinterpret_cast<char*>(bow) + offsetof(IDProperty, data.val),
              sizeof stored);
  EXPECT_EQ(stored, 0.75);

  StdoutCapture out;
  // A cell from a miss converts to false, so callers can test it before calling Set.
  EXPECT_FALSE(FloatPropCell(u"fp缺", hair.Address(), ΔTAG));
  EXPECT_EQ(FloatProp(u"fp缺", hair.Address(), ΔTAG), -999.0f);
  EXPECT_EQ(out.Take(), MissLines("fp缺") + MissLines("fp缺"));  // no trace part
}

TEST_F(Props, StringPropGivesOnlyNonEmptyTexts) {
  hair.String(属性名::sp权seg, "Weights");
  hair.String(属性名::sp权栋, "");
  hair.Raw("sp无值", IDP_STRING);
  IDProperty* retyped = hair.Raw("sp改成数", IDP_INT);
  retyped->data.pointer = kGarbage;

  EXPECT_STREQ(StringProp(属性名::sp权seg, hair.Address(), ΔTAG), "Weights");
  struct Case {
    const char16_t* name;
    std::string printed;
  } cases[] = {
      {u"sp权栋", "------------函数:凸权 ----行:7----文件:权重.cpp\n"},
      {u"sp无值", ""},
      {u"sp改成数", MissLines("sp改成数")},  // not a text: counts as missing
      {u"sp缺", MissLines("sp缺")},
  };
  // Four ways to have no text, told apart by the output: an empty text prints just the trace, a
  // null value prints nothing, and a wrong kind or an absent name prints a miss.
  for (const Case& c : cases) {
    StdoutCapture out;
    EXPECT_EQ(StringProp(c.name, hair.Address(), "凸权", 7, "x\\权重.cpp"), nullptr);
    EXPECT_EQ(out.Take(), c.printed);
  }
}

TEST_F(Props, HasPropAndTheExportedCheck) {
  hair.Flag(属性名::bp子级, 1);
  const char* present = "bp子级";
  // A proper prefix of the stored name, so a match on the leading part alone would wrongly give 1.
  const char* absent = "bp子";
  EXPECT_EQ(HasProp(属性名::bp子级, hair.Address()), 1);
  EXPECT_EQ(HasProp(u"bp子", hair.Address()), 0);
  // The export takes the address of a UTF-8 name pointer, while HasProp takes the UTF-16 name
  // itself. A null address gives 0.
  EXPECT_EQ(卩属性(&present, hair.Address()), 1);
  EXPECT_EQ(卩属性(&absent, hair.Address()), 0);
  EXPECT_EQ(卩属性(nullptr, hair.Address()), 0);

  IDProperty* none = nullptr;
  StdoutCapture out;
  EXPECT_EQ(卩属性(&present, &none), 0);
  EXPECT_EQ(HasProp(u"bp子级", &none), 0);
  EXPECT_EQ(HasProp(u"bp子级", nullptr), 0);
  // Unlike the lookup, these checks do report a null group: one line for each of the three calls,
  // and the "wc" marks those from HasProp.
  EXPECT_EQ(out.Take(),
            "★★★ 卩属性  idp 二二 ψ0 0\t 要找的字= bp子级\n"
            "★★★ wc 卩属性  idp 二二 ψ0 0\t要找的字= bp子级\n"
            "★★★ wc 卩属性  idp 二二 ψ0 0\t要找的字= bp子级\n");
}

// --- the weight-table writer ------------------------------------------------------------------

namespace {
// Adds a window manager whose properties hold the weight table. It must be declared before the
// table, whose initializer reads its id.
class Writer : public Props {
 protected:
  wmWindowManager* wm = arena.New<wmWindowManager>();
  PropGroup& table = props.Group(wm->id, 属性名::CMs组名ωL序ωL2ξf权);
};
}  // namespace

TEST_F(Writer, WritesEveryListIntoItsRecord) {
  // The record lengths match the lists below: 2 and 3 floats for "a", 1 for "c". "b" gets no
  // member, yet the write still returns 1 and goes on to "c".
  IDProperty* a = table.RecordArray("a", {2, 3});
  IDProperty* c = table.RecordArray("c", {1});
  MLL weights = {{"a", {{1, 2}, {3, 4, 5}}}, {"b", {{9}}}, {"c", {{6}}}};
  StdoutCapture out;
  EXPECT_EQ(写MLLProp(属性名::CMs组名ωL序ωL2ξf权, weights, &wm->id.properties), 1);
  // The missing key is passed over after the lookup's traced miss line.
  std::string printed = out.Take();
  // A pattern is used because the directory in the trace depends on the build. The line number 856
  // is literal and has to match what the writer prints.
  EXPECT_TRUE(Matches(printed, std::string(kMiss) +
                                   "b  \n------------函数:写MLLProp ----行:856----文件:.*BL_属性"
                                   "\\.cpp\n★ idp键1 二二 ψ0  s点键_=b,idp键1=0\n"))
      << printed;
  EXPECT_EQ(RecordFloats(a, 0), (std::vector<float>{1, 2}));
  EXPECT_EQ(RecordFloats(a, 1), (std::vector<float>{3, 4, 5}));
  EXPECT_EQ(RecordFloats(c, 0), (std::vector<float>{6}));
}

TEST_F(Writer, AKeyWithMoreListsThanRecordsStopsTheWrite) {
  IDProperty* a = table.RecordArray("a", {1});
  IDProperty* b = table.RecordArray("b", {1, 1});
  IDProperty* c = table.RecordArray("c", {1});
  MLL weights = {{"a", {{1}}}, {"b", {{2}, {3}, {4}}}, {"c", {{5}}}};
  BoxCapture boxes;
  EXPECT_EQ(写MLLProp(属性名::CMs组名ωL序ωL2ξf权, weights, &wm->id.properties), 0);
  // "a" was finished before the stop and keeps its value; nothing is rolled back. "b" has 2
  // records for 3 lists, and the count is checked before its first list is written, so it stays at
  // zero. "c" is never reached.
  EXPECT_EQ(RecordFloats(a, 0), (std::vector<float>{1}));
  EXPECT_EQ(RecordFloats(b, 0), (std::vector<float>{0}));
  EXPECT_EQ(RecordFloats(c, 0), (std::vector<float>{0}));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("条件 : idp键1->len ＜ iSize \n  在第: 861  行"),
            std::string::npos);
  EXPECT_NE(boxes.boxes()[0].text.find("函数 : 写MLLProp"), std::string::npos);
}

TEST_F(Writer, RecordsThatCannotHoldTheirListAreNeverWrittenPast) {
  // A record smaller than its list stops the write before anything of that key is written.
  IDProperty* a = table.RecordArray("a", {2, 1});
  IDProperty* b = table.RecordArray("b", {1});
  // A key member or a record of another kind is passed over like a missing key.
  table.Raw("k", IDP_INT)->data.pointer = kGarbage;
  IDProperty* m = table.RecordArray("m", {1, 1});
  // One record of the wrong kind rules out the whole key: the first record of "m" is still a float
  // array, yet it stays at zero too.
  static_cast<IDProperty*>(m->data.pointer)[1].subtype = IDP_DOUBLE;
  IDProperty* n = table.RecordArray("n", {1});

  BoxCapture boxes;
  StdoutCapture out;
  MLL kinds = {{"k", {{1}}}, {"m", {{2}, {3}}}, {"n", {{4}}}};
  // With a null target name the group passed in is itself the table, so no lookup by name comes
  // first.
  EXPECT_EQ(写MLLProp(nullptr, kinds, table.Address()), 1);
  // "k" and "m" exist, so there is no miss line as there is for an absent key, just the line
  // saying they were passed over.
  EXPECT_EQ(out.Take(),
            "★ idp键1 二二 ψ0  s点键_=k,idp键1=0\n"
            "★ idp键1 二二 ψ0  s点键_=m,idp键1=0\n");
  EXPECT_EQ(RecordFloats(m, 0), (std::vector<float>{0}));
  EXPECT_EQ(RecordFloats(n, 0), (std::vector<float>{4}));

  MLL tooLong = {{"a", {{1, 2}, {3, 4}}}, {"b", {{5}}}};
  // The first list of "a" would fit its record of 2, but the second needs 2 floats where there is
  // room for 1. All lengths of a key are compared before writing, so both records stay at zero,
  // and "b" is not attempted although it fits.
  EXPECT_EQ(写MLLProp(nullptr, tooLong, table.Address()), 0);
  EXPECT_EQ(RecordFloats(a, 0), (std::vector<float>{0, 0}));
  EXPECT_EQ(RecordFloats(a, 1), (std::vector<float>{0}));
  EXPECT_EQ(RecordFloats(b, 0), (std::vector<float>{0}));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("函数 : 写MLLProp"), std::string::npos);
}

TEST_F(Writer, MissingHolderOrTarget) {
  IDProperty* none = nullptr;
  MLL weights = {{"a", {{1}}}};
  BoxCapture boxes;
  {
    StdoutCapture out;
    // A null holder gives 0 with a printed line and no message box, whereas a missing target
    // raises a box.
    EXPECT_EQ(写MLLProp(属性名::CMs组名ωL序ωL2ξf权, weights, &none), 0);
    EXPECT_EQ(out.Take(), "★!!!! idp__ 二二 ψ0  0\n");
  }
  EXPECT_TRUE(boxes.boxes().empty());

  // The target missing, or retyped so that it is no group, is reported under its name.
  Object* other = arena.New<Object>(kObjectAllocSize);
  props.Root(other->id).Raw("CMs组名ωL序ωL2ξf权", IDP_INT)->data.group.first = kGarbage;
  StdoutCapture out;
  EXPECT_EQ(写MLLProp(u"pp没有", weights, &wm->id.properties), 0);
  EXPECT_EQ(写MLLProp(属性名::CMs组名ωL序ωL2ξf权, weights, &other->id.properties), 0);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_NE(boxes.boxes()[0].text.find("名 : pp没有 · 条件 : idp键 二二 ψ0 \n  在第: 870  行"),
            std::string::npos);
  EXPECT_NE(boxes.boxes()[1].text.find("名 : CMs组名ωL序ωL2ξf权 · 条件 : idp键 二二 ψ0"),
            std::string::npos);
}

// --- scene flag exports -------------------------------------------------------------------------

namespace {
// The exports store the scene in the global context cache, which outlives a case. Resetting it
// before and after keeps pointers into one builder's data from reaching the next case. The builder
// is declared before props, which allocates from its arena.
class SceneFlag : public ::testing::Test {
 protected:
  void SetUp() override { ResetContextCache(); }
  void TearDown() override { ResetContextCache(); }
  ContextBuilder b;
  PropBuilder props{b.arena};
};
}  // namespace

TEST_F(SceneFlag, ReadsAndWritesTheFlagOfTheContextsScene) {
  IDProperty* flag = props.Root(b.scene->id).Int(属性名::ip属性检测s, 0);
  EXPECT_EQ(i属性检测(b.C), 0);
  EXPECT_EQ(ContextCacheG().scene, b.scene);
  EXPECT_EQ(i1属性(b.C), 1);
  EXPECT_EQ(flag->data.val, 1);
  EXPECT_EQ(i属性检测(b.C), 1);
  // Both writers return 1 here although one stores 1 and the other 0, so the result is not the
  // value just written.
  EXPECT_EQ(i〇属性(b.C), 1);
  EXPECT_EQ(flag->data.val, 0);

  // Another scene in the context replaces the cached one.
  Scene* second = b.AddScene("Second");
  props.Root(second->id).Int(属性名::ip属性检测s, 7);
  b.SwitchScene(second);
  // The stored number is returned as it is, not reduced to 0 or 1.
  EXPECT_EQ(i属性检测(b.C), 7);
  EXPECT_EQ(ContextCacheG().scene, second);
}

TEST_F(SceneFlag, MissingOrNegativeFlagGivesMinusOneAndIsLeftAlone) {
  props.Root(b.scene->id).Int("ip其他", 3);
  {
    StdoutCapture out;
    EXPECT_EQ(i1属性(b.C), -1);
    std::string printed = out.Take();
    // rfind with start position 0 tests for a prefix: the miss line must open the output, with the
    // labelled line somewhere after it.
    EXPECT_EQ(printed.rfind(MissLines("ip属性检测s"), 0), 0u) << printed;
    EXPECT_NE(printed.find("〔 s巜sU1(函) =i1属性〕 〔 行 =343〕"), std::string::npos) << printed;
  }
  EXPECT_EQ(i属性检测(b.C), -1);
  EXPECT_EQ(b.scene->id.properties->len, 1);  // nothing was added

  // A negative value counts as no flag: the writers refuse to replace it, and reading it gives -1
  // rather than -3.
  IDProperty* flag = props.Root(b.scene->id).Int(属性名::ip属性检测s, -3);
  EXPECT_EQ(i1属性(b.C), -1);
  EXPECT_EQ(i〇属性(b.C), -1);
  EXPECT_EQ(i属性检测(b.C), -1);
  EXPECT_EQ(flag->data.val, -3);
}

TEST_F(SceneFlag, NullContextAndSceneless) {
  // A null context gives -2, which keeps it apart from the -1 for a context without a scene or
  // flag.
  EXPECT_EQ(i属性检测(nullptr), -2);
  EXPECT_EQ(i1属性(nullptr), -2);
  EXPECT_EQ(i〇属性(nullptr), -2);
  b.C->data.scene = nullptr;
  // Keeps whatever these calls print out of the test log; the text itself is not checked.
  StdoutCapture out;
  EXPECT_EQ(i1属性(b.C), -1);
  EXPECT_EQ(i属性检测(b.C), -1);
  EXPECT_EQ(ContextCacheG().scene, nullptr);
}
