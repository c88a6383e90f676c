// The measure display of documents: the measure values every document
// shares, and the texts the container receives through Measure in each
// document's unit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../geometry/MeasureRecords.h"
#include "AppFixture.h"
#include "DocumentEventSink.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "objectmodel/EditSetup.h"
#include "geometry/FigureMeasure.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "com/Bstr.h"
#include "com/Variant.h"

namespace {

struct MeasureEvent {
  long kind;
  long slot;
  std::u16string text;
  bool operator==(const MeasureEvent&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print events when a comparison
// fails. Each UTF-16 unit is narrowed to a char, which is enough for the digits, signs and spaces
// expected here.
void PrintTo(const MeasureEvent& e, std::ostream* os) {
  *os << "(" << e.kind << ", " << e.slot << ", \"" << std::string(e.text.begin(), e.text.end())
      << "\")";
}

// The container's side: the Measure events a document fires.
class MeasureSink final : public DocumentEventSink {
 public:
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // Arguments arrive last first.
    if (id == kEventMeasure && params->cArgs == 3) {
      // An event fired as (1, 2, text) has 1 in rgvarg[2], 2 in rgvarg[1] and the text in
      // rgvarg[0]. The text is copied because the caller owns the BSTR and may free it after the
      // call.
      events.push_back({params->rgvarg[2].lVal, params->rgvarg[1].lVal,
                        std::u16string(com::BstrView(params->rgvarg[0].bstrVal))});
    }
    // Other events of the document are accepted too, but leave no trace in events.
    return S_OK;
  }

  std::vector<MeasureEvent> events;
};

// Lets unique_ptr give up the document through its own reference count instead of calling delete.
struct ReleaseMeasureDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};

// A document whose Measure events go to a sink.
class MeasuredDocument {
 public:
  // The document is set up before its IOleObject is asked for. The sink is connected through that
  // interface, and the cookie from the connection is needed again to disconnect it.
  MeasuredDocument() : doc_(new CDravDoc), sink_(new MeasureSink) {
    doc_->InitializeData();
    doc_->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    EXPECT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink_, &cookie_), S_OK);
  }
  // Disconnecting comes first because it still needs object_ and the cookie. The interface
  // reference and the sink's creation reference go next. The document itself is released last,
  // when doc_ is destroyed after this body.
  ~MeasuredDocument() {
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    object_->Release();
    sink_->Release();
  }
  CDravDoc* operator->() const { return doc_.get(); }
  CDravDoc* get() const { return doc_.get(); }
  // The events since the last call.
  std::vector<MeasureEvent> Take() { return std::exchange(sink_->events, {}); }

 private:
  std::unique_ptr<CDravDoc, ReleaseMeasureDoc> doc_;
  MeasureSink* sink_;
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};

// Gives 0 when the action raises nothing, so comparing with an expected code also fails if no
// error came. Exceptions of other types pass through to GoogleTest.
uint32_t MeasureRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

class FigureMeasureDocumentTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    first = std::make_unique<MeasuredDocument>();
    second = std::make_unique<MeasuredDocument>();
    // Millimetres with two decimals.
    for (CDravDoc* doc : {first->get(), second->get()}) {
      doc->Coordinates().digits[CDravDoc::kDefaultDecimalsIndex] = 2;
    }
    SetMeasureMode(1);
  }
  void TearDown() override {
    // The documents go before the base fixture is torn down, the reverse of the order in SetUp.
    second.reset();
    first.reset();
    AppTest::TearDown();
  }
  void SetMeasureMode(int16_t mode) { (*first)->GetEditSetup()->m_measureMode = mode; }

  std::unique_ptr<MeasuredDocument> first;
  std::unique_ptr<MeasuredDocument> second;
  // The coordinates have 40 units to the millimetre. The circle's radius of 400 is 10 mm, so its
  // length is 2 * pi * 400, kept as 2513 and shown as 62.83. The square's side of 400 is also 10
  // mm, which makes its area 100 square millimetres.
  const MeasureBytes circle = MeasureEllipse({0, 0}, 400, 400);
  const MeasureBytes square = MeasureSquare(0, 0, 400);
};

TEST_F(FigureMeasureDocumentTest, MeasuringALengthMakesItCurrentAndKeepsTheTotal) {
  EXPECT_EQ(CFigureMeasure(first->get()).MeasureLength(circle.data()), 1);
  EXPECT_EQ(first->Take(),
            (std::vector<MeasureEvent>{{1, 1, u"     62.83"}, {1, 2, u"      0.00"}}));
  EXPECT_EQ(app.GetMeasureValues().currentLength, 2513);

  // The line is the hypotenuse of 300 and 400, so 500 units or 12.50 mm. It replaces the circle's
  // length instead of adding to it. The temporary record lives until the whole expression ends, so
  // the pointer from data() is valid during the call.
  EXPECT_EQ(CFigureMeasure(first->get()).MeasureLength(MeasureLine({0, 0}, {300, 400}).data()), 1);
  EXPECT_EQ(first->Take(),
            (std::vector<MeasureEvent>{{1, 1, u"     12.50"}, {1, 2, u"      0.00"}}));
  EXPECT_EQ(app.GetMeasureValues().totalLength, 0);
}

// The circle is measured first so that there is a current length to lose. The return value 0, the
// absence of events and the unchanged 2513 together show that an empty figure is not treated as a
// length of zero.
TEST_F(FigureMeasureDocumentTest, NothingToMeasureChangesNothing) {
  CFigureMeasure(first->get()).MeasureLength(circle.data());
  first->Take();
  // A line of no length, and a point, which has none.
  for (const MeasureBytes& record : {MeasureLine({7, 7}, {7, 7}), MeasurePoint({7, 7})}) {
    EXPECT_EQ(CFigureMeasure(first->get()).MeasureLength(record.data()), 0);
    EXPECT_TRUE(first->Take().empty());
    EXPECT_EQ(app.GetMeasureValues().currentLength, 2513);
  }
}

TEST_F(FigureMeasureDocumentTest, TotalsOfLengthsAreSharedByEveryDocument) {
  CFigureMeasure(first->get()).MeasureLength(circle.data());
  first->Take();
  CFigureMeasure(first->get()).AddToTotal();
  CFigureMeasure(first->get()).AddToTotal();
  // Each call fires a pair, slot 1 with the current value and slot 2 with the total. The total
  // adds the stored units and not the rounded texts: 2 * 2513 = 5026 units show as 125.65, whereas
  // twice 62.83 would be 125.66.
  EXPECT_EQ(first->Take(), (std::vector<MeasureEvent>{{1, 1, u"     62.83"},
                                                      {1, 2, u"     62.83"},
                                                      {1, 1, u"     62.83"},
                                                      {1, 2, u"    125.65"}}));
  // The second document shows and changes the same values.
  CFigureMeasure(second->get()).ShowValues();
  EXPECT_EQ(second->Take(),
            (std::vector<MeasureEvent>{{1, 1, u"     62.83"}, {1, 2, u"    125.65"}}));
  CFigureMeasure(second->get()).SubtractFromTotal();
  EXPECT_EQ(second->Take(),
            (std::vector<MeasureEvent>{{1, 1, u"     62.83"}, {1, 2, u"     62.83"}}));
  CFigureMeasure(first->get()).ShowValues();
  EXPECT_EQ(first->Take(),
            (std::vector<MeasureEvent>{{1, 1, u"     62.83"}, {1, 2, u"     62.83"}}));
  CFigureMeasure(first->get()).ClearTotal();
  EXPECT_EQ(first->Take(),
            (std::vector<MeasureEvent>{{1, 1, u"     62.83"}, {1, 2, u"      0.00"}}));
  // Values are shared but events are not: clearing the total through the first document fires
  // nothing at the second, which shows the new total only when asked to.
  EXPECT_TRUE(second->Take().empty());
}

TEST_F(FigureMeasureDocumentTest, TotalsOfAreasFollowTheMeasureMode) {
  // The events carry kind 2 although the mode is still 1, so measuring an area does not depend on
  // the mode. Adding, subtracting and showing do.
  EXPECT_EQ(CFigureMeasure(first->get()).MeasureArea(square.data()), 1);
  EXPECT_EQ(first->Take(),
            (std::vector<MeasureEvent>{{2, 1, u"  100.0000"}, {2, 2, u"    0.0000"}}));
  CFigureMeasure(first->get()).MeasureLength(circle.data());
  first->Take();

  SetMeasureMode(2);
  CFigureMeasure(first->get()).AddToTotal();
  CFigureMeasure(first->get()).AddToTotal();
  CFigureMeasure(first->get()).SubtractFromTotal();
  const std::vector<MeasureEvent> areas = first->Take();
  ASSERT_EQ(areas.size(), 6u);
  // Three calls fire two events each, so index 5 is the last total: 100 + 100 - 100 = 100.
  EXPECT_EQ(areas[5], (MeasureEvent{2, 2, u"  100.0000"}));
  // Any mode but 1 shows the areas, under its own number.
  SetMeasureMode(3);
  CFigureMeasure(first->get()).ShowValues();
  EXPECT_EQ(first->Take(),
            (std::vector<MeasureEvent>{{3, 1, u"  100.0000"}, {3, 2, u"  100.0000"}}));
  // The length total was left alone.
  SetMeasureMode(1);
  CFigureMeasure(first->get()).ShowValues();
  EXPECT_EQ(first->Take(),
            (std::vector<MeasureEvent>{{1, 1, u"     62.83"}, {1, 2, u"      0.00"}}));
}

TEST_F(FigureMeasureDocumentTest, AMeasuringErrorShowsAreaZeroAndRaises) {
  CFigureMeasure(first->get()).MeasureArea(square.data());
  SetMeasureMode(2);
  CFigureMeasure(first->get()).AddToTotal();
  // A scanline of more than 700 crossings, and an elliptic arc whose end
  // lies before its start, which sweeps a negative area.
  for (const MeasureBytes& record :
       {MeasureCrowdedCurve(), MeasureEllipse({0, 0}, 800, 400, 14000, 3000)}) {
    // Each pass measures the square again so that the current area is not zero before the failure.
    // Without this, the second record would start from the zero left by the first and prove
    // nothing.
    CFigureMeasure(first->get()).MeasureArea(square.data());
    first->Take();
    EXPECT_EQ(MeasureRaisedCode([&] { CFigureMeasure(first->get()).MeasureArea(record.data()); }),
              static_cast<uint32_t>(CFigureMeasure::kMeasureFailed));
    // The events are fired even though the call raises. Only the current area drops to zero, and
    // the total of 100 from before the loop survives.
    EXPECT_EQ(first->Take(),
              (std::vector<MeasureEvent>{{2, 1, u"    0.0000"}, {2, 2, u"  100.0000"}}));
    EXPECT_EQ(app.GetMeasureValues().currentArea, 0);
  }
}

TEST_F(FigureMeasureDocumentTest, TextsFollowTheDocumentsUnit) {
  // The x axis reversed: areas change their sign.
  (*first)->Coordinates().xReversed = true;
  CFigureMeasure(first->get()).MeasureArea(square.data());
  // The minus sign takes the first column and the padding stays between it and the digits, so the
  // text keeps its width of ten characters.
  EXPECT_EQ(first->Take()[0].text, u"- 100.0000");
  // A length whose hundredths of a millimetre pass 99999999.
  CFigureMeasure(first->get()).MeasureLength(MeasureLine({-20000000, 0}, {20000000, 0}).data());
  EXPECT_EQ(first->Take()[0].text, u"1.000 E6");
  // Centimetres as the custom unit with the exponent 3.
  DocumentCoordinateState& c = (*second)->Coordinates();
  c.unit = DocumentUserUnit::kCustom;
  // 400 units are 10 mm, so the circle gives 2513 / 400 = 6.28. The exponent is only appended to
  // the text and does not scale the number.
  c.customScale = 400;
  c.unitSubMode = 3;
  (*second)->UpdateUnitDigits();
  CFigureMeasure(second->get()).MeasureLength(circle.data());
  EXPECT_EQ(second->Take()[0].text, u"      6.28 E3");
}

TEST_F(FigureMeasureDocumentTest, AUnitChangeInTheMeasureModeShowsTheValuesAgain) {
  // Starting the mode sets the results to 0, so the circle is measured in it.
  ASSERT_EQ((*first)->SetInputMode(CDravDoc::kMeasureInputMode), 1);
  CFigureMeasure(first->get()).MeasureLength(circle.data());
  first->Take();
  DocumentCoordinateState& c = (*first)->Coordinates();
  c.unit = DocumentUserUnit::kInch;
  (*first)->UpdateUnitDigits();
  (*first)->OnUnitChanged();
  // No measuring or showing call was made since the last Take, so these events come from the unit
  // change. An inch is 1016 units, and 2513 / 1016 gives 2.47.
  EXPECT_EQ(first->Take(),
            (std::vector<MeasureEvent>{{1, 1, u"      2.47"}, {1, 2, u"      0.00"}}));
  // Outside the measure mode nothing is shown.
  (*second)->OnUnitChanged();
  EXPECT_TRUE(second->Take().empty());
}

}  // namespace
