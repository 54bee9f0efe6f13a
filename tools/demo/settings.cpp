/*
 * Fills the hair object's settings group from typed tables, mixing the caller's HairSettings with
 * fixed values, and later switches a set of int flags in that group. AddHairSettings has to run
 * first, because SetRebuildFlags changes only the members it finds and creates none.
 */
#include "tools/demo/settings.h"

namespace {
// AddHairSettings creates these and SetRebuildFlags switches them, so a name added here is covered
// by both.
const char* const kRebuildFlags[] = {"bp毛数变了", "bp面点数变了", "bp毛seg数变了",
                                     "bp更新权",   "bpUV变了",     "bp不同激活毛发"};
// Created as 0 but not touched by SetRebuildFlags.
const char* const kQuietFlags[] = {"bptwisted", "bp更新mat", "bp换了头皮", "bp切换子级"};
}  // namespace

PropGroup& AddHairSettings(PropBuilder& props, Object* hair, const HairSettings& s) {
  PropGroup& g = props.Group(hair->id, "pp毛发o");

  // Bools are stored as ints: with the default settings tube gives 0 and thinning gives 1.
  const struct {
    const char* name;
    int value;
  } ints[] = {
      {"ip毛发数", s.strands},
      {"ip毛点数Max", 0},
      {"ip面毛段fac", s.segments},
      {"ip曲点分段数", 4},
      {"ip栋数", s.columns},
      {"ip减栋数", 0},
      {"ip分段增加", 0},
      {"ip夹角精减fac", 0},
      {"bp子级", 0},
      {"bp三角形", s.tube},
      {"bp夹角精减", 0},
      {"bp毛段小于分段", 0},
      {"bp删除相近毛", s.thinning},
      {"bp随机方向", 0},
      {"bp修正与隔点线Λ", 0},
      {"bp平滑Λ", 0},
      {"bp自动弓方向", 1},
  };
  for (const auto& p : ints) g.Int(p.name, p.value);
  for (const char* name : kRebuildFlags) g.Int(name, 0);
  for (const char* name : kQuietFlags) g.Int(name, 0);

  // Lengths in the scalp's units (the sample head is about 1.6 wide).
  const struct {
    const char* name;
    float value;
  } floats[] = {
      {"fp最长毛", 0.0f},     {"fp节偏移", 0.0f},  {"fp删除距离fac", s.thinDistance},
      {"fp根宽", 0.03f},      {"fp中宽", 0.045f},  {"fp尾宽", 0.008f},
      {"fp宽因子", 1.0f},     {"fp宽指数", 1.5f},  {"fp自动宽因子", 0.0f},
      {"fp根延长", 0.02f},    {"fp弓因子", 0.35f}, {"fp扭曲距离阈值", 0.0f},
      {"fpUV缩放因子", 1.0f},
  };
  for (const auto& p : floats) g.Float(p.name, p.value);

  const struct {
    const char* name;
    const char* text;
  } texts[] = {{"sp权seg", ""},
               {"sp权栋", ""},
               {"sp权三角形", s.protectGroup},
               {"sp权remove", s.protectGroup},
               {"sp权mat", ""}};
  for (const auto& p : texts) g.String(p.name, p.text);
  return g;
}

void SetRebuildFlags(const PropGroup& settings, bool on) {
  // A name missing from the group is skipped silently.
  for (const char* name : kRebuildFlags)
    if (IDProperty* p = settings.Find(name)) p->data.val = on ? 1 : 0;
}
