// The page setup's record of named values (the member TextDrawingStyle):
// what a macro reads of the settings and the rules by which it writes them.
#include <algorithm>
#include <cmath>
#include <optional>

#include "objectmodel/NamedRecordReader.h"
#include "objectmodel/PageSetup.h"
#include "bwpre/Record.h"
#include "bwtex/TexAttributes.h"
#include "ruzare/Paper.h"
#include "shared/ByteOrder.h"
#include "shared/ScriptString.h"

namespace page_setup_record {

using shared::CScriptString;
using shared::ScriptType;
using shared::ScriptValue;

constexpr int32_t kRecordInvalidValue = 0x2020BC2;
constexpr int32_t kRecordOutOfMemory = 0x20209BD;

constexpr double kHundredthsPerMillimetre = 100.0;
constexpr double kMillimetresPerHundredth = 0.01;
// This is 72 / 25.4, the points in a millimetre. Applied to a size in 1/100 mm it gives 1/100
// points, which is how WriteCharStyle uses it.
constexpr double kPointsPerHundredth = 2.8346456692913384;
// This is 2540 / 72, the 1/100 mm in one point; it turns a macro's point size into the stored
// size.
constexpr double kHundredthsPerPoint = 35.27777777777778;
constexpr double kSmallestCharPoints = 5.0;
constexpr double kLargestCharPoints = 50.0;
constexpr int32_t kSpacingPlain = 1;
constexpr int32_t kSpacingMillimetres = 2;
constexpr int32_t kLargestPlainSpacing = 200;
constexpr double kLargestSpacingMillimetres = 50.0;
constexpr int16_t kSmallestInitialPage = -9;
constexpr int16_t kLargestInitialPage = 10000;
// 0 and the six positions that BandOfPosition in the printer part places on a band; other numbers
// are refused.
constexpr int16_t kPageNumberPositions[] = {0, 5, 6, 7, 8, 10, 11};
constexpr size_t kPaperNameUnits = 64;
// The least number of bytes that a printer block given as PaperInfo or DevidePaperInfo must have.
constexpr size_t kRecordPrinterBlockBytes = 256;
// The text that stands for "the Latin font follows the Japanese one".
constexpr char16_t kFollowsKanjiFont[] = u"和文ﾌｫﾝﾄ";

// The order is that of the ornament slots: 0 to 2 are the top line and 3 to 5 the bottom line.
// GetAsRecord relies on this split.
constexpr const char16_t* kOrnamentNames[CPageSetup::kOrnamentCount] = {
    u"TopLeftOrnament",    u"TopCenterOrnament",    u"TopRightOrnament",
    u"BottomLeftOrnament", u"BottomCenterOrnament", u"BottomRightOrnament"};

// A record built member by member under names.
class NamedRecordWriter {
 public:
  // Turns the given value into a new record at once. The writer keeps only the pointer, so the
  // value has to outlive it.
  explicit NamedRecordWriter(ScriptValue* record) : record_(record) { record_->InitRecord(); }
  void Put(const char16_t* name, ScriptValue& value) {
    shared::OwnedScriptValue key;
    key.InitFromScriptString(CScriptString(name));
    shared::AssignRuntimeSlot(*record_, key, value);
  }
  void Text(const char16_t* name, std::u16string_view text) {
    // The view may lack a terminating zero, which CScriptString needs, so the text is copied
    // first.
    const std::u16string held(text);
    ScriptValue v;
    v.InitFromScriptString(CScriptString(held.c_str()));
    Put(name, v);
  }
  void Double(const char16_t* name, double value) {
    ScriptValue v;
    v.SetDouble(value);
    Put(name, v);
  }
  void Millimetres(const char16_t* name, int32_t hundredths) {
    // The settings are whole 1/100 mm while macros see millimetres: 1250 is written as 12.5.
    Double(name, hundredths * kMillimetresPerHundredth);
  }
  void Short(const char16_t* name, int16_t value) {
    ScriptValue v;
    v.SetShort(value);
    Put(name, v);
  }
  void Long(const char16_t* name, int32_t value) {
    ScriptValue v;
    v.SetLong(value);
    Put(name, v);
  }
  void Boolean(const char16_t* name, int32_t flag) {
    ScriptValue v;
    v.SetBoolean(flag != 0);
    Put(name, v);
  }
  void Byte(const char16_t* name, uint8_t value) {
    ScriptValue v;
    v.SetByte(value);
    Put(name, v);
  }

 private:
  ScriptValue* record_;
};

// The buffer starts zeroed, so if the call writes nothing the name is empty.
std::u16string PaperNameOf(const PrinterInformation& paper) {
  char16_t name[kPaperNameUnits] = {};
  PRN_GetPaperName(&paper, name, kPaperNameUnits);
  return name;
}

std::u16string FontTextAt(const uint8_t* font) { return TexFontText(font); }

// The character style as read: points to a tenth, spacing in its unit.
void WriteCharStyle(NamedRecordWriter& out, const char16_t* name,
                    const CPageSetup::CharStyleRecord& style) {
  ScriptValue nested;
  {
    NamedRecordWriter record(&nested);
    const uint8_t* s = style.data();
    record.Text(u"KanjiFont", FontTextAt(s));
    // With the follow flag set, the fixed text is shown in place of the Latin font, and CharStyle
    // below recognises the same text on the way back.
    const bool follows = shared::ReadI16LE(s + CPageSetup::kStyleFollowAt) != 0;
    record.Text(u"AlphabetFont", follows ? std::u16string(kFollowsKanjiFont)
                                         : FontTextAt(s + CPageSetup::kStyleLatinFontAt));
    const int32_t size = shared::ReadI32LE(s + CPageSetup::kStyleSizeAt);
    // Adding 5 before dividing by ten rounds to the nearest tenth, which makes up for the
    // truncation when a size is stored. A size of 423 gives about 1199.05, then 1204.05, then 120
    // tenths, and so 12.0 points; without the 5 it would show 11.9.
    record.Double(u"Size", std::trunc((size * kPointsPerHundredth + 5) * 0.1) * 0.1);
    const int32_t spacing = shared::ReadI32LE(s + CPageSetup::kStyleSpacingAt);
    const int16_t unit = shared::ReadI16LE(s + CPageSetup::kStyleSpacingUnitAt);
    // Unit 1 is a plain whole number and is written as it stands. Otherwise the stored value is in
    // 1/100 mm and is written as millimetres, so 150 becomes 1.5.
    if (unit == kSpacingPlain) {
      record.Long(u"Spacing", spacing);
    } else {
      record.Double(u"Spacing", spacing * kMillimetresPerHundredth);
    }
    record.Short(u"SpacingUnit", unit);
  }
  out.Put(name, nested);
}

// Applies the rules of one setting on a working copy; the first refusal
// ends the whole update with its code.
class SettingsUpdate {
 public:
  bool changed = false;
  int32_t error = 0;

  template <typename T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    changed = true;
  }
  // Keeps the first code and returns false, so a rule can end with "return Refuse()" and the
  // caller stops there.
  bool Refuse(int32_t code = kRecordInvalidValue) {
    if (error == 0) error = code;
    return false;
  }

  // Takes a new paper when the name differs from the present one; an absent or equal name leaves
  // the paper alone and the printer block unread. If a block comes with the name, it supplies the
  // paper and the name is not looked up. Otherwise the printer picks the paper by name, and its
  // nonzero code becomes the error.
  bool Paper(const NamedRecordReader& in, const char16_t* nameKey, const char16_t* infoKey,
             PrinterInformation& paper) {
    const std::optional<std::u16string> name = in.Text(nameKey);
    if (!name || *name == PaperNameOf(paper)) return true;
    if (const ScriptValue* info = in.Find(infoKey)) {
      SprBytesHolder bytes{};
      SprValueToBytes(info, &bytes);
      const bool whole = bytes.length >= kRecordPrinterBlockBytes;
      PrinterInformation taken;
      // The paper is built into a local before the bytes are freed, and the bytes are freed before
      // a refusal can return, so both outcomes release them once.
      if (whole) taken = CPageSetup::PrinterFromBlock(static_cast<const uint8_t*>(bytes.bytes));
      if (bytes.bytes) SprBytesFree(bytes.length, bytes.bytes);
      if (!whole) return Refuse();
      paper = taken;
      changed = true;
      return true;
    }
    const int code = PRN_SelectPaperByName(&paper, name->c_str());
    if (code != 0) return Refuse(code);
    changed = true;
    return true;
  }

  bool Margin(const NamedRecordReader& in, const char16_t* name, int32_t& field) {
    const std::optional<double> value = in.Real(name);
    if (!value) return true;
    if (*value < 0) return Refuse();
    // Truncates to whole 1/100 mm: 12.345 is stored as 1234. Negative values were refused above,
    // so this cuts downwards.
    Store(field, static_cast<int32_t>(std::trunc(*value * kHundredthsPerMillimetre)));
    return true;
  }

  // Returns true in every case and cannot refuse, so callers ignore the result. A given value is
  // stored as exactly 1 or 0.
  bool Flag(const NamedRecordReader& in, const char16_t* name, int32_t& field) {
    const ScriptValue* value = in.Find(name);
    if (value) Store(field, value->ToBoolean() ? 1 : 0);
    return true;
  }

  // Changes the style in place, field by field. A refusal can leave it half changed, which does no
  // harm only because the style belongs to the working copy of SetFromRecord. Names that are
  // absent keep their present value.
  bool CharStyle(const NamedRecordReader& outer, const char16_t* name,
                 CPageSetup::CharStyleRecord& style) {
    const ScriptValue* value = outer.Find(name);
    if (!value) return true;
    if (value->Type() != ScriptType::Record) return Refuse();
    const NamedRecordReader in(*value);
    uint8_t* s = style.data();
    uint8_t* latin = s + CPageSetup::kStyleLatinFontAt;
    // The font is analysed only if its text differs from what a read shows, so a record handed
    // back unaltered does not rewrite it.
    if (const auto kanji = in.Text(u"KanjiFont"); kanji && *kanji != FontTextAt(s)) {
      if (!TexAnalyzeText(0, kanji->c_str(), s)) return Refuse();
      changed = true;
    }
    const bool follows = shared::ReadI16LE(s + CPageSetup::kStyleFollowAt) != 0;
    // The comparison uses the text that WriteCharStyle would show, including the fixed text for a
    // following font, and not the raw Latin font.
    const std::u16string latinShown = follows ? kFollowsKanjiFont : FontTextAt(latin);
    if (const auto alphabet = in.Text(u"AlphabetFont"); alphabet && *alphabet != latinShown) {
      if (*alphabet == kFollowsKanjiFont) {
        std::copy_n(s, CPageSetup::kStyleLatinFontAt, latin);
        shared::PutI16LE(s + CPageSetup::kStyleFollowAt, 1);
      } else {
        if (!TexAnalyzeText(0, alphabet->c_str(), latin)) return Refuse();
        shared::PutI16LE(s + CPageSetup::kStyleFollowAt, 0);
        changed = true;
      }
    }
    if (const auto points = in.Real(u"Size")) {
      if (*points < kSmallestCharPoints || *points > kLargestCharPoints) return Refuse();
      // The limits are tested in points, but the change is judged in stored units: 12 and 12.01
      // points both truncate to 423, so going from one to the other changes nothing.
      const auto size = static_cast<int32_t>(std::trunc(*points * kHundredthsPerPoint));
      if (size != shared::ReadI32LE(s + CPageSetup::kStyleSizeAt)) {
        shared::PutI32LE(s + CPageSetup::kStyleSizeAt, size);
        changed = true;
      }
    }
    if (const auto spacing = in.Real(u"Spacing")) {
      // A unit missing from the record is taken from the style. The unit is looked at only when
      // Spacing is present, so SpacingUnit alone has no effect.
      const int32_t unit =
          in.Long(u"SpacingUnit").value_or(shared::ReadI16LE(s + CPageSetup::kStyleSpacingUnitAt));
      int32_t stored = 0;
      // The limits depend on the unit: up to 200 for plain numbers, up to 50 for millimetres. A
      // value of 1.5 is stored as 1 in unit 1 and as 150 in unit 2, and a unit other than these
      // two is refused.
      if (unit == kSpacingPlain && *spacing >= 0 && *spacing <= kLargestPlainSpacing) {
        stored = static_cast<int32_t>(std::trunc(*spacing));
      } else if (unit == kSpacingMillimetres && *spacing >= 0 &&
                 *spacing <= kLargestSpacingMillimetres) {
        stored = static_cast<int32_t>(std::trunc(*spacing * kHundredthsPerMillimetre));
      } else {
        return Refuse();
      }
      // Value and unit are compared and written together, because a number such as 100 means
      // something else when the unit changes.
      if (stored != shared::ReadI32LE(s + CPageSetup::kStyleSpacingAt) ||
          unit != shared::ReadI16LE(s + CPageSetup::kStyleSpacingUnitAt)) {
        shared::PutI32LE(s + CPageSetup::kStyleSpacingAt, stored);
        shared::PutI16LE(s + CPageSetup::kStyleSpacingUnitAt, static_cast<int16_t>(unit));
        changed = true;
      }
    }
    return true;
  }
};

// All settings, in the order the record names them; false at the first
// refusal.
bool ApplyNamedValues(const NamedRecordReader& in, CPageSetup& work, SettingsUpdate& u) {
  CPageSetup::Values& v = work.m_values;
  if (!u.Paper(in, u"PaperName", u"PaperInfo", v.paper)) return false;
  if (!u.Margin(in, u"TopMargin", v.topMargin) || !u.Margin(in, u"BottomMargin", v.bottomMargin) ||
      !u.Margin(in, u"LeftMargin", v.leftMargin) || !u.Margin(in, u"RightMargin", v.rightMargin)) {
    return false;
  }
  if (const auto position = in.Long(u"PageNumberPosition")) {
    // Tested as a 32-bit number before the cast, so a large number cannot be cut down to a
    // permitted position.
    if (std::ranges::find(kPageNumberPositions, *position) == std::end(kPageNumberPositions)) {
      return u.Refuse();
    }
    u.Store(v.pageNumberPosition, static_cast<int16_t>(*position));
  }
  if (!u.Margin(in, u"PageNumberMargin", v.pageNumberMargin)) return false;
  if (const auto decoration = in.Text(u"PageNumberDecoration");
      decoration && *decoration != work.Decoration()) {
    work.SetDecoration(*decoration);
    u.changed = true;
  }
  if (const auto initial = in.Long(u"InitialPageNumber")) {
    // Both limits fit in 16 bits, which makes the cast below lossless.
    if (*initial < kSmallestInitialPage || *initial > kLargestInitialPage) return u.Refuse();
    u.Store(v.initialPageNumber, static_cast<int16_t>(*initial));
  }
  if (!u.CharStyle(in, u"PageNumberCharStyle", v.pageNumberStyle)) return false;
  u.Flag(in, u"LinePatternStretch", v.linePatternStretch);
  if (const auto pattern = in.Long(u"PaintPattern")) {
    if (*pattern != 1 && *pattern != 2) return u.Refuse();
    u.Store(v.paintPattern, static_cast<int16_t>(*pattern));
  }
  u.Flag(in, u"TopOrnament", v.topOrnament);
  if (!u.Margin(in, u"TopOrnamentMargin", v.topOrnamentMargin)) return false;
  u.Flag(in, u"BottomOrnament", v.bottomOrnament);
  if (!u.Margin(in, u"BottomOrnamentMargin", v.bottomOrnamentMargin)) return false;
  for (size_t slot = 0; slot < CPageSetup::kOrnamentCount; ++slot) {
    const auto text = in.Text(kOrnamentNames[slot]);
    // An absent text and an equal one are both passed over; only a differing text is set and
    // counts as a change.
    if (!text || *text == work.GetOrnamentText(slot)) continue;
    work.SetOrnamentText(slot, *text);
    u.changed = true;
  }
  if (!u.CharStyle(in, u"OrnamentCharStyle", v.ornamentStyle)) return false;
  u.Flag(in, u"isDevide", v.dividedPrinting);
  // The paper for divided printing follows the same rule as the main one, with its own pair of
  // names, and is checked even when isDevide is off.
  if (!u.Paper(in, u"DevidePaperName", u"DevidePaperInfo", v.dividedPaper)) return false;
  if (!u.Margin(in, u"BwTopMargin", v.dividedTopMargin) ||
      !u.Margin(in, u"BwBottomMargin", v.dividedBottomMargin) ||
      !u.Margin(in, u"BwLeftMargin", v.dividedLeftMargin) ||
      !u.Margin(in, u"BwRightMargin", v.dividedRightMargin)) {
    return false;
  }
  if (const auto across = in.Long(u"XPaperCount")) {
    u.Store(v.sheetsAcross, static_cast<uint8_t>(*across));
  }
  if (const auto down = in.Long(u"YPaperCount")) u.Store(v.sheetsDown, static_cast<uint8_t>(*down));
  // Raises 0 to 1 so that there is at least one sheet in each direction. This runs even if the
  // record names neither count.
  v.sheetsAcross = std::max<uint8_t>(v.sheetsAcross, 1);
  v.sheetsDown = std::max<uint8_t>(v.sheetsDown, 1);
  return true;
}

}  // namespace page_setup_record

using namespace page_setup_record;

// Writes under the names that ApplyNamedValues looks up, so a macro can read the record, alter
// some values and assign it back. PaperInfo and DevidePaperInfo are accepted on writing but not
// given here. A name changed on one side has to be changed on the other.
void CPageSetup::GetAsRecord(ScriptValue* result) const {
  NamedRecordWriter out(result);
  const Values& v = m_values;
  out.Text(u"PaperName", PaperNameOf(v.paper));
  out.Millimetres(u"TopMargin", v.topMargin);
  out.Millimetres(u"BottomMargin", v.bottomMargin);
  out.Millimetres(u"LeftMargin", v.leftMargin);
  out.Millimetres(u"RightMargin", v.rightMargin);
  out.Short(u"PageNumberPosition", v.pageNumberPosition);
  out.Millimetres(u"PageNumberMargin", v.pageNumberMargin);
  out.Text(u"PageNumberDecoration", Decoration());
  out.Short(u"InitialPageNumber", v.initialPageNumber);
  WriteCharStyle(out, u"PageNumberCharStyle", v.pageNumberStyle);
  out.Boolean(u"LinePatternStretch", v.linePatternStretch);
  out.Short(u"PaintPattern", v.paintPattern);
  out.Boolean(u"TopOrnament", v.topOrnament);
  out.Millimetres(u"TopOrnamentMargin", v.topOrnamentMargin);
  // The top texts stand directly behind the top ornament's settings; the bottom ones follow their
  // own group below.
  for (size_t slot = 0; slot < 3; ++slot) out.Text(kOrnamentNames[slot], GetOrnamentText(slot));
  out.Boolean(u"BottomOrnament", v.bottomOrnament);
  out.Millimetres(u"BottomOrnamentMargin", v.bottomOrnamentMargin);
  for (size_t slot = 3; slot < kOrnamentCount; ++slot) {
    out.Text(kOrnamentNames[slot], GetOrnamentText(slot));
  }
  WriteCharStyle(out, u"OrnamentCharStyle", v.ornamentStyle);
  out.Boolean(u"isDevide", v.dividedPrinting);
  out.Text(u"DevidePaperName", PaperNameOf(v.dividedPaper));
  out.Millimetres(u"BwTopMargin", v.dividedTopMargin);
  out.Millimetres(u"BwBottomMargin", v.dividedBottomMargin);
  out.Millimetres(u"BwLeftMargin", v.dividedLeftMargin);
  out.Millimetres(u"BwRightMargin", v.dividedRightMargin);
  out.Byte(u"XPaperCount", v.sheetsAcross);
  out.Byte(u"YPaperCount", v.sheetsDown);
}

// The rules run on a copy of the settings, which replaces them only when
// every value was taken.
int32_t CPageSetup::SetFromRecord(const ScriptValue& record, bool* changed) {
  *changed = false;
  if (record.Type() != ScriptType::Record) return kRecordInvalidValue;
  // The copy is made by a round trip through the byte block. The texts of the ornament slots are
  // then set one by one, because the rules compare each new text with the one in the copy.
  CPageSetup work;
  Block block{};
  WriteBlock(block);
  work.ReadBlock(block);
  for (size_t slot = 0; slot < kOrnamentCount; ++slot) {
    work.SetOrnamentText(slot, GetOrnamentText(slot));
  }
  SettingsUpdate update;
  // Each false comes through Refuse with a nonzero code, so the error returned here cannot be
  // mistaken for the 0 of success.
  if (!ApplyNamedValues(NamedRecordReader(record), work, update)) return update.error;
  // Success without a difference leaves m_values alone and *changed false, which lets the caller
  // skip Apply.
  if (!update.changed) return 0;
  // Only the settings are replaced here. Fitting them to the printer and updating the document are
  // left to the caller, as SetTextDrawingStyle does with Apply.
  m_values = std::move(work.m_values);
  *changed = true;
  return 0;
}
