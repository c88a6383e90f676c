/*
 * Runs the page style dialog as one round trip: the page setup's style record is read into plain
 * dialog fields, the dialog edits them, and after OK or print a fresh record built from them
 * replaces the old style. Lengths are whole hundredths in the dialog and fractional numbers in the
 * record, so each load conversion has an inverse on the save side and the two must change
 * together. The paper name has to be loaded first, because the paper's values are looked up by it
 * and they in turn decide which tabs are enabled. Any other dialog result returns before anything
 * is saved.
 */
#include "DrawingStyleCommand.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/OldMacroLibrary.h"
#include "../proxies/PrintObjectProxies.h"
#include "../proxies/ScriptCalls.h"
#include "CommandLayer.h"
#include "bwpre/Convert.h"
#include "shared/CommandTableEntry.h"
#include "shared/ScriptBuffer.h"
#include "shared/ScriptString.h"

namespace core {

namespace {

using shared::OwnedScriptValue;
using shared::ScriptArg;
using shared::ScriptValue;

constexpr uint32_t kPrintCommand = 10;
// The spacing unit kept as it is in the page setup's unit setting.
constexpr int16_t kKeptSpacingUnit = 4;
// The spacing unit whose spacing is a whole number.
constexpr int16_t kWholeSpacingUnit = 1;

// The record codes of the page-number positions, by list index.
constexpr int16_t kPageNumberCodes[] = {0, 7, 11, 8, 5, 10, 6};

// The position in this table is also the index into the dialog's pageMargins. Load and save both
// walk it, so reordering the keys alone would put a margin in the wrong field.
const char16_t* const kMarginKeys[] = {u"TopMargin", u"BottomMargin", u"LeftMargin",
                                       u"RightMargin"};
const char16_t* const kDevideMarginKeys[] = {u"BwTopMargin", u"BwBottomMargin", u"BwLeftMargin",
                                             u"BwRightMargin"};
const char16_t* const kTopOrnamentKeys[] = {u"TopLeftOrnament", u"TopCenterOrnament",
                                            u"TopRightOrnament"};
// These share one dialog array with the top ornaments: the top keys use ornaments 0 to 2, and
// these use 3 to 5.
const char16_t* const kBottomOrnamentKeys[] = {u"BottomLeftOrnament", u"BottomCenterOrnament",
                                               u"BottomRightOrnament"};

// A member of a record; empty when the record lacks it or cannot be read.
void ReadMember(const ScriptValue& record, const char16_t* key, OwnedScriptValue& member) {
  // The holder is reused from one read to the next and the lookup's result is not checked, so it
  // is emptied first; otherwise a missing member would show the previous member's value.
  member.Clear();
  member.SetEmpty();
  const ScriptArg name = ScriptArg::InitWideString(key);
  const ScriptArg* keys[] = {&name};
  shared::TryGetRecordMember(record, &member, 1, keys);
}

std::u16string TextOf(const ScriptValue& value) {
  shared::CScriptString text;
  SprToString(&value, &text);
  // The view points into the local script string, so the characters are copied out before that
  // string is destroyed.
  return std::u16string(text.View());
}

// A text cut to a field of units UTF-16 units with its terminator.
std::u16string CutToField(std::u16string text, size_t units) {
  // The terminator takes one of the units, so a field of 32 units keeps at most 31 characters'
  // units. The count must be at least 1, since 0 would wrap around and cut nothing.
  if (text.size() > units - 1) text.resize(units - 1);
  return text;
}

// A value kept in hundredths, truncated toward zero; a value a 32-bit
// integer cannot hold (or not a number) is kept as 0.
int32_t Hundredths(double value) {
  const double scaled = std::trunc(value * 100);
  // The range is tested before the cast because converting an out-of-range double to an integer is
  // undefined. The test is written negated so that not-a-number, for which both comparisons are
  // false, also gives 0. In range, 12.345 becomes 1234 and -0.015 becomes -1.
  if (!(scaled >= INT32_MIN && scaled <= INT32_MAX)) return 0;
  return static_cast<int32_t>(scaled);
}

// The same truncation and range rule as Hundredths but without the scaling, for values the caller
// has already converted.
int32_t TruncatedToInt(double value) {
  const double truncated = std::trunc(value);
  if (!(truncated >= INT32_MIN && truncated <= INT32_MAX)) return 0;
  return static_cast<int32_t>(truncated);
}

// Reads members of the style record in the order the sheet takes them.
class StyleReader {
 public:
  // Only a reference is kept, so the record must outlive the reader.
  explicit StyleReader(const ScriptValue& record) : record_(record) {}
  // The result refers to the reader's single value slot and holds only until the next read through
  // the same reader. A caller that needs two members must convert or copy the first before reading
  // the second.
  const ScriptValue& Read(const char16_t* key) {
    ReadMember(record_, key, value_);
    return value_;
  }
  std::u16string Text(const char16_t* key) { return TextOf(Read(key)); }
  bool Boolean(const char16_t* key) { return Read(key).ToBoolean(); }
  int32_t Long(const char16_t* key) { return Read(key).ToLong(); }
  int16_t Short(const char16_t* key) { return Read(key).ToShortChecked(); }
  int32_t Hundredths(const char16_t* key) { return core::Hundredths(Read(key).ToReal()); }

 private:
  const ScriptValue& record_;
  OwnedScriptValue value_;
};

// Writes members into a new record; a failed write is left.
class StyleWriter {
 public:
  // The value has to be made a record before the first Put can set a member in it.
  StyleWriter() { record_.InitRecord(); }
  void Put(const char16_t* key, const ScriptArg& value) {
    const ScriptArg name = ScriptArg::InitWideString(key);
    const ScriptArg* keys[] = {&name};
    shared::TrySetRecordMember(&record_, value, 1, keys);
  }
  void Text(const char16_t* key, const std::u16string& text) {
    Put(key, ScriptArg::InitWideString(text.c_str()));
  }
  void Boolean(const char16_t* key, bool value) { Put(key, ScriptArg::InitBool(value)); }
  void Long(const char16_t* key, int32_t value) { Put(key, ScriptArg::InitLong(value)); }
  void Short(const char16_t* key, int16_t value) { Put(key, ScriptArg::InitShort(value)); }
  // The inverse of the reader's Hundredths: 1250 is written as 12.5.
  void FromHundredths(const char16_t* key, int32_t value) {
    Put(key, ScriptArg::InitDouble(value * 0.01));
  }
  void Bytes(const char16_t* key, const std::array<uint8_t, kPaperInfoBytes>& bytes) {
    // Marked owned so that the record takes a copy of the bytes (a
    // borrowed block would be kept by reference and outlive the sheet);
    // the holder itself frees nothing.
    SprBytesHolder holder{kSprBytesOwned, static_cast<uint32_t>(bytes.size()),
                          const_cast<uint8_t*>(bytes.data())};
    Put(key, ScriptArg::InitBytes(&holder));
  }
  void Record(const char16_t* key, const ScriptValue& record) {
    Put(key, ScriptArg::InitRecord(&record));
  }
  const ScriptValue& Value() const { return record_; }

 private:
  OwnedScriptValue record_;
};

// The paper's measures and type from the shared paper collection; a paper
// the collection does not know leaves them as they are.
// A style may name a paper the collection no longer has (the collection
// answers an error): its values are dropped like those of no paper.
void LoadPaperValues(CDrawingStyleDialog& dialog) {
  // The fields are assigned one by one, so an error partway keeps those already set.
  try {
    CPaperInformationsProxy papers;
    if (!papers.Object()) return;
    IScriptObject* item = papers.Item(ScriptArg::InitWideString(dialog.paperName.c_str()));
    CPaperInformationProxy paper(item, TRUE);
    if (!paper.Object()) return;
    dialog.paperMeasure16 = Hundredths(paper.GetMeasure16());
    dialog.paperMeasure17 = Hundredths(paper.GetMeasure17());
    dialog.isTackPaper = paper.GetPaperType() == kTackPaperType;
  } catch (...) {
    // The exception ends here and the resulting code is dropped, so an unknown paper does not stop
    // the rest of the style from loading.
    ErrorCodeFromException(std::current_exception());
  }
}

// Tack-seal papers have no page numbers, headers or footers: their tabs
// are disabled. Otherwise a tab already made is enabled unless current.
void EnableStyleTabs(CDrawingStyleDialog& dialog) {
  for (int tab : {kPageNumberTab, kOrnamentTab}) {
    if (dialog.isTackPaper) {
      // Disabling is asked for whether or not the tab has been made yet, while enabling below is
      // limited to existing tabs.
      dialog.EnablePage(tab, FALSE);
    } else if (dialog.PageExists(tab) && dialog.CurrentPage() != tab) {
      dialog.EnablePage(tab, TRUE);
    }
  }
}

// The undefined paper's name, compared over the shorter of the two.
bool IsUndefinedPaper(const std::u16string& name) {
  const std::u16string_view undefined(kUndefinedPaperName);
  // Either text may be a prefix of the other: a name that continues after the undefined name
  // matches, and so does an empty name, for which no units are compared.
  const size_t n = std::min(name.size(), undefined.size());
  return name.compare(0, n, undefined.substr(0, n)) == 0;
}

}  // namespace

// Searches the table for the code, so code 8 gives index 3. The -1 for an unknown code lets the
// load keep the dialog's own starting position.
int16_t PageNumberIndexOfCode(int16_t code) {
  for (size_t i = 0; i < std::size(kPageNumberCodes); ++i) {
    if (kPageNumberCodes[i] == code) return static_cast<int16_t>(i);
  }
  return -1;
}

int16_t PageNumberCodeOfIndex(int16_t index) {
  // An index outside the list falls back to 0, which is also the code of the first entry.
  if (index < 0 || static_cast<size_t>(index) >= std::size(kPageNumberCodes)) return 0;
  return kPageNumberCodes[index];
}

void SplitFontName(const ScriptValue& value, std::u16string& face, std::u16string& extra) {
  const std::u16string text = TextOf(value);
  // Only the first comma separates: "A,B,C" gives the face "A" and the extra "B,C". Each part is
  // then cut to its own field.
  const size_t comma = text.find(u',');
  if (comma == std::u16string::npos) {
    face = CutToField(text, kFontNameUnits);
    extra.clear();
    return;
  }
  face = CutToField(text.substr(0, comma), kFontNameUnits);
  extra = CutToField(text.substr(comma + 1), kFontNameUnits);
}

std::u16string JoinFontName(const std::u16string& face, const std::u16string& extra) {
  // The comma is added only when there is a second part, so a single font name comes back from a
  // split and join without a trailing comma.
  return extra.empty() ? face : face + u"," + extra;
}

void ReadCharStyle(const ScriptValue& record, CharStyleRecord& style) {
  StyleReader reader(record);
  SplitFontName(reader.Read(u"KanjiFont"), style.kanjiFace, style.kanjiExtra);
  SplitFontName(reader.Read(u"AlphabetFont"), style.alphaFace, style.alphaExtra);
  // The record holds points and the dialog whole hundredths of a millimetre, with the fraction
  // dropped: 10.5 points is about 370.4 and is kept as 370.
  style.size = TruncatedToInt(reader.Read(u"Size").ToReal() * kPointsToHundredthMillimetres);
  style.spacingUnit = reader.Short(u"SpacingUnit");
  // The unit must be read before this, both because it decides the conversion and because a later
  // read would replace the value this reference points to. A spacing of 1.25 is kept as 125, but
  // in the whole-number unit 3 stays 3.
  const ScriptValue& spacing = reader.Read(u"Spacing");
  style.spacing =
      style.spacingUnit == kWholeSpacingUnit ? spacing.ToLong() : Hundredths(spacing.ToReal());
}

void WriteCharStyle(const CharStyleRecord& style, ScriptValue& holder) {
  StyleWriter writer;
  writer.Text(u"KanjiFont", JoinFontName(style.kanjiFace, style.kanjiExtra));
  writer.Text(u"AlphabetFont", JoinFontName(style.alphaFace, style.alphaExtra));
  // Points to a tenth: (size x 72 + 177) div 254 tenths.
  const int64_t tenths = (static_cast<int64_t>(style.size) * 72 + 177) / 254;
  // The added 177 makes up for the fraction lost on loading, which is under 0.29 of a tenth. For
  // 370, (26640 + 177) div 254 is 105, so 10.5 points is restored; without it the division would
  // give 104. The 64-bit product keeps a large size from overflowing.
  writer.Put(u"Size", ScriptArg::InitDouble(static_cast<double>(tenths) * 0.1));
  if (style.spacingUnit == kWholeSpacingUnit) {
    writer.Long(u"Spacing", style.spacing);
  } else {
    writer.Put(u"Spacing", ScriptArg::InitDouble(style.spacing * 0.01));
  }
  writer.Short(u"SpacingUnit", style.spacingUnit);
  // The writer's record ends with this function, so the caller's holder is emptied and given its
  // own copy.
  holder.Clear();
  holder.Copy(writer.Value());
}

int LoadDrawingStyle(CDrawingStyleDialog& dialog, const CPageSetupProxy& pageSetup) {
  // The image's first bytes; a shorter image leaves the rest zero.
  std::array<uint8_t, kPageSetupImageBytes> image{};
  {
    shared::CScriptBuffer bytes;
    pageSetup.GetxbwBinaryData(bytes);
    if (bytes.Data()) {
      // The smaller length bounds both sides: a short image is not read past its end, and a long
      // one does not overrun the array.
      std::memcpy(image.data(), bytes.Data(), std::min<size_t>(bytes.Length(), image.size()));
    }
  }
  std::copy_n(image.begin(), kPaperInfoBytes, dialog.paperInfo.begin());
  std::copy_n(image.begin() + kDevidePaperInfoOffset, kPaperInfoBytes,
              dialog.devidePaperInfo.begin());

  OwnedScriptValue style;
  pageSetup.GetTextDrawingStyle(style);
  StyleReader read(style);
  // The next two calls depend on this order: the paper is looked up by the name stored here, and
  // the tabs follow the paper type that lookup finds.
  dialog.paperName = CutToField(read.Text(u"PaperName"), kPaperNameUnits);
  LoadPaperValues(dialog);
  EnableStyleTabs(dialog);
  dialog.devidePaperName = CutToField(read.Text(u"DevidePaperName"), kPaperNameUnits);
  dialog.isDevide = read.Boolean(u"IsDevide");
  dialog.xPaperCount = read.Long(u"XPaperCount");
  dialog.yPaperCount = read.Long(u"YPaperCount");
  for (size_t i = 0; i < 4; ++i) dialog.devideMargins[i] = read.Hundredths(kDevideMarginKeys[i]);
  for (size_t i = 0; i < 4; ++i) dialog.pageMargins[i] = read.Hundredths(kMarginKeys[i]);
  const int16_t index = PageNumberIndexOfCode(read.Short(u"PageNumberPosition"));
  // An unknown code leaves the position the dialog started with.
  if (index >= 0) dialog.pageNumberPosition = index;
  dialog.pageNumberMargin = read.Hundredths(u"PageNumberMargin");
  dialog.pageNumberDecoration = CutToField(read.Text(u"PageNumberDecoration"), kDecorationUnits);
  dialog.initialPageNumber = read.Short(u"InitialPageNumber");
  // The record passed in lives in this reader's slot. That works because ReadCharStyle reads the
  // members through a reader of its own and leaves this slot alone.
  ReadCharStyle(read.Read(u"PageNumberCharStyle"), dialog.pageNumberCharStyle);
  dialog.linePatternStretch = read.Boolean(u"LinePatternStretch") ? 1 : 0;
  dialog.paintPattern = read.Short(u"PaintPattern");
  dialog.topOrnament = read.Boolean(u"TopOrnament") ? 1 : 0;
  dialog.topOrnamentMargin = read.Hundredths(u"TopOrnamentMargin");
  for (size_t i = 0; i < 3; ++i) {
    dialog.ornaments[i] = CutToField(read.Text(kTopOrnamentKeys[i]), kOrnamentUnits);
  }
  dialog.bottomOrnament = read.Boolean(u"BottomOrnament") ? 1 : 0;
  dialog.bottomOrnamentMargin = read.Hundredths(u"BottomOrnamentMargin");
  for (size_t i = 0; i < 3; ++i) {
    dialog.ornaments[3 + i] = CutToField(read.Text(kBottomOrnamentKeys[i]), kOrnamentUnits);
  }
  ReadCharStyle(read.Read(u"OrnamentCharStyle"), dialog.ornamentCharStyle);

  // The page setup counts these units from 1 and the dialog from 0, so a stored 1 becomes 0 here
  // and is raised again on saving.
  dialog.marginUnit = static_cast<int16_t>(pageSetup.GetxbwDialogMarginUnit() - 1);
  dialog.charSizeUnit = static_cast<int16_t>(pageSetup.GetxbwDialogCharSizeUnit() - 1);
  const int16_t spacingUnit = pageSetup.GetxbwDialogSpacingUnit();
  // Units 1, 2 and 3 become 0, 1 and 2, while 4 stays 4. The spacing unit inside a character style
  // is not shifted this way.
  dialog.spacingUnit =
      spacingUnit == kKeptSpacingUnit ? spacingUnit : static_cast<int16_t>(spacingUnit - 1);
  return 1;
}

int SaveDrawingStyle(const CDrawingStyleDialog& dialog, const CPageSetupProxy& pageSetup,
                     int32_t paperInfoEdited) {
  // Only the exact value 1 counts as edited; any other number leaves both paper blocks out.
  const bool edited = paperInfoEdited == 1;
  StyleWriter write;
  write.Text(u"PaperName", dialog.paperName);
  // The raw block is written only for an edited, undefined paper. Otherwise the new record has no
  // PaperInfo member and carries just the name.
  if (edited && IsUndefinedPaper(dialog.paperName)) write.Bytes(u"PaperInfo", dialog.paperInfo);
  write.Boolean(u"IsDevide", dialog.isDevide != FALSE);
  write.Text(u"DevidePaperName", dialog.devidePaperName);
  if (edited && IsUndefinedPaper(dialog.devidePaperName)) {
    write.Bytes(u"DevidePaperInfo", dialog.devidePaperInfo);
  }
  write.Long(u"XPaperCount", dialog.xPaperCount);
  write.Long(u"YPaperCount", dialog.yPaperCount);
  for (size_t i = 0; i < 4; ++i)
    write.FromHundredths(kDevideMarginKeys[i], dialog.devideMargins[i]);
  for (size_t i = 0; i < 4; ++i) write.FromHundredths(kMarginKeys[i], dialog.pageMargins[i]);
  write.Short(u"PageNumberPosition", PageNumberCodeOfIndex(dialog.pageNumberPosition));
  write.FromHundredths(u"PageNumberMargin", dialog.pageNumberMargin);
  write.Text(u"PageNumberDecoration", dialog.pageNumberDecoration);
  write.Long(u"InitialPageNumber", dialog.initialPageNumber);
  {
    // The record argument is made from this value's address, so the value must stay alive until
    // the write has returned.
    OwnedScriptValue charStyle;
    WriteCharStyle(dialog.pageNumberCharStyle, charStyle);
    write.Record(u"PageNumberCharStyle", charStyle);
  }
  write.Boolean(u"LinePatternStretch", dialog.linePatternStretch != 0);
  write.Short(u"PaintPattern", dialog.paintPattern);
  write.Boolean(u"TopOrnament", dialog.topOrnament != 0);
  write.FromHundredths(u"TopOrnamentMargin", dialog.topOrnamentMargin);
  for (size_t i = 0; i < 3; ++i) write.Text(kTopOrnamentKeys[i], dialog.ornaments[i]);
  write.Boolean(u"BottomOrnament", dialog.bottomOrnament != 0);
  write.FromHundredths(u"BottomOrnamentMargin", dialog.bottomOrnamentMargin);
  for (size_t i = 0; i < 3; ++i) write.Text(kBottomOrnamentKeys[i], dialog.ornaments[3 + i]);
  {
    OwnedScriptValue charStyle;
    WriteCharStyle(dialog.ornamentCharStyle, charStyle);
    write.Record(u"OrnamentCharStyle", charStyle);
  }

  // The style is handed over in one call once every member is in place. The unit settings follow
  // it, so an error thrown here leaves them unchanged.
  pageSetup.SetTextDrawingStyle(ScriptArg::InitRecord(&write.Value()));
  pageSetup.SetxbwDialogMarginUnit(static_cast<int16_t>(dialog.marginUnit + 1));
  pageSetup.SetxbwDialogCharSizeUnit(static_cast<int16_t>(dialog.charSizeUnit + 1));
  // Undoes the shift made on loading, with 4 again passed through as it is.
  pageSetup.SetxbwDialogSpacingUnit(dialog.spacingUnit == kKeptSpacingUnit
                                        ? kKeptSpacingUnit
                                        : static_cast<int16_t>(dialog.spacingUnit + 1));
  return 1;
}

int DrawingStyleCommand(uint32_t) {
  CDrawingStyleDialog dialog;
  const CPageSetupProxy pageSetup;
  // The tab a macro asked for is used once.
  struct ResetInitialTab {
    // As a destructor this also runs when the dialog is cancelled or when loading or saving
    // throws, so a requested tab cannot carry over to the next run.
    ~ResetInitialTab() { SetOldMacroKeptValue(kDrawingStyleInitialTabCode, 0); }
  } resetInitialTab;
  LoadDrawingStyle(dialog, pageSetup);
  dialog.initialTab = OldMacroKeptValue(kDrawingStyleInitialTabCode);
  const int result = RunDialogById(kDrawingStyleDialogId, &dialog, nullptr);
  // Printing from the dialog counts as acceptance, so both results go on to save.
  if (result != IDOK && result != kDrawingStylePrintResult) return shared::kCommandCancelled;
  SaveDrawingStyle(dialog, pageSetup, dialog.paperInfoEdited);
  // The save has to come first so that the print command finds the new style in the page setup. If
  // no handler is registered, the command still ends as done.
  if (result == kDrawingStylePrintResult) {
    // The print command's own answer is not this command's.
    if (const shared::CommandHandler print = FindCommandHandler(kPrintCommand))
      print(kPrintCommand);
  }
  return shared::kCommandDone;
}

}  // namespace core
