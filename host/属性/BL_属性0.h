// Names of every custom property the library reads or writes. These are the texts the script
// layer creates on the objects, the scene and the window manager; use them from here and never
// spell a name out elsewhere. The prefix tells the kind: "pp" group, "ip" integer, "bp" flag (an
// integer holding 0 or 1), "fp" float, "sp" text.
#pragma once

namespace 属性名 {

// The hair settings group on the hair object (Object.id.properties) and its members.
inline constexpr char16_t pp毛发o[] = u"pp毛发o";

inline constexpr char16_t ip毛发数[] = u"ip毛发数";
inline constexpr char16_t ip毛点数Max[] = u"ip毛点数Max";
inline constexpr char16_t ip面毛段fac[] = u"ip面毛段fac";
inline constexpr char16_t ip曲点分段数[] = u"ip曲点分段数";
inline constexpr char16_t ip栋数[] = u"ip栋数";
inline constexpr char16_t ip减栋数[] = u"ip减栋数";
inline constexpr char16_t ip分段增加[] = u"ip分段增加";
inline constexpr char16_t ip夹角精减fac[] = u"ip夹角精减fac";

inline constexpr char16_t bp子级[] = u"bp子级";
inline constexpr char16_t bp三角形[] = u"bp三角形";
inline constexpr char16_t bp夹角精减[] = u"bp夹角精减";
inline constexpr char16_t bp毛段小于分段[] = u"bp毛段小于分段";
inline constexpr char16_t bp删除相近毛[] = u"bp删除相近毛";
inline constexpr char16_t bp随机方向[] = u"bp随机方向";
inline constexpr char16_t bp修正与隔点线Λ[] = u"bp修正与隔点线Λ";
inline constexpr char16_t bp平滑Λ[] = u"bp平滑Λ";
inline constexpr char16_t bp自动弓方向[] = u"bp自动弓方向";

// Changed flags: the script layer sets them before a rebuild and clears them afterwards.
inline constexpr char16_t bp毛数变了[] = u"bp毛数变了";
inline constexpr char16_t bp面点数变了[] = u"bp面点数变了";
inline constexpr char16_t bp毛seg数变了[] = u"bp毛seg数变了";
inline constexpr char16_t bptwisted[] = u"bptwisted";
inline constexpr char16_t bp更新权[] = u"bp更新权";
inline constexpr char16_t bp更新mat[] = u"bp更新mat";
inline constexpr char16_t bpUV变了[] = u"bpUV变了";
inline constexpr char16_t bp换了头皮[] = u"bp换了头皮";
inline constexpr char16_t bp切换子级[] = u"bp切换子级";
inline constexpr char16_t bp不同激活毛发[] = u"bp不同激活毛发";

inline constexpr char16_t fp最长毛[] = u"fp最长毛";
inline constexpr char16_t fp节偏移[] = u"fp节偏移";
inline constexpr char16_t fp删除距离fac[] = u"fp删除距离fac";
inline constexpr char16_t fp根宽[] = u"fp根宽";
inline constexpr char16_t fp中宽[] = u"fp中宽";
inline constexpr char16_t fp尾宽[] = u"fp尾宽";
inline constexpr char16_t fp宽因子[] = u"fp宽因子";
inline constexpr char16_t fp宽指数[] = u"fp宽指数";
inline constexpr char16_t fp自动宽因子[] = u"fp自动宽因子";
inline constexpr char16_t fp根延长[] = u"fp根延长";
inline constexpr char16_t fp弓因子[] = u"fp弓因子";
inline constexpr char16_t fp扭曲距离阈值[] = u"fp扭曲距离阈值";
inline constexpr char16_t fpUV缩放因子[] = u"fpUV缩放因子";

// Vertex group names (texts) and the material text.
inline constexpr char16_t sp权seg[] = u"sp权seg";
inline constexpr char16_t sp权栋[] = u"sp权栋";
inline constexpr char16_t sp权三角形[] = u"sp权三角形";
inline constexpr char16_t sp权remove[] = u"sp权remove";
inline constexpr char16_t sp权mat[] = u"sp权mat";

// On any object (Object.id.properties): 0 shown, 1 hidden; and the object's own counter.
inline constexpr char16_t ip隐显o[] = u"ip隐显o";
inline constexpr char16_t ip仌[] = u"ip仌";

// On the scene (Scene.id.properties): the script layer's property check flag.
inline constexpr char16_t ip属性检测s[] = u"ip属性检测s";

// On the window manager (wmWindowManager.id.properties): the weight table, a group of
// float-array lists filled by 写MLLProp.
inline constexpr char16_t CMs组名ωL序ωL2ξf权[] = u"CMs组名ωL序ωL2ξf权";

}  // namespace 属性名
