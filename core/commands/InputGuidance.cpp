/*
 * Shows the name of the current input mode in the status bar together with the settings its
 * function keys can change, and steps those settings when a key element is clicked. Each figure
 * family has a constant list of key settings, used by both its guidance routine and its click
 * handler. Guidance reads the settings, stores the handler, then writes name and captions; a later
 * click reads the setting afresh, steps it, writes it back and renews the one caption. The
 * selection modes follow the same path with routines of their own, because their settings depend
 * on each other. Without a document only the name is shown.
 */
#include "InputGuidance.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "../app/SelectionSettings.h"
#include "../app/StatusElements.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"

namespace core {

namespace {

constexpr char16_t kInputModeElement[] = u"InputMode";
constexpr char16_t kKey1[] = u"Func1_1";
constexpr char16_t kKey2[] = u"Func1_2";
constexpr char16_t kKey3[] = u"Func1_3";
constexpr char16_t kKey4[] = u"Func1_4";

// Where a setting lives and how the component types it; every value is
// compared and stepped as a 16-bit integer whatever its type.
enum class Setup { Input, Edit };
// Selects the value type of the proxy call in ReadSetting and WriteSetting; the two must treat a
// kind alike, or a setting would be read as one type and put as another.
enum class Kind { Short, Long, Bool };

// One function-key setting: the element that shows it, the setting, its
// range, the value a step above the range goes back to, and one caption per
// value of the range from the lowest up (none: the value in decimal
// followed by "辺").
struct KeySetting {
  const char16_t* element;
  Setup setup;
  const char16_t* name;
  Kind kind;
  // Both ends belong to the range, and the lowest value is the one the first caption stands for.
  int16_t low;
  int16_t top;
  // Usually the lowest value, but not necessarily: "SelectPriority" runs from 0 to 2 and goes back
  // to 1.
  int16_t wrapsTo;
  // Only refers to the captions, so the list behind it must outlive the setting; the constant
  // arrays below do.
  std::span<const char16_t* const> captions;
};

constexpr const char16_t* kEndOrCentre[] = {u"端点", u"中心"};
constexpr const char16_t* kLineModes[] = {u"端点", u"中心", u"点通過", u"2円接線"};
constexpr const char16_t* kTraceData[] = {u"連続直線", u"ﾍﾞｼﾞｴ"};
constexpr const char16_t* kRoundRectData[] = {u"通常", u"直線＋円弧"};
constexpr const char16_t* kCircleModes[] = {u"中心", u"直径", u"3点", u"領域"};
constexpr const char16_t* kCurveData[] = {u"通常", u"ﾍﾞｼﾞｴ"};
constexpr const char16_t* kEllipseModes[] = {u"端点", u"中心", u"領域"};
constexpr const char16_t* kRotation[] = {u"回転しない", u"回転"};
constexpr const char16_t* kStarTypes[] = {u"輪郭", u"線あり", u"自由"};
constexpr const char16_t* kSpiralWays[] = {u"右巻き", u"左巻き"};
constexpr const char16_t* kBracketTypes[] = {u"横", u"縦"};
constexpr const char16_t* kTextFrame[] = {u"文字枠なし", u"文字枠付き"};
constexpr const char16_t* kFilletModes[] = {u"通常", u"面取", u"丸め"};
constexpr char16_t kSidesSuffix[] = u"辺";

// One setting serves every list that contains this key: after a click changes it for a rectangle,
// the guidance of the star or the polygon reads the changed value.
constexpr KeySetting kBoxModeKey = {  // from a corner or from the centre
    kKey1, Setup::Input, u"BoxMode", Kind::Short, 1, 2, 1, kEndOrCentre};
constexpr KeySetting kCircleRoadDataKey = {  // shared by the round roads
    kKey2, Setup::Input, u"CircleRoadData", Kind::Short, 1, 2, 1, kCurveData};

constexpr KeySetting kLineKeys[] = {
    {kKey1, Setup::Input, u"LineMode", Kind::Short, 1, 4, 1, kLineModes}};
constexpr KeySetting kTraceKeys[] = {
    {kKey1, Setup::Input, u"TraceDrawingData", Kind::Short, 1, 2, 1, kTraceData}};
constexpr KeySetting kBoxKeys[] = {kBoxModeKey};
constexpr KeySetting kRoundRectKeys[] = {
    kBoxModeKey,
    {kKey2, Setup::Input, u"RoundRectangleData", Kind::Short, 1, 2, 1, kRoundRectData}};
// The one setting without captions. Its values 3 to 20 show as "3辺" to "20辺", and a click at 20
// goes back to 3.
constexpr KeySetting kPolygonKeys[] = {
    kBoxModeKey, {kKey2, Setup::Input, u"PolygonSide", Kind::Short, 3, 20, 3, {}}};
constexpr KeySetting kCircleKeys[] = {
    {kKey1, Setup::Input, u"CircleMode", Kind::Short, 1, 4, 1, kCircleModes},
    {kKey2, Setup::Input, u"CircleData", Kind::Short, 1, 2, 1, kCurveData}};
constexpr KeySetting kEllipseKeys[] = {
    {kKey1, Setup::Input, u"EllipseMode", Kind::Short, 1, 3, 1, kEllipseModes},
    {kKey2, Setup::Input, u"EllipseData", Kind::Short, 1, 2, 1, kCurveData},
    {kKey3, Setup::Input, u"EllipseRotate", Kind::Short, 0, 1, 0, kRotation}};
// "StarType" is the only setting here that is typed as a long; it is still stepped in 16 bits like
// the others.
constexpr KeySetting kStarKeys[] = {
    kBoxModeKey, {kKey2, Setup::Input, u"StarType", Kind::Long, 1, 3, 1, kStarTypes}};
constexpr KeySetting kSpiralKeys[] = {
    kBoxModeKey, {kKey2, Setup::Input, u"SpiralWay", Kind::Short, 1, 2, 1, kSpiralWays}};
constexpr KeySetting kLineHVKeys[] = {
    {kKey1, Setup::Input, u"LineHVMode", Kind::Short, 1, 2, 1, kEndOrCentre}};
constexpr KeySetting kBracketKeys[] = {
    kBoxModeKey,
    {kKey2, Setup::Input, u"BracketType", Kind::Short, 1, 2, 1, kBracketTypes},
    {kKey3, Setup::Input, u"SpFigIsText", Kind::Short, 0, 1, 0, kTextFrame}};
// The same "SpFigIsText" setting as for the brackets, but shown in "Func1_2" here and in "Func1_3"
// there. A change made in one family therefore appears in the other.
constexpr KeySetting kBalloonKeys[] = {
    kBoxModeKey, {kKey2, Setup::Input, u"SpFigIsText", Kind::Short, 0, 1, 0, kTextFrame}};
// The only family list kept in the edit setup; the others belong to the input setup.
constexpr KeySetting kJoinKeys[] = {
    {kKey1, Setup::Edit, u"FilletMode", Kind::Short, 1, 3, 1, kFilletModes}};
constexpr KeySetting kLineRoadKeys[] = {
    {kKey1, Setup::Input, u"LineRoadMode", Kind::Short, 1, 4, 1, kLineModes}};
constexpr KeySetting kCurveRoadKeys[] = {
    {kKey1, Setup::Input, u"TraceRoadData", Kind::Short, 1, 2, 1, kTraceData}};
constexpr KeySetting kCircleRoadKeys[] = {
    {kKey1, Setup::Input, u"CircleRoadMode", Kind::Short, 1, 4, 1, kCircleModes},
    kCircleRoadDataKey};
constexpr KeySetting kHalfCircleRoadKeys[] = {
    {kKey1, Setup::Input, u"HalfCircleRoadMode", Kind::Short, 1, 4, 1, kCircleModes},
    kCircleRoadDataKey};
constexpr KeySetting kArcRoadKeys[] = {
    {kKey1, Setup::Input, u"FreeCircleRoadMode", Kind::Short, 1, 4, 1, kCircleModes},
    kCircleRoadDataKey};
constexpr KeySetting kQuarterEllipseRoadKeys[] = {
    {kKey1, Setup::Input, u"QuarterEllipseRoadMode", Kind::Short, 1, 3, 1, kEllipseModes},
    kCircleRoadDataKey,
    {kKey3, Setup::Input, u"EllipseRoadRotate", Kind::Short, 0, 1, 0, kRotation}};

// The selection settings, all of the edit setup. The guidance and the
// click rules of the selection modes are their own; these give the
// captions and the types written.
constexpr const char16_t* kSelectModes[] = {u"ﾎﾞｯｸｽ囲", u"ﾎﾞｯｸｽ掛", u"1図形"};
constexpr const char16_t* kOneObject[] = {u"1図形不可", u"通常選択"};
constexpr const char16_t* kPriorities[] = {u"通常選択", u"上優先", u"下優先"};
constexpr const char16_t* kRestrictions[] = {u"制限なし", u"図形制限"};
constexpr const char16_t* kMovePlanes[] = {u"選択", u"入力"};
// The top of 3 serves the caption lookup. A click works out its own top, 2 or 3, from whether
// one-figure selection is allowed.
constexpr KeySetting kSelectModeKey = {  // box enclosing, box crossing, one figure
    kKey1, Setup::Edit, u"SelectMode", Kind::Short, 1, 3, 1, kSelectModes};
constexpr KeySetting kOneObjectKey = {  // one-figure selection allowed
    kKey2, Setup::Edit, u"SelectOneObject", Kind::Bool, 0, 1, 0, kOneObject};
// Clicks alternate between 1 and 2 once they have left 0: 0, 1, 2, 1. The 0 stays in the range so
// that a document holding it still gets a caption.
constexpr KeySetting kPriorityKey = {  // which of overlapping figures
    kKey3, Setup::Edit, u"SelectPriority", Kind::Short, 0, 2, 1, kPriorities};
constexpr KeySetting kRestrictionKey = {  // command 179 only
    kKey4, Setup::Edit, u"SelectRestriction", Kind::Bool, 0, 1, 0, kRestrictions};
// Shares "Func1_4" with the restriction above, so the element name alone does not tell which is
// meant; the command or the edit mode decides.
constexpr KeySetting kMovePlaneKey = {  // where moved figures go
    kKey4, Setup::Edit, u"SelectMovePlane", Kind::Short, 1, 2, 1, kMovePlanes};

// A click on the select mode steps through the two box modes, and on to
// the one-figure mode only while one-figure selection is allowed; in the
// one-figure mode that selection is always allowed.
constexpr int16_t kOneFigureSelectMode = 3;
constexpr int16_t kBoxCrossingSelectMode = 2;
// Command 179 and its edit mode show the figure restriction in "Func1_4"
// in place of the plane moved to.
constexpr uint32_t kRestrictingSelectCommand = 179;
constexpr int16_t kRestrictingSelectEditMode = 102;

// A caption list for every value of its range: a caption is never looked
// up past the end of its list.
consteval bool CaptionsCoverRanges(std::span<const KeySetting> keys) {
  for (const KeySetting& key : keys) {
    // An empty list means decimal captions, which need no entry per value.
    if (key.captions.empty()) continue;
    // Both ends count: "EllipseMode" from 1 to 3 needs 3 - 1 + 1 = 3 captions. A shorter list
    // would let CaptionOf read past its end.
    if (static_cast<size_t>(key.top - key.low + 1) != key.captions.size()) return false;
  }
  return true;
}
// Checked at compile time, and only for the lists named here: a new family has to be added by
// hand. The plain box list is covered through the other lists that contain its only key.
static_assert(CaptionsCoverRanges(kLineKeys) && CaptionsCoverRanges(kTraceKeys) &&
              CaptionsCoverRanges(kRoundRectKeys) && CaptionsCoverRanges(kPolygonKeys) &&
              CaptionsCoverRanges(kCircleKeys) && CaptionsCoverRanges(kEllipseKeys) &&
              CaptionsCoverRanges(kStarKeys) && CaptionsCoverRanges(kSpiralKeys) &&
              CaptionsCoverRanges(kLineHVKeys) && CaptionsCoverRanges(kBracketKeys) &&
              CaptionsCoverRanges(kBalloonKeys) && CaptionsCoverRanges(kJoinKeys) &&
              CaptionsCoverRanges(kLineRoadKeys) && CaptionsCoverRanges(kCurveRoadKeys) &&
              CaptionsCoverRanges(kCircleRoadKeys) && CaptionsCoverRanges(kHalfCircleRoadKeys) &&
              CaptionsCoverRanges(kArcRoadKeys) && CaptionsCoverRanges(kQuarterEllipseRoadKeys));
constexpr KeySetting kSelectionKeys[] = {kSelectModeKey, kOneObjectKey, kPriorityKey,
                                         kRestrictionKey, kMovePlaneKey};
static_assert(CaptionsCoverRanges(kSelectionKeys));

// The mode names by command of the routines that take a command.
struct ModeName {
  uint32_t command;
  const char16_t* name;
};

constexpr ModeName kSelectionNames[] = {
    {177, u"選択1"}, {178, u"選択2"}, {179, u"選択3"}, {3111, u"図形削除"}};
constexpr ModeName kBoxNames[] = {
    {185, u"長方形"},     {187, u"面取長方形"}, {3094, u"正方形"},   {3096, u"面取り正方形"},
    {273, u"平行四辺形"}, {274, u"台形"},       {255, u"ひし形"},    {256, u"十字形"},
    {259, u"円柱"},       {1732, u"円錐"},      {260, u"直方体1"},   {1733, u"直方体2"},
    {1734, u"直方体3"},   {1735, u"正多角柱"},  {1736, u"正多角錘"}, {261, u"右矢印"},
    {262, u"左矢印"},     {263, u"上矢印"},     {264, u"下矢印"},    {265, u"左右矢印"},
    {266, u"上下矢印"},   {270, u"平行線"},     {271, u"鉄道線"},    {3556, u"橋"}};
constexpr ModeName kRoundRectNames[] = {{186, u"丸め長方形"}, {3095, u"丸め正方形"}};
constexpr ModeName kCircleNames[] = {
    {188, u"全円"}, {189, u"半円"}, {190, u"1/4円"}, {191, u"円弧"}};
constexpr ModeName kEllipseNames[] = {{192, u"全楕円"},
                                      {193, u"左右半楕円"},
                                      {194, u"上下半楕円"},
                                      {195, u"1/4楕円"},
                                      {196, u"楕円弧"}};
constexpr ModeName kPointNames[] = {{197, u"点"}, {198, u"点集合"}};
constexpr ModeName kBracketNames[] = {
    {3298, u"開き小括弧"}, {3297, u"閉じ小括弧"}, {3294, u"開き中括弧"},
    {3293, u"閉じ中括弧"}, {3290, u"開き大括弧"}, {3289, u"閉じ大括弧"},
    {3330, u"小括弧"},     {3332, u"中括弧"},     {3335, u"大括弧"}};
constexpr ModeName kBalloonNames[] = {
    {3301, u"長方形吹き出し"}, {3302, u"丸め長方形吹き出し"}, {3303, u"楕円吹き出し"}};
constexpr ModeName kLineRoadNames[] = {
    {3536, u"直線道路"}, {3648, u"直線鉄道線"}, {3538, u"直線私鉄線"}};
constexpr ModeName kCurveRoadNames[] = {
    {3537, u"曲線道路"}, {3539, u"曲線鉄道線"}, {3540, u"曲線私鉄線"}};
constexpr ModeName kCircleRoadNames[] = {
    {3630, u"全円道路"}, {3635, u"全円鉄道線"}, {3634, u"全円私鉄線"}};
constexpr ModeName kHalfCircleRoadNames[] = {
    {3631, u"半円道路"}, {3638, u"半円鉄道線"}, {3639, u"半円私鉄線"}};
constexpr ModeName kArcRoadNames[] = {
    {3633, u"円弧道路"}, {3642, u"円弧鉄道線"}, {3643, u"円弧私鉄線"}};
constexpr ModeName kQuarterEllipseRoadNames[] = {
    {3632, u"1/4楕円道路"}, {3641, u"1/4楕円鉄道線"}, {3640, u"1/4楕円私鉄線"}};

// The paired brackets, the only ones whose guidance shows "Func1_3".
constexpr uint32_t kPairedBrackets[] = {3330, 3332, 3335};

// The routine of each input command.
struct GuidanceRow {
  // Both ends of the range are included; a single command has the same number twice.
  uint32_t first;
  uint32_t last;
  void (*routine)(uint32_t command);
};

// The first range that contains the command wins, so ranges must not overlap. The box figures are
// split around 257 and 258, for example, because the star and the spiral have settings of their
// own.
constexpr GuidanceRow kGuidanceRows[] = {
    {177, 179, &ShowSelectionGuidance},
    {3111, 3111, &ShowSelectionGuidance},
    {180, 180, [](uint32_t) { ShowLineGuidance(); }},
    {181, 181, [](uint32_t) { ShowPolylineGuidance(); }},
    {182, 182, [](uint32_t) { ShowTraceGuidance(); }},
    {183, 183, [](uint32_t) { ShowFreeCurveGuidance(); }},
    {184, 184, [](uint32_t) { ShowBezierGuidance(); }},
    {185, 185, &ShowBoxGuidance},
    {187, 187, &ShowBoxGuidance},
    {255, 256, &ShowBoxGuidance},
    {259, 266, &ShowBoxGuidance},
    {270, 271, &ShowBoxGuidance},
    {273, 274, &ShowBoxGuidance},
    {1732, 1736, &ShowBoxGuidance},
    {3094, 3094, &ShowBoxGuidance},
    {3096, 3096, &ShowBoxGuidance},
    {3556, 3556, &ShowBoxGuidance},
    {186, 186, &ShowRoundRectGuidance},
    {3095, 3095, &ShowRoundRectGuidance},
    {188, 191, &ShowCircleGuidance},
    {192, 196, &ShowEllipseGuidance},
    {197, 198, &ShowPointGuidance},
    {257, 257, [](uint32_t) { ShowStarGuidance(); }},
    {258, 258, [](uint32_t) { ShowSpiralGuidance(); }},
    {1731, 1731, [](uint32_t) { ShowPolygonGuidance(); }},
    {3092, 3092, [](uint32_t) { ShowLineHVGuidance(); }},
    {3289, 3290, &ShowBracketGuidance},
    {3293, 3294, &ShowBracketGuidance},
    {3297, 3298, &ShowBracketGuidance},
    {3330, 3330, &ShowBracketGuidance},
    {3332, 3332, &ShowBracketGuidance},
    {3335, 3335, &ShowBracketGuidance},
    {3301, 3303, &ShowBalloonGuidance},
};

// Null for a command missing from the list, which the callers pass on as the mode name. A new
// command therefore needs an entry here as well as in the guidance rows.
const char16_t* NameOf(std::span<const ModeName> names, uint32_t command) {
  for (const ModeName& name : names) {
    if (name.command == command) return name.name;
  }
  return nullptr;
}

// The input and edit setups of the document, each bound on first use and
// held for the length of one guidance or click.
class SetupObjects {
 public:
  IScriptObject* For(Setup setup) {
    if (setup == Setup::Edit) {
      // Bound once even if the binding yields no object: the optional is then filled, and later
      // calls return the same null without a new attempt. The pointers are used only while this
      // holder lives.
      if (!edit_) edit_.emplace();
      return edit_->Object();
    }
    if (!input_) input_.emplace();
    return input_->Object();
  }

 private:
  std::optional<CInputSetupProxy> input_;
  std::optional<CEditSetupProxy> edit_;
};

int16_t ReadSetting(IScriptObject* setup, const KeySetting& key) {
  switch (key.kind) {
    case Kind::Long:
      // Keeps the low 16 bits only, so a long of 65537 would come back as 1.
      return static_cast<int16_t>(
          ProxyMember<ProxyKind::Long>::Invoke(setup, key.name, ProxyAccess::Get));
    case Kind::Bool:
      // Made exactly 0 or 1, which are the positions of the two captions of a Bool setting.
      return ProxyMember<ProxyKind::Bool>::Invoke(setup, key.name, ProxyAccess::Get) ? 1 : 0;
    case Kind::Short:
      break;
  }
  return ProxyMember<ProxyKind::Short>::Invoke(setup, key.name, ProxyAccess::Get);
}

void WriteSetting(IScriptObject* setup, const KeySetting& key, int16_t value) {
  switch (key.kind) {
    case Kind::Long:
      ProxyMember<ProxyKind::None, ProxyKind::Long>::Invoke(setup, key.name, ProxyAccess::Put,
                                                            static_cast<int32_t>(value));
      return;
    case Kind::Bool:
      // Any nonzero value is put as true, the counterpart of the 0 or 1 that ReadSetting gives.
      ProxyMember<ProxyKind::None, ProxyKind::Bool>::Invoke(setup, key.name, ProxyAccess::Put,
                                                            value != 0);
      return;
    case Kind::Short:
      ProxyMember<ProxyKind::None, ProxyKind::Short>::Invoke(setup, key.name, ProxyAccess::Put,
                                                             value);
      return;
  }
}

// The value in decimal digits, a minus sign before a negative one.
std::u16string NumberText(int16_t value) {
  const std::string digits = std::to_string(value);
  // Widening character by character is enough, since std::to_string yields only ASCII digits and
  // the minus sign.
  return std::u16string(digits.begin(), digits.end());
}

// The caption of a value; a value outside the range (a document may hold
// one) shows as an empty caption.
std::u16string CaptionOf(const KeySetting& key, int16_t value) {
  // Comes before the range test, so a side count outside the range is still shown as a number: 25
  // gives "25辺".
  if (key.captions.empty()) return NumberText(value) + kSidesSuffix;
  if (value < key.low || value > key.top) return std::u16string();
  // Counted from the lowest value: "BoxMode" 2 with a low of 1 takes entry 1, "中心", and
  // "EllipseRotate" 0 with a low of 0 takes entry 0.
  return key.captions[static_cast<size_t>(value - key.low)];
}

void ShowCaption(const KeySetting& key, int16_t value) {
  // The text is a temporary that lives until the call returns; its pointer must not be kept in a
  // variable for later use.
  ShowStatusText(key.element, CaptionOf(key, value).c_str());
}

// The next value in 16 bits: one up, and back to the wrap value when that
// leaves the range at either end.
int16_t StepWithin(int16_t value, int16_t low, int16_t top, int16_t wrapsTo) {
  // The addition is done in int and then cut to 16 bits, so 32767 becomes -32768, falls below the
  // range and wraps.
  const auto next = static_cast<int16_t>(value + 1);
  // With a range of 1 to 4 that wraps to 1, 4 gives 1 and a stray 0 also gives 1, by plain
  // counting. A stray -5 gives -4, which is below the range, and so 1 again.
  return next < low || next > top ? wrapsTo : next;
}

// Reads the family's settings, stores its click handler, names the mode
// and shows the first shownKeys captions.
void ShowFamilyGuidance(std::span<const KeySetting> keys, FunctionKeyHandler handler,
                        const char16_t* name, size_t shownKeys = SIZE_MAX) {
  SetupObjects setups;
  // Room for one value per function key; a list with more than four settings would write past the
  // end. The longest list has three.
  int16_t values[4] = {};
  for (size_t i = 0; i < keys.size(); ++i) {
    IScriptObject* setup = setups.For(keys[i].setup);
    // Without a document (the start-up's first mode) there is nothing to
    // step: the mode is named, its keys left alone.
    if (!setup) {
      ShowStatusText(kInputModeElement, name);
      return;
    }
    values[i] = ReadSetting(setup, keys[i]);
  }
  // Stored only after every setting was read, so an early return leaves the handler and the
  // captions of the previous mode in place.
  SetFunctionKeyHandler(handler);
  ShowStatusText(kInputModeElement, name);
  // The limit affects captions only. The settings beyond it were read, and the handler still
  // answers clicks on them.
  for (size_t i = 0; i < keys.size() && i < shownKeys; ++i) ShowCaption(keys[i], values[i]);
}

void StepFamilyKey(std::span<const KeySetting> keys, const char16_t* element) {
  // A string view must not be built from a null pointer, so this test has to come first.
  if (!element) return;
  const std::u16string_view clicked(element);
  for (const KeySetting& key : keys) {
    // Compares the text, not the pointers, so the caller may pass the name from a buffer of its
    // own. A click on an element outside the list ends without binding a setup.
    if (clicked != key.element) continue;
    SetupObjects setups;
    IScriptObject* setup = setups.For(key.setup);
    if (!setup) return;
    // Read anew at each click instead of being remembered from the guidance, so a value changed
    // elsewhere in the meantime is stepped from where it now stands.
    const int16_t value = StepWithin(ReadSetting(setup, key), key.low, key.top, key.wrapsTo);
    WriteSetting(setup, key, value);
    ShowCaption(key, value);
    return;
  }
}

bool IsPairedBracket(uint32_t command) {
  for (uint32_t paired : kPairedBrackets) {
    if (paired == command) return true;
  }
  return false;
}

}  // namespace

void ShowInputGuidance(uint32_t command) {
  // A command outside all ranges, such as a road command, leaves the status bar as it is.
  for (const GuidanceRow& row : kGuidanceRows) {
    if (command < row.first || command > row.last) continue;
    row.routine(command);
    return;
  }
}

void ShowSelectionGuidance(uint32_t command) {
  // Of the four selection commands only 179 restricts; 177, 178 and 3111 take the other branch
  // throughout.
  const bool restricting = command == kRestrictingSelectCommand;
  const CEditSetupProxy setup;
  // As for the figure families, no document means that only the name is shown and the stored click
  // handler stays.
  if (!setup.Object()) {
    ShowStatusText(kInputModeElement, NameOf(kSelectionNames, command));
    return;
  }
  const int16_t selectMode = GetSelectMode();
  int16_t oneObject = GetSelectOneObject();
  const int16_t priority = GetSelectPriority();
  // Holds one of two settings whose numbers mean different things: 1 is "図形制限" for the restriction
  // but "選択" for the plane. The caption at the end must therefore pick its key by the same flag.
  const int16_t fourth = restricting ? GetSelectRestriction() : GetSelectMovePlane();
  SetFunctionKeyHandler(&OnSelectionFunctionKey);
  ShowStatusText(kInputModeElement, NameOf(kSelectionNames, command));
  if (restricting) {
    ShowStatusText(kKey1, nullptr);
  } else {
    ShowCaption(kSelectModeKey, selectMode);
  }
  // Selecting one figure at a time needs one-figure selection allowed.
  if (!restricting && selectMode == kOneFigureSelectMode) {
    // The local copy is changed along with the document, so the caption below shows what was
    // written: with mode 3 and a stored 0, the document gets 1 and "通常選択" appears.
    oneObject = 1;
    WriteSetting(setup.Object(), kOneObjectKey, oneObject);
  }
  ShowCaption(kOneObjectKey, oneObject);
  ShowCaption(kPriorityKey, priority);
  ShowCaption(restricting ? kRestrictionKey : kMovePlaneKey, fourth);
}

void OnSelectionFunctionKey(const char16_t* element) {
  const CDocumentProxy document;
  const CEditSetupProxy setup;
  // All three are needed: the element to know the key, the document for its edit mode and the
  // setup to write to. If one is missing, the click has no effect.
  if (!element || !document.Object() || !setup.Object()) return;
  // The handler receives only the element name, not the command that started the mode, so the
  // restricting mode is recognised from the document.
  const bool restricting = document.GetEditMode() == kRestrictingSelectEditMode;
  const std::u16string_view clicked(element);
  const KeySetting* key = nullptr;
  int16_t value = 0;
  if (clicked == kKey1) {
    key = &kSelectModeKey;
    // With one-figure selection off the top is 2, and a click at 2 goes to 1; with it on, 2 goes
    // to 3 and the next click to 1. A stored 3 with the selection off also goes to 1.
    const int16_t top = GetSelectOneObject() != 0 ? kOneFigureSelectMode : kBoxCrossingSelectMode;
    value = StepWithin(GetSelectMode(), key->low, top, key->wrapsTo);
  } else if (clicked == kKey2) {
    key = &kOneObjectKey;
    value = StepWithin(GetSelectOneObject(), key->low, key->top, key->wrapsTo);
    // Overrules the step just made: in mode 3 a stored 1 would step to 0, but 1 is written again,
    // so the click changes nothing visible. The restricting mode is exempt and can switch it off.
    if (!restricting && GetSelectMode() == kOneFigureSelectMode) value = 1;
  } else if (clicked == kKey3) {
    key = &kPriorityKey;
    value = StepWithin(GetSelectPriority(), key->low, key->top, key->wrapsTo);
  } else if (clicked == kKey4 && restricting) {
    key = &kRestrictionKey;
    // Toggled directly, so any nonzero answer counts as on and goes to 0.
    value = GetSelectRestriction() != 0 ? 0 : 1;
  } else if (clicked == kKey4) {
    // Reached only outside the restricting mode, because the branch before has already taken the
    // same element there.
    key = &kMovePlaneKey;
    value = StepWithin(GetSelectMovePlane(), key->low, key->top, key->wrapsTo);
  } else {
    // An unknown element leaves before the write, where the key would still be null.
    return;
  }
  // One write for all branches; the key chosen above carries the type, so the Bool settings and
  // the Short ones are each put correctly.
  WriteSetting(setup.Object(), *key, value);
  ShowCaption(*key, value);
}

// The list given here and the one used by the stored handler must be the same, or a click would
// step settings other than those shown. The same pairing holds for every family routine below.
void ShowBoxGuidance(uint32_t command) {
  ShowFamilyGuidance(kBoxKeys, &OnBoxFunctionKey, NameOf(kBoxNames, command));
}
void ShowRoundRectGuidance(uint32_t command) {
  ShowFamilyGuidance(kRoundRectKeys, &OnRoundRectFunctionKey, NameOf(kRoundRectNames, command));
}
void ShowCircleGuidance(uint32_t command) {
  ShowFamilyGuidance(kCircleKeys, &OnCircleFunctionKey, NameOf(kCircleNames, command));
}
void ShowEllipseGuidance(uint32_t command) {
  ShowFamilyGuidance(kEllipseKeys, &OnEllipseFunctionKey, NameOf(kEllipseNames, command));
}
// The point modes have no key settings: only the name is written, and neither the handler nor the
// captions are touched.
void ShowPointGuidance(uint32_t command) {
  ShowStatusText(kInputModeElement, NameOf(kPointNames, command));
}
void ShowBracketGuidance(uint32_t command) {
  // The one-sided brackets leave "Func1_3" as it is, though a click on it
  // still steps the text frame setting.
  ShowFamilyGuidance(kBracketKeys, &OnBracketFunctionKey, NameOf(kBracketNames, command),
                     IsPairedBracket(command) ? 3 : 2);
}
void ShowBalloonGuidance(uint32_t command) {
  ShowFamilyGuidance(kBalloonKeys, &OnBalloonFunctionKey, NameOf(kBalloonNames, command));
}
void ShowLineRoadGuidance(uint32_t command) {
  ShowFamilyGuidance(kLineRoadKeys, &OnLineRoadFunctionKey, NameOf(kLineRoadNames, command));
}
void ShowCurveRoadGuidance(uint32_t command) {
  ShowFamilyGuidance(kCurveRoadKeys, &OnCurveRoadFunctionKey, NameOf(kCurveRoadNames, command));
}
// The three round-road families differ in the mode setting behind "Func1_1" but share
// "CircleRoadData" in "Func1_2", so a curve type chosen for one applies to the others.
void ShowCircleRoadGuidance(uint32_t command) {
  ShowFamilyGuidance(kCircleRoadKeys, &OnCircleRoadFunctionKey, NameOf(kCircleRoadNames, command));
}
void ShowHalfCircleRoadGuidance(uint32_t command) {
  ShowFamilyGuidance(kHalfCircleRoadKeys, &OnHalfCircleRoadFunctionKey,
                     NameOf(kHalfCircleRoadNames, command));
}
void ShowArcRoadGuidance(uint32_t command) {
  ShowFamilyGuidance(kArcRoadKeys, &OnArcRoadFunctionKey, NameOf(kArcRoadNames, command));
}
void ShowQuarterEllipseRoadGuidance(uint32_t command) {
  ShowFamilyGuidance(kQuarterEllipseRoadKeys, &OnQuarterEllipseRoadFunctionKey,
                     NameOf(kQuarterEllipseRoadNames, command));
}

// The routines without a command serve a single mode each and name it directly, with no lookup
// that could miss.
void ShowLineGuidance() { ShowFamilyGuidance(kLineKeys, &OnLineFunctionKey, u"直線"); }
// Has no settings to step, so it bypasses ShowFamilyGuidance and needs no document; the free
// curve, Bézier, figure trace and continuous road routines do the same.
void ShowPolylineGuidance() { ShowStatusText(kInputModeElement, u"連続直線"); }
void ShowTraceGuidance() { ShowFamilyGuidance(kTraceKeys, &OnTraceFunctionKey, u"軌跡"); }
void ShowFreeCurveGuidance() { ShowStatusText(kInputModeElement, u"自由曲線"); }
void ShowBezierGuidance() { ShowStatusText(kInputModeElement, u"ﾍﾞｼﾞｴ曲線"); }
void ShowPolygonGuidance() { ShowFamilyGuidance(kPolygonKeys, &OnPolygonFunctionKey, u"正多角形"); }
void ShowStarGuidance() { ShowFamilyGuidance(kStarKeys, &OnStarFunctionKey, u"星形"); }
void ShowSpiralGuidance() { ShowFamilyGuidance(kSpiralKeys, &OnSpiralFunctionKey, u"渦巻き"); }
void ShowLineHVGuidance() {
  ShowFamilyGuidance(kLineHVKeys, &OnLineHVFunctionKey, u"直線（縦横斜）");
}
// Not among the guidance rows, so ShowInputGuidance never reaches it; it has to be called
// directly.
void ShowJoinGuidance() { ShowFamilyGuidance(kJoinKeys, &OnJoinFunctionKey, u"結合"); }
void ShowTraceFigureGuidance() { ShowStatusText(kInputModeElement, u"ﾄﾚｰｽ"); }
void ShowContinuousRoadGuidance() { ShowStatusText(kInputModeElement, u"連続道路"); }

// The handler type passes only the element name, so each family has a small function of its own
// that supplies its key list. A new family needs such a function beside its guidance routine.
void OnLineFunctionKey(const char16_t* element) { StepFamilyKey(kLineKeys, element); }
void OnTraceFunctionKey(const char16_t* element) { StepFamilyKey(kTraceKeys, element); }
void OnBoxFunctionKey(const char16_t* element) { StepFamilyKey(kBoxKeys, element); }
void OnRoundRectFunctionKey(const char16_t* element) { StepFamilyKey(kRoundRectKeys, element); }
void OnPolygonFunctionKey(const char16_t* element) { StepFamilyKey(kPolygonKeys, element); }
void OnCircleFunctionKey(const char16_t* element) { StepFamilyKey(kCircleKeys, element); }
void OnEllipseFunctionKey(const char16_t* element) { StepFamilyKey(kEllipseKeys, element); }
void OnStarFunctionKey(const char16_t* element) { StepFamilyKey(kStarKeys, element); }
void OnSpiralFunctionKey(const char16_t* element) { StepFamilyKey(kSpiralKeys, element); }
void OnLineHVFunctionKey(const char16_t* element) { StepFamilyKey(kLineHVKeys, element); }
// Gets all three keys for every bracket, also for those whose guidance shows only two captions;
// after such a click StepFamilyKey writes the caption of "Func1_3" too.
void OnBracketFunctionKey(const char16_t* element) { StepFamilyKey(kBracketKeys, element); }
void OnBalloonFunctionKey(const char16_t* element) { StepFamilyKey(kBalloonKeys, element); }
void OnJoinFunctionKey(const char16_t* element) { StepFamilyKey(kJoinKeys, element); }
void OnLineRoadFunctionKey(const char16_t* element) { StepFamilyKey(kLineRoadKeys, element); }
void OnCurveRoadFunctionKey(const char16_t* element) { StepFamilyKey(kCurveRoadKeys, element); }
void OnCircleRoadFunctionKey(const char16_t* element) { StepFamilyKey(kCircleRoadKeys, element); }
void OnHalfCircleRoadFunctionKey(const char16_t* element) {
  StepFamilyKey(kHalfCircleRoadKeys, element);
}
void OnArcRoadFunctionKey(const char16_t* element) { StepFamilyKey(kArcRoadKeys, element); }
// Adds the rotation in "Func1_3" to the two keys of the other round roads, and its mode runs from
// 1 to 3 instead of 4, so a click at 3 goes back to 1.
void OnQuarterEllipseRoadFunctionKey(const char16_t* element) {
  StepFamilyKey(kQuarterEllipseRoadKeys, element);
}

}  // namespace core
