// Names of planes and background pages, page designations, plane values,
// link-source locations and the font check.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/DravDoc.h"
#include "shell/services/FontText.h"
#include "shell/PlaneValues.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "shared/ScriptString.h"

namespace {

// Checks how a document turns texts and numbers into pages, planes, masks and rectangles, and how
// its name lists shift. Each document test builds its own CDravDoc through NewNamesDocument; the
// owning pointer ends it with InternalRelease instead of delete. NamesText wraps literals as
// script values for the parsers that take one. The FontChecks tests need no document and call free
// font functions directly.
struct ReleaseNamesDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using NamesDocPtr = std::unique_ptr<CDravDoc, ReleaseNamesDoc>;

// InitializeData gives the document its 8 background pages and 99 pages; the expected page numbers
// below rest on those sizes.
NamesDocPtr NewNamesDocument() {
  NamesDocPtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

// A text value, released with the object.
struct NamesText {
  explicit NamesText(const char16_t* text) {
    value.InitFromScriptString(shared::CScriptString(text));
  }
  ~NamesText() { value.Clear(); }
  // Copying is barred so that one text value is cleared by one object.
  NamesText(const NamesText&) = delete;
  NamesText& operator=(const NamesText&) = delete;
  shared::ScriptValue value;
};

// Background page k comes back as k - 8, so B3 is -5 and B8 is 0, while ordinary pages keep 1 to
// 99. P0995 still gives 99, so the digit after 099 does not count, whereas the bare 0042 is read
// to its end as 42. A lower-case letter is refused.
TEST(DravDocNames, PageDesignations) {
  NamesDocPtr doc = NewNamesDocument();
  struct Case {
    const char16_t* text;
    int result;
    int16_t page;
  };
  for (const Case& c :
       {Case{u"B3", 1, -5}, Case{u"B8", 1, 0}, Case{u"P99", 1, 99}, Case{u"P0995", 1, 99},
        Case{u"0042", 1, 42}, Case{u"P0", 0, 0}, Case{u"P100", 0, 0}, Case{u"B9", 0, 0},
        Case{u"p3", 0, 0}, Case{u"", 0, 0}, Case{u"X1", 0, 0}}) {
    SCOPED_TRACE(std::u16string(c.text).size());
    int16_t page = 0;
    EXPECT_EQ(doc->ParsePageDesignation(NamesText(c.text).value, &page), c.result);
    // The page is compared only after success; for a refused text this test demands nothing of the
    // output.
    if (c.result) {
      EXPECT_EQ(page, c.page);
    }
  }
  // A numeric value passes through in the same numbering: -3 stands for background page 5 (5 - 8).
  shared::ScriptValue number;
  number.SetShort(-3);
  int16_t page = 0;
  EXPECT_EQ(doc->ParsePageDesignation(number, &page), 1);
  EXPECT_EQ(page, -3);
}

TEST(DravDocNames, BackPageAndPlaneNamesAreCutTo16Characters) {
  NamesDocPtr doc = NewNamesDocument();
  const std::u16string twenty = u"ABCDEFGHIJKLMNOPQRST";
  EXPECT_EQ(doc->SetBackPageName(3, twenty), TRUE);
  std::u16string name;
  EXPECT_EQ(doc->GetBackPageName(3, &name), TRUE);
  EXPECT_EQ(name, twenty.substr(0, 16));
  // Background names exist for 1 to 8 and plane names up to 14; the numbers just outside are
  // refused.
  EXPECT_EQ(doc->SetBackPageName(9, u"x"), FALSE);
  EXPECT_EQ(doc->SetBackPageName(0, u"x"), FALSE);
  EXPECT_EQ(doc->SetPlaneName(14, twenty), TRUE);
  EXPECT_EQ(doc->GetPlaneName(14, &name), TRUE);
  EXPECT_EQ(name, twenty.substr(0, 16));
  EXPECT_EQ(doc->SetPlaneName(15, u"x"), FALSE);
}

// Entry k - 1 of the result holds the name of background page k. The string is fresh in each
// round, so no earlier name can carry over.
std::vector<std::u16string> Names(const CDravDoc& doc) {
  std::vector<std::u16string> out;
  for (int k = 1; k <= doc.GetBackPageCount(); ++k) {
    std::u16string name;
    doc.GetBackPageName(k, &name);
    out.push_back(name);
  }
  return out;
}

TEST(DravDocNames, BackPageNamesShiftAndMove) {
  NamesDocPtr doc = NewNamesDocument();
  for (int k = 1; k <= 8; ++k) doc->SetBackPageName(k, std::u16string(1, u'0' + k));
  // Names 2 to 7 move down one place and "8" drops off the end, as the list keeps its eight
  // places.
  doc->InsertBackPageName(2);
  EXPECT_EQ(Names(*doc),
            (std::vector<std::u16string>{u"1", u"", u"2", u"3", u"4", u"5", u"6", u"7"}));
  // With 1 as the last argument the names behind close the gap, which leaves page 8 unnamed.
  doc->DeleteBackPageName(2, 1);
  EXPECT_EQ(Names(*doc),
            (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"5", u"6", u"7", u""}));
  // With 0 the name is only emptied and the others stay in place.
  doc->DeleteBackPageName(3, 0);
  EXPECT_EQ(Names(*doc)[2], u"");
  // The destination is where the moved names end up: 1 and 2 land on pages 5 and 6, and the four
  // names from 3 to 6 move up by two.
  doc->MoveBackPageNames(5, 1, 2);
  EXPECT_EQ(Names(*doc),
            (std::vector<std::u16string>{u"", u"4", u"5", u"6", u"1", u"2", u"7", u""}));
  // Moving pages 5 and 6 to 1 reverses the move before it.
  doc->MoveBackPageNames(1, 5, 6);
  EXPECT_EQ(Names(*doc),
            (std::vector<std::u16string>{u"1", u"2", u"", u"4", u"5", u"6", u"7", u""}));
  // The copies go in at page 6 and push "6" to page 8; "7" and the empty name behind it fall off.
  doc->CopyBackPageNames(6, 1, 2, 1);
  EXPECT_EQ(Names(*doc),
            (std::vector<std::u16string>{u"1", u"2", u"", u"4", u"5", u"1", u"2", u"6"}));
}

TEST(DravDocNames, BackPageNamesFollowInsertedAndDeletedBackgroundPages) {
  NamesDocPtr doc = NewNamesDocument();
  doc->SetBackPageName(2, u"second");
  doc->SetBackPageName(8, u"last");
  ASSERT_EQ(doc->InsertPages(CDravDoc::kBackPageGroup, 2, 1), 1);
  EXPECT_EQ(Names(*doc)[1], u"");
  EXPECT_EQ(Names(*doc)[2], u"second");
  EXPECT_EQ(Names(*doc)[7], u"");
  // Two pages are deleted from page 1 on, so "second", pushed to page 3 by the insertion, arrives
  // at page 1.
  ASSERT_EQ(doc->DeletePages(CDravDoc::kBackPageGroup, 1, 2, 1), 1);
  EXPECT_EQ(Names(*doc)[0], u"second");
}

TEST(DravDocNames, PlaneValues) {
  int plane = 0;
  EXPECT_EQ(CDravDoc::ValueToPlaneNumber(NamesText(u"C").value, &plane), TRUE);
  EXPECT_EQ(plane, 3);
  shared::ScriptValue number;
  number.SetLong(12);
  EXPECT_EQ(CDravDoc::ValueToPlaneNumber(number, &plane), TRUE);
  EXPECT_EQ(plane, 12);
  shared::ScriptValue real;
  // A floating-point value is refused even when it is whole.
  real.SetDouble(2.0);
  EXPECT_EQ(CDravDoc::ValueToPlaneNumber(real, &plane), FALSE);
}

TEST(DravDocNames, PlaneMaskValues) {
  // The preset bits show that the mask is replaced, not added to: plane n is bit n - 1, so "AC"
  // gives 0x0001 + 0x0004 = 0x0005.
  uint16_t mask = 0x7777;
  EXPECT_EQ(ValueToPlaneMask(NamesText(u"AC").value, &mask), TRUE);
  EXPECT_EQ(mask, 0x0005);
  struct Case {
    int32_t n;
    BOOL result;
    uint16_t mask;
  };
  // 0 is accepted and means no plane at all, while -1 and 17 are refused and must leave the preset
  // 0x1111 untouched.
  for (const Case& c : {Case{3, TRUE, 0x0004}, Case{0, TRUE, 0}, Case{14, TRUE, 0x2000},
                        Case{-1, FALSE, 0x1111}, Case{17, FALSE, 0x1111}}) {
    SCOPED_TRACE(c.n);
    shared::ScriptValue number;
    number.SetLong(c.n);
    mask = 0x1111;
    EXPECT_EQ(ValueToPlaneMask(number, &mask), c.result);
    EXPECT_EQ(mask, c.mask);
  }
  shared::ScriptValue real;
  real.SetDouble(1.0);
  EXPECT_EQ(ValueToPlaneMask(real, &mask), FALSE);
}

TEST(DravDocNames, LinkLocations) {
  NamesDocPtr doc = NewNamesDocument();
  struct Case {
    const char16_t* text;
    bool valid;
    int page;
    RECT rect;
  };
  // Coordinates are five upper-case hex digits read as signed 20-bit numbers: 003E8 is 1000, FFFFF
  // is -1 and 80000 is -0x80000. Ordinary pages are numbered after the 8 background pages, so P003
  // is 11. A document name before the page is skipped.
  for (const Case& c : {
           Case{u"B002!00000 00000 003E8 001F4", true, 2, {0, 0, 1000, 500}},
           Case{u"Doc.bdd!P003!FFFFF 00010 7FFFF 80000", true, 8 + 3, {-1, 16, 0x7FFFF, -0x80000}},
           Case{u"P000!00000 00000 003E8 001F4", false, 0, {}},
           Case{u"B009!00000 00000 003E8 001F4", false, 0, {}},
           Case{u"P001!00000 00000 003e8 001F4", false, 0, {}},
           Case{u"002!00000 00000 003E8 001F4", false, 0, {}},
           Case{u"", false, 0, {}},
       }) {
    SCOPED_TRACE(std::u16string(c.text).size());
    int page = 0;
    RECT rect{};
    ASSERT_EQ(doc->ParseLinkLocation(c.text, &page, &rect), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(rect.left, c.rect.left);
    EXPECT_EQ(rect.top, c.rect.top);
    EXPECT_EQ(rect.right, c.rect.right);
    EXPECT_EQ(rect.bottom, c.rect.bottom);
  }
}

TEST(FontChecks, AFontIsJapaneseWhenItsRecordNamesAJapaneseScript) {
  struct Case {
    const char16_t* text;
    int japanese;
  };
  const Case cases[] = {{u"ＭＳ 明朝", TRUE},     {u"ＭＳ ゴシック,太字", TRUE},
                        {u"DejaVu Sans", FALSE},  {u"DejaVu Serif,標準", FALSE},
                        {u"No Such Face", FALSE}, {u"", FALSE},
                        {nullptr, FALSE}};
  for (const Case& c : cases) {
    // A u16string cannot be built from a null pointer, so the null case gets its own label.
    SCOPED_TRACE(c.text ? testing::PrintToString(std::u16string(c.text)) : "null");
    EXPECT_EQ(IsJapaneseFont(c.text), c.japanese);
  }
  // The answer comes from the script bits of the record's byte 98.
  std::array<uint8_t, kTexFontDescriptionBytes> record{};
  ASSERT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"ＭＳ 明朝"), record.data()), 1);
  // All five bits of 0x3E must be set for the Japanese face, and none of them for the other.
  EXPECT_EQ(record[98] & 0x3E, 0x3E);
  ASSERT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"DejaVu Sans"), record.data()), 1);
  EXPECT_EQ(record[98] & 0x3E, 0);
}

TEST(FontChecks, KnownFontsAndLongTextsReadNoMoreThan65Units) {
  EXPECT_EQ(IsKnownFont(u"ＭＳ ゴシック"), 1);
  EXPECT_EQ(IsKnownFont(u"No Such Face"), 0);
  EXPECT_EQ(IsKnownFont(u""), 0);
  EXPECT_EQ(IsKnownFont(nullptr), 0);
  // 65 readable units and no terminator: reading a 66th would leave the
  // block (the sanitizer reports it).
  std::unique_ptr<char16_t[]> unterminated(new char16_t[kMaxFontTextUnits]);
  std::fill_n(unterminated.get(), kMaxFontTextUnits, u'A');
  EXPECT_EQ(IsKnownFont(unterminated.get()), 0);
  // The face is 7 units long, so 93 spaces make 100; with no end within 65 units even this known
  // face is answered with 0.
  const std::u16string hundred = u"ＭＳ ゴシック" + std::u16string(93, u' ');
  EXPECT_EQ(IsKnownFont(hundred.c_str()), 0);
}

// The second form hands out the default face alone: a face the text
// library knows, the face of the default font text.
TEST(FontChecks, TheDefaultFaceNameIsTheDefaultFontsFace) {
  std::u16string face = u"left over";
  GetDefaultTextAttributes(&face);
  ASSERT_FALSE(face.empty());
  EXPECT_EQ(face, FontTextFace(GetDefaultFontText()));
  // No comma means that the style part of the font text was left out.
  EXPECT_EQ(face.find(u','), std::u16string::npos);
  EXPECT_EQ(IsKnownFont(face.c_str()), 1);
  // The cast selects the string overload; a null target must be tolerated.
  GetDefaultTextAttributes(static_cast<std::u16string*>(nullptr));
}

}  // namespace
