// The settings records that follow live objects of the component: the
// text-frame style defaults (code 8), refreshed from the shared text-frame
// style and taken by new text-frame styles; the page-setup block (code 10),
// read from the active document's page setup; the slide defaults (code 27)
// given to the slide setup template.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "AppFixture.h"
#include "shell/DravCustomIF.h"
#include "shell/DravDoc.h"
#include "objectmodel/PageSetup.h"
#include "SettingsTextHandles.h"
#include "objectmodel/SlideSetup.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "bwpre/Value.h"
#include "shared/ByteOrder.h"
#include "win/PointerHandles.h"

namespace {

using shared::PutI32LE;
using shared::PutU16LE;
using shared::PutU32LE;
using shared::ReadI32LE;
using shared::ReadU16LE;
using shared::ReadU32LE;

// Deleter that lets a unique_ptr hold a CCmdTarget. Such an object counts its references, so the
// pointer gives up the one it got from new through InternalRelease instead of calling delete.
struct ReleaseLiveRecordsTarget {
  void operator()(CCmdTarget* target) const { target->InternalRelease(); }
};

class SettingsLiveRecordsTest : public AppTest {
 protected:
  // The application is given only a raw pointer to the document, so it must forget it before
  // document_ is released. The base class's teardown comes last, while the application object is
  // still usable for the first step.
  void TearDown() override {
    app.SetActiveDocument(nullptr);
    document_.reset();
    AppTest::TearDown();
  }

  // Makes a document, fills it and only then shows it to the application. A new document takes its
  // page setup and slide setup from what the application holds, so a test sets its records before
  // calling this. The returned pointer stays owned by document_ and ends with its next reset.
  CDravDoc* ActivateNewDocument() {
    document_.reset(new CDravDoc);
    document_->InitializeData();
    app.SetActiveDocument(document_.get());
    return document_.get();
  }

  // The component's copy of record 8 after a get.
  const uint8_t* TextFrameStyleCopy() {
    // Code 8 answers with a pointer to the component's own record, so the out argument is the
    // address of a pointer and not a buffer of 72 bytes. The check is an EXPECT because ASSERT
    // macros cannot be used in a function that returns a value; callers test the result for null.
    uint8_t* copy = nullptr;
    EXPECT_EQ(access.GetByCode(8, &copy), S_OK);
    return copy;
  }

  // Must stay above the reference that follows: members are initialised in order of declaration,
  // and the reference is bound to the object owned here.
  std::unique_ptr<CDravCustomIF, ReleaseLiveRecordsTarget> access_{new CDravCustomIF};
  CDravCustomIF& access = *access_;
  std::unique_ptr<CDravDoc, ReleaseLiveRecordsTarget> document_;
};

// The field holds a 32-bit handle and not the text itself, so the text has to be looked up through
// it.
std::u16string LiveRecordText(const uint8_t* record, size_t offset) {
  return settingstest::TextOfHandle(ReadU32LE(record + offset));
}

// The units of the text block a record's field names.
const BYTE* LiveRecordUnits(const uint8_t* record, size_t offset) {
  // Gives the address of the units so that a test can tell whose memory a text lies in, which
  // comparing the characters would not show. A handle that names no block gives null.
  const shared::ScriptTextBlock* block = settingstest::BlockOfHandle(ReadU32LE(record + offset));
  return block ? reinterpret_cast<const BYTE*>(block->units) : nullptr;
}

// Record 8 with the core's defaults (its persisted record's first values):
// every word in its place and the three texts.
struct TextFrameStyleRecord {
  // Bytes that no field covers, such as 2 to 3 and 34 to 35, stay zero. The record carries only
  // the handle numbers of the three texts, so this object has to live as long as a set may read
  // them.
  std::array<uint8_t, 72> bytes{};
  settingstest::HandledText kanjiHandle{u"IPAGothic,標準"};
  settingstest::HandledText alphabetHandle{u"和文フォント"};
  settingstest::HandledText element21Handle{u"-"};

  TextFrameStyleRecord() {
    PutU16LE(&bytes[0], 1);                            // composition direction
    // Deliberately neither 0 nor 1: a style made from the record holds 1, while the record handed
    // back without a style is not put through that check.
    PutI32LE(&bytes[4], 5);                            // element 1: a truth value
    PutU16LE(&bytes[8], 90);                           // rotation
    PutU16LE(&bytes[10], 0);                           // element 3
    PutU16LE(&bytes[12], 3);                           // columns
    PutU16LE(&bytes[14], 250);                         // column spacing
    PutU16LE(&bytes[16], 2);                           // element 6
    PutU16LE(&bytes[18], 100);                         // element 7
    PutU16LE(&bytes[20], static_cast<uint16_t>(-20));  // character spacing
    PutU16LE(&bytes[22], 9);                           // element 9
    PutI32LE(&bytes[24], -80);                         // line spacing
    // From here elements 11 to 16 carry their own numbers, as do 20 and 22 further down, so two
    // fields swapped or read at a wrong offset give a wrong number in the checks.
    PutU16LE(&bytes[28], 11);
    PutU16LE(&bytes[30], 12);
    PutU16LE(&bytes[32], 13);
    PutI32LE(&bytes[36], 14);
    PutI32LE(&bytes[40], 15);
    PutI32LE(&bytes[44], 16);
    PutU32LE(&bytes[48], kanjiHandle.Get());
    PutU32LE(&bytes[52], alphabetHandle.Get());
    PutI32LE(&bytes[56], 5);  // character size outside 10-2500
    PutU16LE(&bytes[60], 20);
    PutU32LE(&bytes[64], element21Handle.Get());
    PutU16LE(&bytes[68], 22);
  }
};

TEST_F(SettingsLiveRecordsTest, ANewTextFrameStyleTakesRecord8Checked) {
  TextFrameStyleRecord record;
  // The set has to come before the first GetTextFrameStyle, because that call makes the style and
  // it is then that the defaults are taken and checked.
  ASSERT_EQ(access.SetByCode(8, record.bytes.data()), S_OK);
  const CTextFrameStyle::Values& v = app.GetTextFrameStyle()->m_values;
  EXPECT_EQ(v.kumi, 1);
  EXPECT_EQ(v.element1, 1);
  EXPECT_EQ(v.rotation, 90);
  EXPECT_EQ(v.element3, 7);  // 0 gives 7
  EXPECT_EQ(v.columnCount, 3);
  EXPECT_EQ(v.columnSpacing, 250);
  EXPECT_EQ(v.element6, 2);
  EXPECT_EQ(v.element7, 100);
  // The record stores -20 as the unsigned word 0xFFEC, so this fails if the word is widened
  // without its sign.
  EXPECT_EQ(v.charSpacing, -20);
  EXPECT_EQ(v.element9, 9);
  EXPECT_EQ(v.lineSpacing, -80);
  EXPECT_EQ(v.element11, 11);
  EXPECT_EQ(v.element12, 12);
  EXPECT_EQ(v.element13, 13);
  EXPECT_EQ(v.element14, 14);
  EXPECT_EQ(v.element15, 15);
  EXPECT_EQ(v.element16, 16);
  EXPECT_EQ(v.kanjiFont, u"IPAGothic,標準");
  EXPECT_EQ(v.alphabetFont, u"IPAGothic,標準");  // "和文フォント": the Kanji font
  EXPECT_EQ(v.charSize, 105);                    // 5 tenths gives 105
  EXPECT_EQ(v.element20, 20);
  EXPECT_EQ(v.element21, u"-");
  EXPECT_EQ(v.element22, 22);
  // The change style is made from the same defaults.
  EXPECT_EQ(app.GetChangeTextFrameStyle()->m_values.rotation, 90);
}

TEST_F(SettingsLiveRecordsTest, WithoutALiveStyleGetHandsBackTheRecordAsSet) {
  TextFrameStyleRecord record;
  access.SetByCode(8, record.bytes.data());
  const uint8_t* copy = TextFrameStyleCopy();
  ASSERT_NE(copy, nullptr);
  // The bytes come back unchecked: the size is still 5 and element 3 still 0, where a style made
  // from the same record would hold 105 and 7.
  EXPECT_EQ(ReadI32LE(copy + 56), 5);
  EXPECT_EQ(ReadU16LE(copy + 10), 0);
  EXPECT_EQ(LiveRecordText(copy, 52), u"和文フォント");
  // FindTextFrameStyle only looks, while GetTextFrameStyle would make the style. Null here shows
  // that neither the set nor the get made one.
  EXPECT_EQ(app.FindTextFrameStyle(), nullptr);
}

TEST_F(SettingsLiveRecordsTest, GetRefreshesRecord8FromTheLiveStyle) {
  TextFrameStyleRecord record;
  access.SetByCode(8, record.bytes.data());
  // This call makes the live style from the record, so the fields not changed below hold the
  // checked values of the defaults.
  CTextFrameStyle::Values& live = app.GetTextFrameStyle()->m_values;
  live.kumi = 6;
  live.rotation = 359;
  live.charSpacing = -50;
  live.lineSpacing = 3000;
  live.element16 = -1;
  live.charSize = 2500;
  live.kanjiFont = std::u16string(40, u'字');
  live.element21 = u"";

  const uint8_t* copy = TextFrameStyleCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ReadU16LE(copy + 0), 6);
  // Fields the test left alone are refreshed too: element 1 reads 1 and not the 5 that was set,
  // and element 3 below reads 7 and not 0.
  EXPECT_EQ(ReadI32LE(copy + 4), 1);
  EXPECT_EQ(ReadU16LE(copy + 8), 359);
  EXPECT_EQ(ReadU16LE(copy + 10), 7);
  // The reader returns an unsigned word, 0xFFCE or 65486 here; the cast to 16 signed bits turns it
  // back into -50.
  EXPECT_EQ(static_cast<int16_t>(ReadU16LE(copy + 20)), -50);
  EXPECT_EQ(ReadI32LE(copy + 24), 3000);
  EXPECT_EQ(ReadI32LE(copy + 44), -1);
  EXPECT_EQ(ReadI32LE(copy + 56), 2500);
  EXPECT_EQ(ReadU16LE(copy + 68), 22);
  // The live font name of 40 units is cut to 31 on its way into the record, while the style's own
  // text is not limited that way.
  EXPECT_EQ(LiveRecordText(copy, 48), std::u16string(31, u'字'));
  EXPECT_EQ(LiveRecordText(copy, 52), u"IPAGothic,標準");
  EXPECT_EQ(LiveRecordText(copy, 64), u"");
  // The texts stay in the component's buffers.
  EXPECT_EQ(LiveRecordUnits(copy, 48), app.GetSettingsTextBuffer(0));
  EXPECT_EQ(LiveRecordUnits(copy, 64), app.GetSettingsTextBuffer(2));
}

// Code 10.
std::vector<uint8_t> PageSetupBytes(SprValue& value) {
  // The conversion hands out a byte block that the caller must free, so the bytes are copied into
  // the vector first and the block is freed before returning. The value itself stays with the
  // caller, who releases it with SprValueRelease.
  SprBytesHolder bytes{};
  SprValueToBytes(&value, &bytes);
  const auto* data = static_cast<const uint8_t*>(bytes.bytes);
  std::vector<uint8_t> result(data, data + bytes.length);
  SprBytesFree(bytes.length, bytes.bytes);
  return result;
}

TEST_F(SettingsLiveRecordsTest, PageSetupGetWithAnActiveDocumentKeepsItsPageSetup) {
  CDravDoc* document = ActivateNewDocument();
  CPageSetup* setup = document->GetPageSetup();
  setup->m_values.topMargin = 4321;
  setup->SetDecoration(u"- # -");
  CPageSetup::Block expected{};
  // The expected bytes come from the same page setup after both changes, so the test compares the
  // get with the setup's own block and needs no knowledge of the layout.
  setup->WriteBlock(expected);
  // Nothing is kept before the get. The block found afterwards is therefore the one the get itself
  // stored from the active document.
  ASSERT_EQ(app.GetPageSetupBlock(), nullptr);

  SprValue value{};
  ASSERT_EQ(access.GetByCode(10, &value), S_OK);
  const std::vector<uint8_t> got = PageSetupBytes(value);
  EXPECT_EQ(got, std::vector<uint8_t>(expected.begin(), expected.end()));
  ASSERT_NE(app.GetPageSetupBlock(), nullptr);
  EXPECT_EQ(*app.GetPageSetupBlock(), expected);

  // Without the document the kept block still answers, and a new document
  // starts from it.
  app.SetActiveDocument(nullptr);
  // Changes the document after it was made inactive. Were the get still reading it, the bytes
  // would differ from the first answer. The setup pointer is still valid here because document_
  // has not been reset yet.
  setup->m_values.topMargin = 1;
  SprValue again{};
  access.GetByCode(10, &again);
  EXPECT_EQ(PageSetupBytes(again), got);
  document_.reset();
  // The margin is 4321 from the kept block and not the 1 written to the old document, which shows
  // that the new one copies from the application.
  EXPECT_EQ(ActivateNewDocument()->GetPageSetup()->m_values.topMargin, 4321);
  SprValueRelease(&value);
  SprValueRelease(&again);
}

TEST_F(SettingsLiveRecordsTest, PageSetupGetWithANullOutKeepsNothing) {
  ActivateNewDocument();
  // A null out argument is accepted and reported as success, but the page setup of the active
  // document is not stored as a side effect.
  EXPECT_EQ(access.GetByCode(10, nullptr), S_OK);
  EXPECT_EQ(app.GetPageSetupBlock(), nullptr);
}

// Code 27: the core's slide defaults with the fields the template holds.
std::array<uint8_t, 108> SlideDefaultsRecord(int32_t displayType, int32_t inputMode,
                                             uint16_t runAnimation, int32_t baseColorWhite) {
  // Fields not written here stay zero, among them the handles at 84 and 104 that name the
  // gradation's positions and colours. The value at 76 is the number of those colours, ends
  // included.
  std::array<uint8_t, 108> record{};
  PutI32LE(&record[0], displayType);
  PutI32LE(&record[4], inputMode);
  PutI32LE(&record[8], 1);     // marker type
  PutI32LE(&record[12], 2);    // marker size
  PutI32LE(&record[16], 255);  // marker colour
  PutU16LE(&record[20], runAnimation);
  PutI32LE(&record[24], 1);  // background type
  PutI32LE(&record[44], baseColorWhite);
  PutI32LE(&record[52], 30);
  PutI32LE(&record[56], 1000);
  PutI32LE(&record[60], 1);
  PutI32LE(&record[76], 2);
  return record;
}

TEST_F(SettingsLiveRecordsTest, SlideDefaultsGoToTheTemplateAndIntoNewDocuments) {
  std::array<uint8_t, 108> record = SlideDefaultsRecord(2, 1, 1, 0);
  ASSERT_EQ(access.SetByCode(27, record.data()), S_OK);
  const CSlideSetup* slides = app.GetSlideSetupTemplate();
  EXPECT_EQ(slides->m_values.displayType, 2);
  EXPECT_EQ(slides->m_values.inputMode, 1);
  EXPECT_EQ(slides->GetRunAnimation(), 1);
  EXPECT_EQ(slides->m_values.baseColorWhite, 0);
  // Code 27 can be set but not read back: the get fails even though the template exists and has
  // just been filled.
  EXPECT_EQ(access.GetByCode(27, record.data()), E_FAIL);

  const CSlideSetup* own = ActivateNewDocument()->GetSlideSetup();
  EXPECT_EQ(own->m_values.displayType, 2);
  EXPECT_EQ(own->m_values.inputMode, 1);
  EXPECT_EQ(own->GetRunAnimation(), 1);
  EXPECT_EQ(own->m_values.baseColorWhite, 0);
}

TEST_F(SettingsLiveRecordsTest, RefusedSlideModesLeaveTheTemplatesSettings) {
  std::array<uint8_t, 108> first = SlideDefaultsRecord(2, 1, 0, 1);
  access.SetByCode(27, first.data());
  // Differs from the first record in the two modes only: display type 3 instead of 2 and input
  // mode 0 instead of 1. Neither reaches the template, which goes on holding 2 and 1.
  std::array<uint8_t, 108> refused = SlideDefaultsRecord(3, 0, 0, 1);
  access.SetByCode(27, refused.data());
  const CSlideSetup* slides = app.GetSlideSetupTemplate();
  EXPECT_EQ(slides->m_values.displayType, 2);
  EXPECT_EQ(slides->m_values.inputMode, 1);
  EXPECT_EQ(slides->m_values.baseColorWhite, 1);
}

// The marker, effect, background and gradation fields of code 27: the
// colour array {centre, two transition colours, border} with positions at
// 4-byte steps, and the picture path in a string holder.
class SlideTemplateFields {
 public:
  // Starts from the plain defaults and overwrites the fields under test. The body runs after all
  // members are initialised, so the handles are ready here although they are declared below the
  // record.
  SlideTemplateFields() {
    record = SlideDefaultsRecord(1, 2, 0, 1);
    PutI32LE(&record[8], CSlideMarker::kSpray);
    PutI32LE(&record[12], 2);
    PutI32LE(&record[16], 0x00FF00);
    PutI32LE(&record[24], CSlideBackground::kGradation);
    PutI32LE(&record[28], 0x123456);
    PutI32LE(&record[32], CSlideBackground::kStretched);
    PutU32LE(&record[36], pathHandle.Get());
    // The record counts effects from 0 while the effect object counts from 1, so 4 is read back as
    // index 5.
    PutI32LE(&record[48], 4);  // the fifth effect
    PutI32LE(&record[52], 12);
    PutI32LE(&record[56], 700);
    PutU16LE(&record[60], 2);
    PutU16LE(&record[64], 45);
    PutU16LE(&record[68], 10);
    PutU16LE(&record[72], 20);
    const uint32_t c[] = {0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000};
    const int16_t p[] = {0, 30, 60, 100};
    for (size_t i = 0; i < 4; ++i) {
      PutU32LE(&colours[4 * i], c[i]);
      // A position is 16 bits wide but takes a 4-byte step like a colour, so the third one lies at
      // byte 8 and not at byte 4.
      PutU16LE(&positions[4 * i], static_cast<uint16_t>(p[i]));
    }
    // The count includes both ends: of 4 colours the first is the centre, the last the border, and
    // the 2 between become transition colours.
    PutI32LE(&record[76], 4);
    PutU32LE(&record[84], positionsHandle.Get());
    PutU32LE(&record[104], coloursHandle.Get());
  }

  std::array<uint8_t, 108> record{};
  shared::CScriptString path{u"Z:\\tmp\\back.bmp"};
  std::array<uint8_t, 16> colours{};
  std::array<uint8_t, 16> positions{};
  // The handles name memory of this object and are declared after it. They are therefore destroyed
  // first and never name a member that is already gone.
  win::ScopedPointerHandle pathHandle{&path};
  win::ScopedPointerHandle coloursHandle{colours.data()};
  win::ScopedPointerHandle positionsHandle{positions.data()};
};

// Shared by the template and a new document, so both are held to the same values. A null gradation
// ends only this function, since ASSERT returns from the function it stands in and not from the
// calling test.
void ExpectSlideTemplateFields(const CSlideSetup& slides) {
  const CSlideMarker& marker = slides.GetMarker();
  EXPECT_EQ(marker.GetType(), CSlideMarker::kSpray);
  EXPECT_EQ(marker.GetSpraySizeIndex(), 2);
  EXPECT_EQ(marker.GetColour(), 0x00FF00u);
  const CSlideEffect& effect = slides.GetEffect();
  EXPECT_EQ(effect.GetIndex(), 5);
  EXPECT_EQ(effect.GetCode(), CSlideEffect::CodeOfIndex(5));
  EXPECT_EQ(effect.GetFramesCount(), 12);
  EXPECT_EQ(effect.GetCompleteTime(), 700);
  const CSlideBackground& background = slides.GetBackground();
  EXPECT_EQ(background.GetKind(), CSlideBackground::kGradation);
  EXPECT_EQ(background.GetColour(), 0x123456u);
  EXPECT_EQ(background.GetArrangement(), CSlideBackground::kStretched);
  EXPECT_EQ(background.GetPath(), u"Z:\\tmp\\back.bmp");
  const CGradation* g = background.GetGradation();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_gradationType, 2);
  EXPECT_EQ(g->m_slantAngle, 45);
  EXPECT_EQ(g->m_centerX, 10);
  EXPECT_EQ(g->m_centerY, 20);
  EXPECT_EQ(g->m_centerColor, 0x0000FFu);
  EXPECT_EQ(g->m_borderColor, 0xFF0000u);
  // Only the inner two colours appear, with their positions 30 and 60. The positions 0 and 100 of
  // the centre and the border are not entries of the list.
  EXPECT_EQ(g->m_colorList, (TransitionColorList{{30, 0x00FF00}, {60, 0x00FFFF}}));
}

TEST_F(SettingsLiveRecordsTest, SlideDefaultsCarryMarkerEffectBackgroundAndGradation) {
  SlideTemplateFields fields;
  ASSERT_EQ(access.SetByCode(27, fields.record.data()), S_OK);
  {
    // The braces end this trace before the next check, so a failure there is reported under the
    // new document alone.
    SCOPED_TRACE("the template");
    ExpectSlideTemplateFields(*app.GetSlideSetupTemplate());
  }
  SCOPED_TRACE("a new document");
  ExpectSlideTemplateFields(*ActivateNewDocument()->GetSlideSetup());
}

TEST_F(SettingsLiveRecordsTest, TwoSlideGradationColoursLeaveNoTransitionColours) {
  SlideTemplateFields fields;
  ASSERT_EQ(access.SetByCode(27, fields.record.data()), S_OK);
  // Same arrays, but now only the first two colours count: 0x0000FF is the centre and 0x00FF00, a
  // transition colour in the first set, becomes the border. The entries at 30 and 60 left by the
  // first set must go.
  PutI32LE(&fields.record[76], 2);
  ASSERT_EQ(access.SetByCode(27, fields.record.data()), S_OK);
  const CGradation* g = app.GetSlideSetupTemplate()->GetBackground().GetGradation();
  EXPECT_EQ(g->m_centerColor, 0x0000FFu);
  EXPECT_EQ(g->m_borderColor, 0x00FF00u);
  EXPECT_TRUE(g->m_colorList.empty());
}

}  // namespace
