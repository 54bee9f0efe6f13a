// Typed property accessors, the weight-table writer and the scene flag exports.
#include "host/属性/BL_属性.h"

#include <cstring>
#include <string>

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "host/global/BL_global.h"

namespace {
// Returned for a missing member, so a stored −999 looks the same; IntPropCell tells the two apart
// by returning null.
constexpr int32_t kIntFallback = -999;
constexpr float kFloatFallback = -999.0f;

// A negative line or a null file silences the report of a miss.
bool Traced(int line, const char* file) { return line >= 0 && file; }

void PrintIntMiss(const char16_t* name, const char* function, int line, const char* file) {
  // Held in a named local so that the c_str() pointer stays valid during the print.
  std::string utf8 = Utf16ToUtf8(name);
  PrintLabelled("\"!!!idp～ 二二 ψ0\"◆", {{"s巜wcU(s)", name ? utf8.c_str() : nullptr},
                                          {"s巜sU1(函)", function},
                                          {"行", line},
                                          {"s卝('\\',件,true,false,sPRINT)", PropTraceFile(file)}});
}
}  // namespace

int32_t* IntPropCell(const char16_t* name, IDProperty** group, const char* function, int line,
                     const char* file) {
  // The address lies inside the property, so writing through it changes the host's value directly.
  if (IDProperty* p = idp巜s_(name, group)) return &p->data.val;
  if (Traced(line, file)) PrintIntMiss(name, function, line, file);
  return nullptr;
}

int32_t IntProp(const char16_t* name, IDProperty** group, const char* function, int line,
                const char* file) {
  const int32_t* cell = IntPropCell(name, group, function, line, file);
  return cell ? *cell : kIntFallback;
}

namespace {
// A double member keeps its value in data.val and data.val2 together.
void* DoubleSlot(IDProperty* p) {
  // Taken from the start of the property, not from the int member, because the eight bytes copied
  // run on into val2.
  return reinterpret_cast<char*>(p) + offsetof(IDProperty, data.val);
}
}  // namespace

float FloatCell::Get() const {
  if (!p_) return kFloatFallback;
  if (p_->type != IDP_DOUBLE) return IDP_FloatRef(p_);
  double value;
  // Copied bytewise because the two ints are not a double object and may not be aligned as one.
  std::memcpy(&value, DoubleSlot(p_), sizeof value);
  return static_cast<float>(value);
}

void FloatCell::Set(float value) const {
  if (!p_) return;
  if (p_->type != IDP_DOUBLE) {
    IDP_FloatRef(p_) = value;
    return;
  }
  // Widened first so that all eight bytes are written and the property keeps its type. Get narrows
  // it back to the same float.
  const double wide = value;
  std::memcpy(DoubleSlot(p_), &wide, sizeof wide);
}

// The trace arguments are ignored: a miss shows only as an empty cell, which Get turns into the
// fallback.
FloatCell FloatPropCell(const char16_t* name, IDProperty** group, const char*, int, const char*) {
  return FloatCell(idp巜s_(name, group));
}

float FloatProp(const char16_t* name, IDProperty** group, const char* function, int line,
                const char* file) {
  return FloatPropCell(name, group, function, line, file).Get();
}

const char* StringProp(const char16_t* name, IDProperty** group, const char* function, int line,
                       const char* file) {
  IDProperty* p = idp巜s_(name, group);
  if (!p) return nullptr;
  if (p->type != IDP_STRING) {
    // Retyped in the host: its data.pointer is no text.
    PrintPropMiss(Utf16ToUtf8(name).c_str(), nullptr, -1, nullptr);
    return nullptr;
  }
  const char* text = static_cast<const char*>(p->data.pointer);
  if (!text) return nullptr;
  // Empty text counts as missing, so a caller receives either null or at least one character. The
  // text returned is the property's own buffer, not a copy.
  if (p->len <= 0 || text[0] == '\0') {
    PrintPropTrace(function, line, file);
    return nullptr;
  }
  return text;
}

// --- the weight-table writer ------------------------------------------------------------------

namespace {
constexpr const char* kWriter = "写MLLProp";
constexpr std::size_t kKeyBytes = 255;

// The two failures differ in reach: kTooShort ends the whole write, while kOtherKind skips one
// key.
enum class Fit { kFits, kOtherKind, kTooShort };

// Whether record `r` is float storage that holds `count` values.
Fit RecordFit(const IDProperty& r, std::size_t count) {
  // An empty list fits any record, even one without storage, because WriteLists skips it too.
  if (count == 0) return Fit::kFits;
  if (r.type != IDP_ARRAY || r.subtype != IDP_FLOAT || !r.data.pointer) return Fit::kOtherKind;
  // A negative len is taken as 0 before the cast, which would otherwise make it huge and let any
  // list pass.
  return static_cast<std::size_t>(r.len < 0 ? 0 : r.len) < count ? Fit::kTooShort : Fit::kFits;
}

// Checks every record of an array member before any is written, so a key is written whole or
// not at all: kOtherKind when a record is no float storage, kTooShort when a record is too small
// for its list (reported).
Fit RecordsFit(const IDProperty& member, const std::vector<std::vector<float>>& lists) {
  if (!lists.empty() && !member.data.pointer) return Fit::kOtherKind;
  const auto* records = static_cast<const IDProperty*>(member.data.pointer);
  // Indexes records up to lists.size(), so the caller must first have checked the member's len
  // against it, as 写MLLProp does.
  for (std::size_t i = 0; i < lists.size(); ++i) {
    Fit fit = RecordFit(records[i], lists[i].size());
    if (fit == Fit::kTooShort)
      ReportAssertion("", "◆", "idp键1[i]->len ＜ L[i].size()", __LINE__, kWriter, __FILE__);
    if (fit != Fit::kFits) return fit;
  }
  return Fit::kFits;
}

// Relies on RecordsFit having passed. A record longer than its list keeps its tail: with len 5 and
// 3 values, 12 bytes are written and the last two floats stay.
void WriteLists(IDProperty& member, const std::vector<std::vector<float>>& lists) {
  auto* records = static_cast<IDProperty*>(member.data.pointer);
  for (std::size_t i = 0; i < lists.size(); ++i)
    if (!lists[i].empty())
      std::memcpy(records[i].data.pointer, lists[i].data(), lists[i].size() * sizeof(float));
}

IDProperty* WriterTarget(const char16_t* target, IDProperty** holder) {
  // A null target means that the holder's own group is written.
  IDProperty* t = target ? idp巜s_(target, holder, nullptr, kWriter, 846, __FILE__) : *holder;
  return t && t->type == IDP_GROUP ? t : nullptr;
}
}  // namespace

// Returns 1 once the table has been walked, even if keys were skipped, and 0 when it stops early.
// Keys written before such a stop stay written.
int32_t 写MLLProp(const char16_t* target, const MLL& table, IDProperty** holder) {
  if (!holder || !*holder) {
    print("★!!!! idp__ 二二 ψ0  %d\n", 0);
    return 0;
  }
  IDProperty* group = WriterTarget(target, holder);
  if (!group) {
    ReportAssertionW("", target, "idp键 二二 ψ0", 870, kWriter, __FILE__);
    return 0;
  }
  for (const auto& [key, lists] : table) {
    // The limit counts bytes, so a key of 300 bytes is looked up by its first 255.
    std::string 点键 = key.substr(0, kKeyBytes);
    IDProperty* member = idp巜sU8(点键.c_str(), &group, kWriter, 856, __FILE__);
    // The order of the checks matters: type, then len, then records, since each one makes the next
    // read valid. A member with len 2 and three lists stops here with 0.
    Fit fit = member && member->type == IDP_IDPARRAY ? Fit::kFits : Fit::kOtherKind;
    if (fit == Fit::kFits &&
        static_cast<std::size_t>(member->len < 0 ? 0 : member->len) < lists.size()) {
      ReportAssertion("", "◆", "idp键1->len ＜ iSize", 861, kWriter, __FILE__);
      return 0;
    }
    if (fit == Fit::kFits) fit = RecordsFit(*member, lists);
    if (fit == Fit::kTooShort) return 0;
    if (fit == Fit::kOtherKind) {
      print("★ idp键1 二二 ψ0  s点键_=%s,idp键1=%d\n", 点键.c_str(), 0);
      continue;
    }
    WriteLists(*member, lists);
  }
  return 1;
}

// --- scene flag exports ----------------------------------------------------------------------

namespace {
// "ip属性检测s" of C's scene, which becomes the cached scene first; null when missing.
int32_t* SceneCheckFlag(bContext* C, const char* function, int line) {
  卍ContextCache& cache = ContextCacheG();
  // Changes the scene that other users of the context cache see. C is read without a test, so
  // callers rule out null first.
  if (cache.scene != C->data.scene) cache.scene = C->data.scene;
  IDProperty** group = cache.scene ? &cache.scene->id.properties : nullptr;
  return IntPropCell(属性名::ip属性检测s, group, function, line, __FILE__);
}

int32_t SetSceneCheckFlag(bContext* C, int32_t value, const char* function, int line) {
  if (!C) return -2;
  int32_t* flag = SceneCheckFlag(C, function, line);
  // A negative flag is treated like a missing one and is not overwritten.
  if (!flag || *flag < 0) return -1;
  if (*flag != value) *flag = value;
  return 1;
}
}  // namespace

SL_API int32_t i属性检测(bContext* C) {
  return SafeCall(__func__, -1, [&] {
    if (!C) return -2;
    const int32_t* flag = SceneCheckFlag(C, "i属性检测", 330);
    // A negative result is thus an error code, −2 for a null context and −1 for an absent or
    // negative flag; 0 and above are the stored value.
    return !flag || *flag < 0 ? -1 : *flag;
  });
}

SL_API int32_t i1属性(bContext* C) {
  return SafeCall(__func__, -1, [&] { return SetSceneCheckFlag(C, 1, "i1属性", 343); });
}

SL_API int32_t i〇属性(bContext* C) {
  return SafeCall(__func__, -1, [&] { return SetSceneCheckFlag(C, 0, "i〇属性", 359); });
}
