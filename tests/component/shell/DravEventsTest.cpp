// The document control's events as a container sees them: by name, with
// their arguments, in the order fired, and with the container's answers in
// by-reference arguments coming back to the firing operation.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/ComponentIds.h"
#include "figures/CompositeRecord.h"
#include "ControlContainer.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "figures/FigureRecordTool.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionModeState.h"
#include "text/TextFrameEditor.h"
#include "bwaprun/StringCollection.h"
#include "bwfdm/FdmGeometry.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "bwoleutl/OleUtlSinks.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "com/Variant.h"
#include "shared/ByteOrder.h"
#include "win/PointerHandles.h"
#include "win/Window.h"
#include "zidu/ModuleState.h"

namespace {

constexpr RECT kEventsSiteRect{0, 0, 100, 100};

// One event as the container received it: its name and its arguments in
// declaration order (copies, by-reference ones as their values).
struct ReceivedEvent {
  DISPID id;
  std::u16string name;
  // Copies owned by the recording sink, whose destructor clears them. Strings and objects in them
  // stay valid after the event has returned.
  std::vector<VARIANT> args;
  std::string wireTypes;  // the arguments' variant types, as FireEvent codes
};

using EventAnswer = std::function<void(const std::u16string& name, DISPPARAMS& params)>;

// The container's event sink: records each event by name and lets the test answer through
// by-reference arguments.
class RecordingSink final
    : public com::SimpleUnknown<IDispatch, IID_IDispatch, IID_DDravDocEvents> {
 public:
  // Names the events from the control's event type information, as the
  // host's container does.
  explicit RecordingSink(ITypeInfo* info) : info_(info) {}
  ~RecordingSink() override {
    if (info_) info_->Release();
    for (ReceivedEvent& event : events_) {
      for (VARIANT& v : event.args) VariantClear(&v);
    }
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // The question mark stays as the name when the type information does not know the identifier,
    // so a wrong identifier shows up as a failed name comparison.
    ReceivedEvent event{id, u"?", {}, {}};
    BSTR name = nullptr;
    UINT count = 0;
    // Room for one name is given, so just the event's own name is returned and not those of its
    // parameters.
    if (info_ && SUCCEEDED(info_->GetNames(id, &name, 1, &count)) && count == 1) {
      event.name = com::BstrView(name);
      SysFreeString(name);
    }
    // Runs before the arguments are copied, so a by-reference argument is recorded with the
    // container's answer in it. An answer that throws leaves the event unrecorded.
    if (answer_) answer_(event.name, *params);
    // The arguments arrive last first; counting down stores them in declaration order. The answer
    // above still sees the raw order, where rgvarg[0] is the last parameter.
    for (UINT i = params->cArgs; i-- > 0;) {
      VARIANT copy;
      VariantInit(&copy);
      const VARTYPE vt = params->rgvarg[i].vt;
      // The by-reference flag of a variant type lies beyond one byte, so it is replaced by the
      // event table's own flag. The result can be compared character by character with the
      // declared types.
      event.wireTypes.push_back(
          static_cast<char>((vt & VT_BYREF) ? (vt & ~VT_BYREF) | kVtsByRef : vt));
      // Follows a by-reference argument to its value and copies that, since the firing operation's
      // variable is gone after the event.
      VariantCopyInd(&copy, &params->rgvarg[i]);
      event.args.push_back(copy);
    }
    events_.push_back(std::move(event));
    return S_OK;
  }

  void SetAnswer(EventAnswer answer) { answer_ = std::move(answer); }
  const std::vector<ReceivedEvent>& Events() const { return events_; }

 private:
  ITypeInfo* info_;
  EventAnswer answer_;
  std::vector<ReceivedEvent> events_;
};

// A sited document control whose events go to a recording sink.
class EventsFixture : public ::testing::Test {
 protected:
  // Follows a container's order: the control is created, given its site, and then connected to a
  // sink named from its class information. The document's own reference, the IOleObject and the
  // sink are each held until TearDown.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    container_ = std::make_unique<host::ControlContainer>(300, 200);
    {
      // The control belongs to this program's module, as a control made by
      // its class factory does, so its class information is found.
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      doc_ = new CDravDoc;
    }
    site_ = new host::ControlSite(*container_, kEventsSiteRect);
    doc_->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    ASSERT_EQ(object_->SetClientSite(site_), S_OK);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(OleUtlGetEventTypeInfo(object_, &info), S_OK);
    // The sink takes over the type information, so info is not released here. The fixture keeps
    // one reference to the sink in order to read the events after the connection has ended.
    sink_ = new RecordingSink(info);
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink_, &cookie_), S_OK);
  }
  void TearDown() override {
    // Every event went out with its declared parameter types.
    for (const ReceivedEvent& event : Events()) {
      const DravEventInfo* info = FindDravEvent(event.id);
      ASSERT_NE(info, nullptr);
      // A variant parameter carries whatever type its value has.
      std::string declared = info->declaredTypes;
      // Must hold before the loop below, which indexes both strings by the same position.
      ASSERT_EQ(event.wireTypes.size(), declared.size()) << event.id;
      for (size_t i = 0; i < declared.size(); ++i) {
        if (declared[i] != VTS_VARIANT[0]) {
          EXPECT_EQ(event.wireTypes[i], declared[i]) << event.id;
        }
      }
    }
    // The order matters: the connection ends before the sink is released, the object is closed
    // while its site still exists, and COM is shut down after the objects are gone.
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    sink_->Release();
    object_->Close(OLECLOSE_NOSAVE);
    object_->Release();
    doc_->InternalRelease();
    site_->Release();
    container_.reset();
    CoUninitialize();
  }

  // Refers to the sink's own list. A reference to a single event is valid only until the next
  // event is recorded, because the list may move as it grows.
  const std::vector<ReceivedEvent>& Events() const { return sink_->Events(); }

  std::unique_ptr<host::ControlContainer> container_;
  CDravDoc* doc_ = nullptr;
  host::ControlSite* site_ = nullptr;
  IOleObject* object_ = nullptr;
  RecordingSink* sink_ = nullptr;
  DWORD cookie_ = 0;
};

// The string property name of an automation object, else "".
std::u16string StringProperty(IDispatch* object, const char16_t* name, HRESULT* hr) {
  // Looks the member up by name first, as a script would, then reads it. A failed lookup leaves
  // its code in hr and skips the call, so the caller can tell a missing key from an empty text.
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names = const_cast<LPOLESTR>(name);
  *hr = object->GetIDsOfNames(IID_NULL, &names, 1, 0, &id);
  if (FAILED(*hr)) return u"";
  VARIANT value;
  VariantInit(&value);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  *hr = object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
  // A value that is no string gives an empty text while hr still reports success. The text is
  // copied before the variant is cleared.
  std::u16string text = value.vt == VT_BSTR ? std::u16string(com::BstrView(value.bstrVal)) : u"";
  VariantClear(&value);
  return text;
}

TEST(DravEventTableTest, DeclaresTheNinetyTwoEventsInOrderWithUniqueIdsAndNames) {
  const auto table = DravEventTable();
  ASSERT_EQ(table.size(), 92u);
  EXPECT_EQ(table.front().id, -608);
  EXPECT_EQ(std::u16string(table.front().name), u"Error");
  // Behind the stock error event at index 0, an event's identifier equals its place in the table.
  // 92 entries therefore run up to identifier 91, and 92 is unknown.
  for (size_t i = 1; i < table.size(); ++i) EXPECT_EQ(table[i].id, static_cast<DISPID>(i));
  std::set<std::u16string> names;
  for (const DravEventInfo& event : table) {
    EXPECT_TRUE(names.insert(event.name).second) << std::string(event.name, event.name + 3);
    // One type character stands for one parameter name. The teardown's comparison and the firing
    // code's argument lists rely on the two having equal length.
    EXPECT_EQ(std::string(event.declaredTypes).size(), event.params.size());
  }
  struct Case {
    DISPID id;
    const char16_t* name;
    const char* types;
  };
  const Case cases[] = {
      {-608, u"Error", VTS_I2 VTS_PBSTR VTS_SCODE VTS_BSTR VTS_BSTR VTS_I4 VTS_PBOOL},
      {4, u"AfterMoveFigure", VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_I2 VTS_I2 VTS_I2},
      {24, u"QuerySnapPoint", VTS_PI4 VTS_PI4},
      {35, u"xbwInquireEx", VTS_I4 VTS_I4 VTS_VARIANT VTS_PI4},
      {45, u"MousePoint", VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_R8},
      {51, u"ChangeEditMode", VTS_I2 VTS_I2},
      {72, u"xbwRepeat", VTS_I2},
      {84, u"xbwReplaceText", VTS_I4},
      {87, u"xbwEditMark", VTS_BOOL},
      {91, u"xbwStdFuncGuidance", VTS_I4},
  };
  for (const Case& c : cases) {
    const DravEventInfo* event = FindDravEvent(c.id);
    ASSERT_NE(event, nullptr) << c.id;
    EXPECT_EQ(std::u16string(event->name), c.name);
    EXPECT_STREQ(event->declaredTypes, c.types) << c.id;
  }
  EXPECT_EQ(FindDravEvent(49)->params.size(), 14u);
  EXPECT_EQ(FindDravEvent(52)->params.size(), 10u);
  EXPECT_EQ(FindDravEvent(86)->params.size(), 16u);
  // The parameter name is compared in this exact spelling, which is the one published to
  // containers.
  EXPECT_EQ(std::u16string(FindDravEvent(56)->params[1]), u"FIleNameArray");
  EXPECT_EQ(FindDravEvent(92), nullptr);
}

TEST(DravEventRulesTest, ShortcutKindsInAndOutOfFullScreen) {
  struct Case {
    int32_t kind;
    bool fullScreen;
    int32_t shown;
  };
  // Kind 346 exists in full screen only. Elsewhere full screen shifts the number, and the shift
  // shrinks by one after each kind that stays the same: 304 + 22 = 326 and 309 + 22 = 331, 310
  // stays, 311 + 21 = 332 and 320 + 21 = 341, 321 stays, 322 + 20 = 342.
  const Case cases[] = {
      {346, false, kNoShortcutMenu},
      {346, true, 346},
      {304, false, 304},
      {304, true, 326},
      {309, true, 331},
      {310, true, 310},
      {311, true, 332},
      {320, true, 341},
      {321, true, 321},
      {322, true, 342},
      {325, true, 345},
      {349, true, 350},
      {351, true, 351},
      {352, true, 355},
      {354, true, 357},
      {355, true, 355},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapShortcutMenuKind(c.kind, c.fullScreen), c.shown) << c.kind << " " << c.fullScreen;
  }
}

TEST(DravEventRulesTest, RepeatableModeTypes) {
  for (int type : {5, 9, 63, 66, 67, 69, 76, 89, 96, 100, 105, 108, 109}) {
    EXPECT_FALSE(IsRepeatableModeType(type)) << type;
  }
  // Holds the direct neighbours of the refused types, such as 62, 64, 65 and 68 around 63, 66, 67
  // and 69, so a range drawn too wide would be noticed.
  for (int type : {0, 1, 4, 10, 62, 64, 65, 68, 77, 88, 97, 99, 106, 107, 110}) {
    EXPECT_TRUE(IsRepeatableModeType(type)) << type;
  }
}

TEST_F(EventsFixture, EventsArriveByNameWithTheirArgumentsInTheOrderFired) {
  doc_->FireGuidance(1234);
  doc_->FireWaitGuidance(1);
  doc_->FireOperationGuidance(77);
  ASSERT_EQ(Events().size(), 3u);
  EXPECT_EQ(Events()[0].name, u"Guidance");
  EXPECT_EQ(Events()[1].name, u"WaitGuidance");
  EXPECT_EQ(Events()[2].name, u"OperationGuidance");
  EXPECT_EQ(Events()[0].args[0].lVal, 1234);
  EXPECT_EQ(Events()[1].args[0].lVal, 1);
  EXPECT_EQ(Events()[2].args[0].vt, VT_I4);
  EXPECT_EQ(Events()[2].args[0].lVal, 77);
  // The document keeps the last number of each guidance kind in its event state, apart from firing
  // it.
  EXPECT_EQ(doc_->EventState().guidance, 1234);
  EXPECT_EQ(doc_->EventState().operationGuidance, 77);
}

TEST_F(EventsFixture, InquireReturnsTheContainersAnswerElseTheInitialResult) {
  // With no answer from the container the by-reference result comes back untouched, so the initial
  // 5 is what the caller gets.
  EXPECT_EQ(doc_->FireInquire(0x2020010, 1, 5), 5);
  sink_->SetAnswer([](const std::u16string& name, DISPPARAMS& params) {
    // The result is the last parameter and so stands first in the reversed argument list.
    if (name == u"xbwInquire") *params.rgvarg[0].plVal = 1;
  });
  EXPECT_EQ(doc_->FireInquire(0x2020011, 1, 5), 1);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[1].name, u"xbwInquire");
  EXPECT_EQ(Events()[1].args[0].lVal, 0x2020011);
  EXPECT_EQ(Events()[1].args[1].lVal, 1);
  // Shows 1 and not the initial 5, since the sink records after the answer has been written.
  EXPECT_EQ(Events()[1].args[2].lVal, 1);
}

TEST_F(EventsFixture, InquireExPassesNineOfTwelveTextsUnderPlaceKeys) {
  const char16_t* texts[] = {u"t1", u"t2", u"t3", u"t4",  u"t5",  u"t6",
                             u"t7", u"t8", u"t9", u"t10", u"t11", u"t12"};
  std::vector<std::u16string> seen;
  // Starts as success, so the final check proves that the lookup of the tenth key really ran and
  // failed.
  HRESULT tenth = S_OK;
  LONG count = 0;
  sink_->SetAnswer([&](const std::u16string& name, DISPPARAMS& params) {
    ASSERT_EQ(name, u"xbwInquireEx");
    ASSERT_EQ(params.cArgs, 4u);
    // The parameters are messageNo, buttonSetNo, Argv and result; reversed, the result is at 0 and
    // Argv at 1.
    VARIANT& argv = params.rgvarg[1];
    ASSERT_EQ(argv.vt, VT_DISPATCH);
    for (int i = 1; i <= 9; ++i) {
      HRESULT hr = E_FAIL;
      seen.push_back(StringProperty(argv.pdispVal, InquireTextKey(i).c_str(), &hr));
      EXPECT_EQ(hr, S_OK) << i;
    }
    // Texts beyond the ninth are left out and not put under further keys, so twelve texts give
    // nine entries and PLACE10 cannot be found.
    StringProperty(argv.pdispVal, u"PLACE10", &tenth);
    DISPID id = 0;
    LPOLESTR countName = const_cast<LPOLESTR>(u"Count");
    ASSERT_EQ(argv.pdispVal->GetIDsOfNames(IID_NULL, &countName, 1, 0, &id), S_OK);
    VARIANT value;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(argv.pdispVal->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                    nullptr),
              S_OK);
    count = value.lVal;
  });
  EXPECT_EQ(doc_->FireInquireEx(0x2020020, 1, 5, 12, texts), 5);
  EXPECT_EQ(InquireTextKey(1), u"PLACE01");
  EXPECT_EQ(InquireTextKey(9), u"PLACE09");
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"t1", u"t2", u"t3", u"t4", u"t5", u"t6", u"t7",
                                               u"t8", u"t9"}));
  EXPECT_EQ(count, 9);
  EXPECT_NE(tenth, S_OK);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].args[0].lVal, 0x2020020);
  EXPECT_EQ(Events()[0].args[3].lVal, 5);
}

TEST_F(EventsFixture, ShortcutMenuFollowsFullScreenAndTheSwallowFlag) {
  // Kind 346 outside full screen maps to no menu at all, and then no event is fired.
  doc_->FireShortcutMenuRequired(346, 10, 20, 1);
  EXPECT_TRUE(Events().empty());
  container_->SetFullScreen(true);
  ASSERT_TRUE(doc_->IsHostFullScreen());
  doc_->FireShortcutMenuRequired(310, 10, 20, 1);
  doc_->FireShortcutMenuRequired(321, 11, 21, 0);
  // The shift for full screen is applied before firing: 305 + 22 = 327.
  doc_->FireShortcutMenuRequired(305, 12, 22, 0);
  doc_->EventState().swallowShortcutMenu = 1;
  // The same request as the first one in full screen, now held back by the swallow flag. Three
  // events from four full-screen requests show it.
  doc_->FireShortcutMenuRequired(310, 10, 20, 1);
  ASSERT_EQ(Events().size(), 3u);
  const LONG expected[][4] = {{310, 10, 20, 1}, {321, 11, 21, 0}, {327, 12, 22, 0}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Events()[i].name, u"ShortcutMenuRequired");
    for (size_t a = 0; a < 4; ++a) EXPECT_EQ(Events()[i].args[a].lVal, expected[i][a]) << i << a;
  }
}

TEST_F(EventsFixture, MousePointSendsUserCoordinatesAndNoEndForASinglePoint) {
  // Positions count 40 units to the millimetre from the page corner: 400 and 800 are 10 and 20 mm,
  // and the end's 1200 and 40 are 30 and 1 mm.
  const POINT start{CDravDoc::kPageOrigin + 400, CDravDoc::kPageOrigin + 800};
  const POINT end{CDravDoc::kPageOrigin + 1200, CDravDoc::kPageOrigin + 40};
  // Type 1 is a single point. The end is given here too, but must go out as 0, 0 so that a
  // container does not take it for a second point.
  doc_->FireMousePoint(7, 1, start, end);
  doc_->FireMousePoint(8, 2, start, end);
  ASSERT_EQ(Events().size(), 2u);
  const double expected[][6] = {{7, 1, 10.0, 20.0, 0.0, 0.0}, {8, 2, 10.0, 20.0, 30.0, 1.0}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Events()[i].name, u"MousePoint");
    EXPECT_EQ(Events()[i].args[0].lVal, expected[i][0]);
    EXPECT_EQ(Events()[i].args[1].lVal, expected[i][1]);
    for (size_t a = 2; a < 6; ++a) {
      EXPECT_EQ(Events()[i].args[a].vt, VT_R8);
      EXPECT_DOUBLE_EQ(Events()[i].args[a].dblVal, expected[i][a]) << i << a;
    }
  }
}

TEST_F(EventsFixture, RepeatFiresOnlyInRepeatableModesAndWithoutTheLock) {
  // 63 is one of the types that cannot be repeated, while 62, used below, can. The two differ in
  // nothing else the test relies on.
  doc_->SetInputMode(63);
  const size_t before = Events().size();
  doc_->FireRepeat();
  EXPECT_EQ(Events().size(), before);
  doc_->SetInputMode(62);
  doc_->EventState().repeatLock = 1;
  // Counted anew because switching the mode fires events of its own.
  const size_t locked = Events().size();
  doc_->FireRepeat();
  EXPECT_EQ(Events().size(), locked);
  doc_->SetInputMode(62);  // a switch lifts the lock
  EXPECT_EQ(doc_->EventState().repeatLock, 0);
  doc_->FireRepeat();
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().back().name, u"xbwRepeat");
  EXPECT_EQ(Events().back().args[0].vt, VT_I2);
  // The event carries the edit-mode number that containers know, not the internal mode type 62.
  EXPECT_EQ(Events().back().args[0].iVal, static_cast<short>(doc_->GetEditModeOf(62)));
}

TEST_F(EventsFixture, ReplaceTextPassesCheckedHandlesThatEndWithTheEvent) {
  ReplaceTextParams params;
  params.text = u"本文";
  params.japaneseFont = u"ＭＳ 明朝";
  // The 17 units past the 83rd are dropped, and the container still receives a terminated string.
  params.otherFont = std::u16string(100, u'x');  // cut to 83 units
  params.sizeTenthPoints = 105;
  params.colour = 0x00FF00;
  params.attributeBits = 2;
  params.styleIsMinusTwo = 1;
  std::vector<uint32_t> words;
  std::u16string text, japanese, other;
  sink_->SetAnswer([&](const std::u16string& name, DISPPARAMS& p) {
    ASSERT_EQ(name, u"xbwReplaceText");
    ASSERT_EQ(p.rgvarg[0].vt, VT_I4);
    // The event passes a 32-bit handle instead of an address. The handle must be turned back into
    // a pointer, which gives null once the event is over.
    auto* block = static_cast<uint32_t*>(BwPointerFromHandle(static_cast<DWORD>(p.rgvarg[0].lVal)));
    ASSERT_NE(block, nullptr);
    // The words are copied inside the event because the block cannot be reached afterwards. The
    // handles among them are kept so that their end can be checked below.
    words.assign(block, block + kReplaceTextWords);
    // Each text is reached through a handle of its own inside the block, and a dead handle shows
    // up as <bad> instead of crashing the test.
    auto read = [](uint32_t handle) {
      auto* s = static_cast<const char16_t*>(BwPointerFromHandle(handle));
      return s ? std::u16string(s) : std::u16string(u"<bad>");
    };
    text = read(block[kReplaceTextText]);
    japanese = read(block[kReplaceTextJapaneseFont]);
    other = read(block[kReplaceTextOtherFont]);
  });
  doc_->FireReplaceText(params);
  ASSERT_EQ(words.size(), 7u);
  EXPECT_EQ(text, u"本文");
  EXPECT_EQ(japanese, u"ＭＳ 明朝");
  EXPECT_EQ(other, std::u16string(83, u'x'));
  EXPECT_EQ(words[kReplaceTextSize], 105u);
  EXPECT_EQ(words[kReplaceTextColour], 0x00FF00u);
  EXPECT_EQ(words[kReplaceTextAttributeBits], 2u);
  EXPECT_EQ(words[kReplaceTextStyle], 1u);
  // After the event no handle names the component's memory any more.
  for (size_t i = kReplaceTextText; i <= kReplaceTextOtherFont; ++i) {
    EXPECT_EQ(BwPointerFromHandle(words[i]), nullptr) << i;
  }
  ASSERT_EQ(Events().size(), 1u);
  // The handle of the block itself ends with the event, like the three text handles in it. A
  // container that wants the values later has to copy them.
  EXPECT_EQ(BwPointerFromHandle(static_cast<DWORD>(Events()[0].args[0].lVal)), nullptr);
}

}  // namespace

namespace {

// The container finds the events by name in the control's class
// information, as the host's container does when it connects.
TEST_F(EventsFixture, TheClassInformationNamesTheEventsAndTheirParameters) {
  ITypeInfo* events = nullptr;
  ASSERT_EQ(OleUtlGetEventTypeInfo(object_, &events), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(events->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, IID_DDravDocEvents);
  EXPECT_EQ(attr->cFuncs, 92);
  events->ReleaseTypeAttr(attr);
  BSTR names[5] = {};
  UINT count = 0;
  ASSERT_EQ(events->GetNames(kEventXbwInquireEx, names, 5, &count), S_OK);
  // The event's own name comes first and its four parameters follow, so five names are expected.
  ASSERT_EQ(count, 5u);
  const char16_t* expected[] = {u"xbwInquireEx", u"messageNo", u"buttonSetNo", u"Argv", u"result"};
  for (UINT i = 0; i < count; ++i) {
    EXPECT_EQ(com::BstrView(names[i]), expected[i]);
    SysFreeString(names[i]);
  }
  // Written in capitals on purpose: looking up an event by name must not depend on case.
  LPOLESTR name = const_cast<LPOLESTR>(u"XBWREPEAT");
  MEMBERID id = 0;
  ASSERT_EQ(events->GetIDsOfNames(&name, 1, &id), S_OK);
  EXPECT_EQ(id, kEventXbwRepeat);
  BSTR libName = nullptr;
  BSTR helpFile = nullptr;
  ITypeLib* lib = nullptr;
  UINT index = 0;
  ASSERT_EQ(events->GetContainingTypeLib(&lib, &index), S_OK);
  // Index -1 asks for the library itself rather than for one of its types.
  ASSERT_EQ(lib->GetDocumentation(-1, &libName, nullptr, nullptr, &helpFile), S_OK);
  EXPECT_EQ(com::BstrView(libName), u"DRAVLib");
  EXPECT_EQ(com::BstrView(helpFile), u"DRAV.HLP");
  SysFreeString(libName);
  SysFreeString(helpFile);
  lib->Release();
  events->Release();
}

TEST_F(EventsFixture, WindowLockProhibitsTheLockCodeOnlyWhenUpdating) {
  // The first argument is the lock and the second whether the commands are to be updated. The
  // event goes out in all three calls, but without updating the lock code stays as it was.
  doc_->FireCurrentWindowLock(true, false);
  EXPECT_FALSE(doc_->GetCodeQueue().Contains(kWindowLockCode));
  doc_->FireCurrentWindowLock(true, true);
  EXPECT_TRUE(doc_->GetCodeQueue().Contains(kWindowLockCode));
  // Unlocking with an update takes the code out of the queue again. No view exists here, so the
  // queue is where the prohibition can be seen.
  doc_->FireCurrentWindowLock(false, true);
  EXPECT_FALSE(doc_->GetCodeQueue().Contains(kWindowLockCode));
  ASSERT_EQ(Events().size(), 3u);
  const VARIANT_BOOL expected[] = {VARIANT_TRUE, VARIANT_TRUE, VARIANT_FALSE};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Events()[i].name, u"xbwCurrentWindowLock");
    EXPECT_EQ(Events()[i].args[0].boolVal, expected[i]);
  }
}

TEST_F(EventsFixture, TheEditModeToggleAsksForTheOtherBasicModeAndClearsItsFlag) {
  std::vector<int32_t> flagDuringEvent;
  sink_->SetAnswer([&](const std::u16string& name, DISPPARAMS&) {
    // Read from inside the event, since the flag is set only while the container is being asked.
    if (name == u"xbwRenewEditMode") flagDuringEvent.push_back(doc_->EventState().renewingEditMode);
  });
  struct Case {
    int mode;
    int asked;  // 0: nothing
  };
  // Modes 1 and 2 ask for each other; from other modes the toggle does nothing. The event names
  // the mode to go to and does not switch the document itself.
  const Case cases[] = {{1, 2}, {2, 1}, {3, 0}, {0, 0}};
  for (const Case& c : cases) {
    doc_->SetInputMode(c.mode);
    // Taken after SetInputMode, whose own events must not count for the toggle.
    const size_t before = Events().size();
    doc_->ToggleBasicEditMode();
    if (c.asked == 0) {
      EXPECT_EQ(Events().size(), before) << c.mode;
      continue;
    }
    ASSERT_EQ(Events().size(), before + 1) << c.mode;
    EXPECT_EQ(Events().back().name, u"xbwRenewEditMode");
    EXPECT_EQ(Events().back().args[0].iVal, static_cast<short>(doc_->GetEditModeOf(c.asked)));
  }
  EXPECT_EQ(flagDuringEvent, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(doc_->EventState().renewingEditMode, 0);
  // A failing handler passes its failure on, and the flag is cleared.
  doc_->SetInputMode(1);
  // The exception travels from the container's handler through the firing operation to the caller.
  // The flag has to be cleared on that path too, or later code would believe that a renewal was
  // still running.
  sink_->SetAnswer([](const std::u16string&, DISPPARAMS&) { throw std::runtime_error("host"); });
  EXPECT_THROW(doc_->ToggleBasicEditMode(), std::runtime_error);
  EXPECT_EQ(doc_->EventState().renewingEditMode, 0);
}

TEST_F(EventsFixture, PartPrintRegionIsNormalisedInMillimetresFromThePageCorner) {
  // The coordinates given are relative to this origin. The event counts from the page corner, so
  // 10 is added to the x values and nothing to the y values.
  doc_->Coordinates().originX = 400;  // 10 mm
  doc_->FireStartPartPrint(30.0, 5.0, 10.0, 25.0, 12.5, 7.5);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, u"StartPartPrint");
  // The x values 30 and 10 become 40 and 20 and are put in order, so the region runs from (20, 5)
  // to (40, 25). The last pair, 12.5 + 10 = 22.5 and 7.5, is moved but not sorted.
  const double expected[] = {20.0, 5.0, 40.0, 25.0, 22.5, 7.5};
  for (size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(Events()[0].args[i].dblVal, expected[i]) << i;
}

TEST_F(EventsFixture, FigureMacrosOnlyForTypesOneAndTwoWithNamesCut) {
  doc_->FireRequireFigMacro(0, u"A");
  doc_->FireRequireFigMacro(3, u"A");
  // A missing name is refused like an unknown type, so the first three calls fire nothing.
  doc_->FireRequireFigMacro(1, nullptr);
  doc_->FireRequireFigMacro(1, u"Macro1");
  const std::u16string longName(40, u'm');
  doc_->FireRequireFigMacro(2, longName.c_str());
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0].args[0].lVal, 1);
  EXPECT_EQ(com::BstrView(Events()[0].args[1].bstrVal), u"Macro1");
  EXPECT_EQ(Events()[1].args[0].lVal, 2);
  // 40 characters are cut to 31 before they reach the container.
  EXPECT_EQ(com::BstrView(Events()[1].args[1].bstrVal), std::u16string(31, u'm'));
}

TEST_F(EventsFixture, ChangePageCountsFromTheFirstOrdinaryPage) {
  doc_->FireChangePage(doc_->GetFirstPageIndex());
  doc_->FireChangePage(doc_->GetFirstPageIndex() + 4);
  doc_->FireChangePage(1);  // a background page
  // The number sent is the page index less the 8 background pages: 9 gives 1, 13 gives 5 and
  // background page 1 gives -7. Zero and below therefore mark background pages.
  ASSERT_EQ(Events().size(), 3u);
  EXPECT_EQ(Events()[0].args[0].iVal, 1);
  EXPECT_EQ(Events()[1].args[0].iVal, 5);
  EXPECT_EQ(Events()[2].args[0].iVal, 1 - doc_->GetBackPageCount());
}

TEST_F(EventsFixture, FigureViewCommandsGoToTheViewWindowOnceItHasOne) {
  MSG msg{};
  doc_->PostViewCommand(32786);  // no view window yet: nothing
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  // In-place activation creates the view and its window. Before it the document has nowhere to
  // post a command to, and the call above is dropped without an error.
  ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, nullptr, &kEventsSiteRect),
            S_OK);
  POSITION p = doc_->GetFirstViewPosition();
  auto* view = dynamic_cast<CDravView*>(doc_->GetNextView(p));
  ASSERT_NE(view, nullptr);
  doc_->SetActiveView(view);
  doc_->PostViewCommand(32786);
  // The command is posted and not sent, so it waits in the window's queue, and the test takes it
  // out before the view can act on it.
  ASSERT_TRUE(PeekMessageW(&msg, view->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 32786u);
  EXPECT_EQ(msg.lParam, 0);
}

TEST_F(EventsFixture, TheEndOfDrawingIsPostedOnlyInHostNotifyMode) {
  // The mode is shared by the whole program and not held by the document. The test depends on
  // finding it off and switches it off again before it ends.
  ASSERT_EQ(IsHostNotifyMode(), 0);  // off at start
  ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, nullptr, &kEventsSiteRect),
            S_OK);
  POSITION p = doc_->GetFirstViewPosition();
  auto* view = dynamic_cast<CDravView*>(doc_->GetNextView(p));
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetSafeHwnd(), nullptr);
  doc_->SetActiveView(view);
  const size_t before = Events().size();  // what the view's creation fired
  MSG msg{};
  doc_->PostHostNotify(7);
  EXPECT_FALSE(
      PeekMessageW(&msg, view->GetSafeHwnd(), kHostNotifyMessage, kHostNotifyMessage, PM_REMOVE));
  SetHostNotifyMode(true);
  EXPECT_EQ(IsHostNotifyMode(), 1);
  doc_->PostHostNotify(7);
  ASSERT_TRUE(
      PeekMessageW(&msg, view->GetSafeHwnd(), kHostNotifyMessage, kHostNotifyMessage, PM_REMOVE));
  EXPECT_EQ(msg.lParam, 7);
  // The message was removed from the queue above, so the view never handles it and the test fires
  // the event in its place.
  doc_->FireEndDrawing(static_cast<BOOL>(msg.lParam));  // the view's answer to the notice
  SetHostNotifyMode(false);
  doc_->PostHostNotify(8);
  EXPECT_FALSE(
      PeekMessageW(&msg, view->GetSafeHwnd(), kHostNotifyMessage, kHostNotifyMessage, PM_REMOVE));
  ASSERT_EQ(Events().size(), before + 1);
  EXPECT_EQ(Events()[before].name, u"xbwEndDrawing");
  // The notice carried 7. A non-zero BOOL has to arrive as VARIANT_TRUE, which is -1, and not as
  // the number itself.
  EXPECT_EQ(Events()[before].args[0].boolVal, VARIANT_TRUE);
}

// Each plain firing operation fires its own event with the values given
// (numbers are 10 x the event's identifier + the argument's position).
TEST_F(EventsFixture, PlainEventsCarryTheirValues) {
  struct Case {
    const char16_t* name;
    // The lambdas capture nothing, so they convert to plain function pointers and one table can
    // hold calls with different arguments.
    void (*fire)(CDravDoc*);
  };
  const Case cases[] = {
      {u"xbwError", [](CDravDoc* d) { d->FireXbwError(260, 261); }},
      {u"CreateServerToolBars", [](CDravDoc* d) { d->FireCreateServerToolBars(); }},
      {u"BeforeInplaceClient", [](CDravDoc* d) { d->FireBeforeInplaceClient(); }},
      {u"LeaveInplaceClient", [](CDravDoc* d) { d->FireLeaveInplaceClient(); }},
      {u"xbwInquirePassword", [](CDravDoc* d) { d->FireInquirePassword(nullptr); }},
      {u"ScreenButtonClick", [](CDravDoc* d) { d->FireScreenButtonClick(410, 411, 412); }},
      {u"StartDrag", [](CDravDoc* d) { d->FireStartDrag(); }},
      {u"CancelDrag", [](CDravDoc* d) { d->FireCancelDrag(); }},
      {u"xbwPointStatusChanged", [](CDravDoc* d) { d->FirePointStatusChanged(500, 501, 502); }},
      {u"DecideCenterParts", [](CDravDoc* d) { d->FireDecideCenterParts(530, 531, 532, 533); }},
      {u"DecideCenterRefer", [](CDravDoc* d) { d->FireDecideCenterRefer(); }},
      {u"DecideCenterAffine", [](CDravDoc* d) { d->FireDecideCenterAffine(550, 551); }},
      {u"xbwRangeUnitChanged", [](CDravDoc* d) { d->FireRangeUnitChanged(580); }},
      {u"xbwRangeStatusChanged", [](CDravDoc* d) { d->FireRangeStatusChanged(590); }},
      {u"MeasureLineRequestValue", [](CDravDoc* d) { d->FireMeasureLineRequestValue(600, 601); }},
      {u"xbwRange", [](CDravDoc* d) { d->FireRange(TRUE); }},
      {u"RedisplayRefFigPalette", [](CDravDoc* d) { d->FireRedisplayRefFigPalette(); }},
      {u"xbwImageEditing", [](CDravDoc* d) { d->FireImageEditing(TRUE); }},
      {u"xbwHideCommandLine", [](CDravDoc* d) { d->FireHideCommandLine(); }},
      {u"xbwClearGadget", [](CDravDoc* d) { d->FireClearGadget(); }},
      {u"xbwShowCoordinateWindow", [](CDravDoc* d) { d->FireShowCoordinateWindow(TRUE); }},
      {u"xbwChangeReferEditFigNumber", [](CDravDoc* d) { d->FireChangeReferEditFigNumber(770); }},
      {u"xbwReplacePicture", [](CDravDoc* d) { d->FireReplacePicture(); }},
      {u"xbwReplaceVideo", [](CDravDoc* d) { d->FireReplaceVideo(); }},
      {u"xbwReplaceTelop", [](CDravDoc* d) { d->FireReplaceTelop(); }},
      {u"xbwReplaceImage", [](CDravDoc* d) { d->FireReplaceImage(); }},
      {u"xbwReplaceReference", [](CDravDoc* d) { d->FireReplaceReference(830); }},
      {u"xbwReplaceFigure", [](CDravDoc* d) { d->FireReplaceFigure(); }},
      {u"xbwApplyFigProp", [](CDravDoc* d) { d->FireApplyFigProp(880); }},
      {u"xbwStdFunction", [](CDravDoc* d) { d->FireStdFunction(890); }},
      {u"xbwStdFuncGuidance", [](CDravDoc* d) { d->FireStdFuncGuidance(910); }},
  };
  for (const Case& c : cases) c.fire(doc_);
  // One event for each call, in table order; an operation that fired a second event would shift
  // the comparisons below.
  ASSERT_EQ(Events().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ReceivedEvent& event = Events()[i];
    EXPECT_EQ(event.name, cases[i].name);
    for (size_t a = 0; a < event.args.size(); ++a) {
      const VARIANT& v = event.args[a];
      if (v.vt == VT_I4) {
        // Swapped arguments are caught by the numbering: event 41 is fired with 410, 411 and 412,
        // so position 1 must hold 41 x 10 + 1.
        EXPECT_EQ(v.lVal, event.id * 10 + static_cast<LONG>(a)) << event.id;
      }
      if (v.vt == VT_I2) {
        EXPECT_EQ(v.iVal, event.id * 10 + static_cast<short>(a)) << event.id;
      }
      if (v.vt == VT_BOOL) {
        EXPECT_EQ(v.boolVal, VARIANT_TRUE) << event.id;
      }
    }
  }
}

TEST_F(EventsFixture, HelpHitTestReturnsTheContainersContext) {
  // Without an answer the given context comes back, so a caller passes its own default as the
  // second argument.
  EXPECT_EQ(doc_->FireOnHelpHitTest(3, 100), 100);
  sink_->SetAnswer([](const std::u16string&, DISPPARAMS& params) {
    *params.rgvarg[0].plVal += 5;  // in/out: the container sees the value given
  });
  // The handler adds to what it finds instead of setting a value: 100 + 5 = 105 shows that the
  // given context went in as well as out.
  EXPECT_EQ(doc_->FireOnHelpHitTest(3, 100), 105);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[1].name, u"xbwOnHelpHitTest");
  EXPECT_EQ(Events()[1].args[0].lVal, 3);
}

TEST_F(EventsFixture, StyleAndAttributeChangesPassOneBooleanPerGroup) {
  // 0x2005 is 8192 + 4 + 1, the bits 13, 2 and 0, and each bit becomes the boolean at its own
  // position.
  doc_->FireInputStyleChanged(0x2005);  // groups 0, 2 and 13
  doc_->FireAttributeChanged(0x400);    // bit 10 only: no attribute group
  doc_->FireAttributeChanged(0x201);    // groups 0 and 9
  // Three calls but two events: the attribute event has ten groups, bits 0 to 9, and a mask
  // without any of them fires nothing. 0x201 is 512 + 1, bits 9 and 0.
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0].name, u"xbwInputStyleChanged");
  ASSERT_EQ(Events()[0].args.size(), 14u);
  for (size_t i = 0; i < 14; ++i) {
    EXPECT_EQ(Events()[0].args[i].vt, VT_BOOL);
    EXPECT_EQ(Events()[0].args[i].boolVal != VARIANT_FALSE, i == 0 || i == 2 || i == 13) << i;
  }
  EXPECT_EQ(Events()[1].name, u"xbwAttributeChanged");
  ASSERT_EQ(Events()[1].args.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(Events()[1].args[i].boolVal != VARIANT_FALSE, i == 0 || i == 9) << i;
  }
}

TEST_F(EventsFixture, InputModeEventsCarryTheDecisionAndThePoints) {
  doc_->FireInputPoint(TRUE, 1.5, 2.5);
  doc_->FireInputRegion(FALSE, 1.0, 2.0, 3.0, 4.0);
  doc_->FireInputBoxPoint(TRUE, -1.0, 0.25);
  doc_->FireRegion(TRUE);
  doc_->FireWaitMouseButton(FALSE);
  ASSERT_EQ(Events().size(), 5u);
  const char16_t* names[] = {u"InputPoint", u"InputRegion", u"InputBoxPoint", u"Region",
                             u"WaitMouseButton"};
  const VARIANT_BOOL decided[] = {VARIANT_TRUE, VARIANT_FALSE, VARIANT_TRUE, VARIANT_TRUE,
                                  VARIANT_FALSE};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(Events()[i].name, names[i]);
    // The decision comes first in these five events, so the coordinates start at argument 1.
    EXPECT_EQ(Events()[i].args[0].boolVal, decided[i]);
  }
  EXPECT_DOUBLE_EQ(Events()[0].args[2].dblVal, 2.5);
  EXPECT_DOUBLE_EQ(Events()[1].args[4].dblVal, 4.0);
  EXPECT_DOUBLE_EQ(Events()[2].args[1].dblVal, -1.0);
}

}  // namespace

namespace {

// "距離 " in code page 932 followed by n characters 'a'.
std::string MeasuredText(size_t n) {
  // The two characters take two bytes each in code page 932. With the space the prefix is 5 bytes
  // long but becomes 3 units after conversion.
  return std::string("\x8b\x97\x97\xa3 ") + std::string(n, 'a');
}

TEST_F(EventsFixture, MeasureConvertsTheResultIntoSixtyFourUnits) {
  doc_->FireMeasure(2, 3, MeasuredText(4).c_str());
  // 3 + 100 = 103 units do not fit. The text is cut to 63, which leaves 60 of the letters behind
  // the prefix.
  doc_->FireMeasure(2, 3, MeasuredText(100).c_str());
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0].name, u"Measure");
  EXPECT_EQ(Events()[0].args[0].lVal, 2);
  EXPECT_EQ(Events()[0].args[1].lVal, 3);
  EXPECT_EQ(com::BstrView(Events()[0].args[2].bstrVal), u"距離 aaaa");
  // 63 units and the terminating NUL fill the buffer.
  EXPECT_EQ(com::BstrView(Events()[1].args[2].bstrVal), u"距離 " + std::u16string(60, u'a'));
}

TEST_F(EventsFixture, ChangeMeasureValueReportsBitSixAndAtMost52Bytes) {
  doc_->FireChangeMeasureValue(0x40, "12.5");
  // 0xBF has the low eight bits set except bit 6, so the flag sent is 0 while 0x40 above gives 1.
  // The text is cut from 60 to 52 bytes.
  doc_->FireChangeMeasureValue(0xBF, std::string(60, 'b').c_str());
  // A double-byte character that would end past byte 52 is left out.
  doc_->FireChangeMeasureValue(0, (std::string(51, 'c') + "\x8b\x97").c_str());
  ASSERT_EQ(Events().size(), 3u);
  EXPECT_EQ(Events()[0].name, u"xbwChangeMeasureValue");
  EXPECT_EQ(Events()[0].args[0].iVal, 1);
  EXPECT_EQ(com::BstrView(Events()[0].args[1].bstrVal), u"12.5");
  EXPECT_EQ(Events()[1].args[0].iVal, 0);
  EXPECT_EQ(com::BstrView(Events()[1].args[1].bstrVal), std::u16string(52, u'b'));
  EXPECT_EQ(com::BstrView(Events()[2].args[1].bstrVal), std::u16string(51, u'c'));
}

TEST_F(EventsFixture, DroppedFilesArriveInACollectionWithThePointInHundredths) {
  const char16_t* names[] = {u"Z:\\tmp\\a.bmp", u"Z:\\tmp\\写真.jpg"};
  std::vector<std::u16string> seen;
  LONG count = -1;
  IDispatch* kept = nullptr;
  sink_->SetAnswer([&](const std::u16string& name, DISPPARAMS& params) {
    ASSERT_EQ(name, u"xbwDropFiles");
    // Four parameters in reverse order put the collection, the second one, at index 2.
    IDispatch* collection = params.rgvarg[2].pdispVal;
    ASSERT_NE(collection, nullptr);
    kept = collection;
    // The extra reference keeps the collection alive past the event, so that the references left
    // on it can be counted at the end.
    kept->AddRef();
    for (const char16_t* member : {u"Count", u"Item"}) {
      DISPID id = 0;
      LPOLESTR n = const_cast<LPOLESTR>(member);
      ASSERT_EQ(collection->GetIDsOfNames(IID_NULL, &n, 1, 0, &id), S_OK);
    }
    HRESULT hr = S_OK;
    VARIANT index;
    VARIANT value;
    // The collection counts its items from 1, as automation collections commonly do.
    for (LONG i = 1; i <= 2; ++i) {
      VariantInit(&index);
      index.vt = VT_I4;
      index.lVal = i;
      DISPPARAMS one{&index, nullptr, 1, 0};
      VariantInit(&value);
      // The item is read through the default member, the way a script reads it with an index and
      // no member name.
      hr = collection->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &one, &value,
                              nullptr, nullptr);
      ASSERT_EQ(hr, S_OK);
      seen.emplace_back(com::BstrView(value.bstrVal));
      VariantClear(&value);
    }
    count = static_cast<LONG>(seen.size());
  });
  // 10.257 mm and 20.5 mm from the origin at the page corner.
  const POINT point{CDravDoc::kPageOrigin + 410, CDravDoc::kPageOrigin + 820};
  doc_->FireDropFiles(2, names, point);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].args[0].iVal, 2);
  EXPECT_EQ(Events()[0].args[2].lVal, 1025);  // 10.25 mm x 100
  EXPECT_EQ(Events()[0].args[3].lVal, 2050);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(seen, (std::vector<std::u16string>{names[0], names[1]}));
  // The document released its collection after the event.
  ASSERT_NE(kept, nullptr);
  Events();  // the recorded copy holds one reference
  // Gives back the reference taken inside the event and leaves one, the recorded copy's. A higher
  // number would mean that the document had kept its own.
  EXPECT_EQ(kept->Release(), 1u);
}

TEST_F(EventsFixture, DelegatePassesTheFramesEventWithItsArguments) {
  VARIANT argv;
  VariantInit(&argv);
  argv.vt = VT_I4;
  argv.lVal = 77;
  doc_->FireDelegate(nullptr, u"Click", 1, argv);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, u"Delegate");
  EXPECT_EQ(com::BstrView(Events()[0].args[1].bstrVal), u"Click");
  EXPECT_EQ(Events()[0].args[2].lVal, 1);
  // The value is passed on in the type it came with, here a long. The teardown's type check leaves
  // variant parameters out for this reason.
  EXPECT_EQ(Events()[0].args[3].lVal, 77);
}

TEST_F(EventsFixture, PastedPartMacrosAreReadFromTheirBlocksUpToTheNul) {
  // The block starts as zeros, so the unit behind the seven of the name is the NUL that ends it.
  std::array<uint8_t, kPartMacroBlockBytes> figure{};
  std::array<uint8_t, kPartMacroBlockBytes> edit{};
  const std::u16string name = u"部品Macro";
  for (size_t i = 0; i < name.size(); ++i) shared::PutU16LE(&figure[2 * i], name[i]);
  // A block filled to its end without a NUL gives its 32 units.
  for (size_t i = 0; i < edit.size(); i += 2) shared::PutU16LE(&edit[i], u'e');
  doc_->FireMacroByPasteParts(figure.data(), edit.data());
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, u"xbwMacroByPasteParts");
  EXPECT_EQ(com::BstrView(Events()[0].args[0].bstrVal), name);
  EXPECT_EQ(com::BstrView(Events()[0].args[1].bstrVal), std::u16string(32, u'e'));
}

TEST_F(EventsFixture, FrameActivationNeedsAViewAndSetsTheFrameCodes) {
  // Any automation object stands for the frame's.
  IDispatch* frame = AprCreateStringCollection();
  ASSERT_NE(frame, nullptr);
  // Two things are needed before the event goes out, an active view and an automation object. This
  // call lacks the first, and the one after activation lacks the second.
  doc_->FireFrameUIActiveChanged(true, frame, false);
  EXPECT_TRUE(Events().empty());  // no active view
  ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, nullptr, &kEventsSiteRect),
            S_OK);
  POSITION p = doc_->GetFirstViewPosition();
  auto* view = dynamic_cast<CDravView*>(doc_->GetNextView(p));
  ASSERT_NE(view, nullptr);
  doc_->SetActiveView(view);
  const size_t before = Events().size();  // what the view's creation fired
  doc_->FireFrameUIActiveChanged(true, nullptr, false);
  EXPECT_EQ(Events().size(), before);  // no automation object
  struct Case {
    bool active;
    bool chart;
    bool p50, p04, p13, p0E;  // prohibited afterwards
  };
  // The rows run on the same view, so each starts with the codes left by the one before. Row 2
  // lifts the frame code that row 1 prohibited, and row 4 lifts the chart code of row 3 before
  // prohibiting the other one.
  const Case cases[] = {{true, false, true, false, false, false},
                        {false, false, false, false, false, false},
                        {true, true, false, true, false, false},
                        {false, true, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.active << c.chart);
    doc_->FireFrameUIActiveChanged(c.active, frame, c.chart);
    EXPECT_EQ(view->IsCommandProhibited(kFrameActiveCode), c.p50);
    EXPECT_EQ(view->IsCommandProhibited(kChartInactiveCode), c.p04);
    EXPECT_EQ(view->IsCommandProhibited(kChartActiveCode), c.p13);
    EXPECT_EQ(view->IsCommandProhibited(kChartActiveAlsoCode), c.p0E);
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().back().name, u"FrameUIActiveChanged");
    EXPECT_EQ(Events().back().args[0].boolVal, c.active ? VARIANT_TRUE : VARIANT_FALSE);
    EXPECT_EQ(Events().back().args[1].vt, VT_DISPATCH);
  }
  frame->Release();
}

TEST_F(EventsFixture, ScrollPaletteReportsSheetPrintableWorkAndDisplay) {
  const ScrollPaletteRects plain = doc_->ComputeScrollPaletteRects(false, RECT{1, 2, 3, 4});
  const auto& m = doc_->GetPrintStyle().margins;  // left, right, top, bottom
  const LONG w = doc_->GetPageWidth();
  const LONG h = doc_->GetPageHeight();
  // The sheet reaches beyond the page by the margins. With margins of 1000, 1000, 400 and 400 on
  // an 8400 x 11880 page the rectangle is (-17384, -16784) to (-6984, -4104).
  const RECT paper{-m[0] - 16384, -m[2] - 16384, w + m[1] - 16384, h + m[3] - 16384};
  auto same = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  EXPECT_TRUE(same(plain.paper, paper));
  EXPECT_TRUE(same(plain.margin, RECT{-16384, -16384, w - 16384, h - 16384}));
  // Without the layout view the work area is the sheet itself; the work space lengths count only
  // when the first argument is true.
  EXPECT_TRUE(same(plain.work, paper));
  EXPECT_TRUE(same(plain.display, RECT{1, 2, 3, 4}));
  doc_->TakeWorkSpaceLengths({100, 200, 300, 400});
  const ScrollPaletteRects layout = doc_->ComputeScrollPaletteRects(true, RECT{1, 2, 3, 4});
  // Each length pushes its own side outwards, in the order left, top, right, bottom. This differs
  // from the margins, which come as left, right, top, bottom.
  EXPECT_TRUE(same(layout.work,
                   RECT{paper.left - 100, paper.top - 200, paper.right + 300, paper.bottom + 400}));
  doc_->FireRedrawScrollPallet(layout);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, u"xbwRedrawScrollPallet");
  // The event sends the work area, the sheet, the display and the printable area in this order,
  // four values each.
  const LONG expected[] = {layout.work.left,
                           layout.work.top,
                           layout.work.right,
                           layout.work.bottom,
                           paper.left,
                           paper.top,
                           paper.right,
                           paper.bottom,
                           1,
                           2,
                           3,
                           4,
                           -16384,
                           -16384,
                           w - 16384,
                           h - 16384};
  ASSERT_EQ(Events()[0].args.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(Events()[0].args[i].lVal, expected[i]) << i;
}

}  // namespace

namespace {

TEST_F(EventsFixture, PastedPartMacrosComeFromTheFiguresAttachedBlocks) {
  // A line from (0, 0) to (100, 0) with room for two attached blocks.
  std::vector<uint8_t> line(400, 0);
  line[0] = 1;
  shared::PutU16LE(line.data() + 2, 0x6001);
  // The record's own length is 32 bytes, though the buffer has 400: attaching a block makes the
  // record grow in place, so the buffer must have the room beforehand.
  shared::PutU16LE(line.data() + 4, 32);
  shared::PutI32LE(line.data() + 24, 100);
  // Eight bytes hold three units and a NUL, so this macro ends at its terminator, while the second
  // one fills its 64 bytes without any.
  std::array<uint8_t, 8> figureMacro{};
  const std::u16string name = u"Fig";
  for (size_t i = 0; i < name.size(); ++i) shared::PutU16LE(&figureMacro[2 * i], name[i]);
  std::array<uint8_t, kPartMacroBlockBytes> editMacro{};
  for (size_t i = 0; i < editMacro.size(); i += 2) shared::PutU16LE(&editMacro[i], u'E');
  // Key 3 is the figure's macro and key 4 the edit macro. The event passes them in this order.
  ASSERT_NE(FdmSetFigureData(doc_->GetStore(), line.data(), 3, figureMacro.data(), 8), 0);
  ASSERT_NE(FdmSetFigureData(doc_->GetStore(), line.data(), 4, editMacro.data(), 64), 0);
  const int page = doc_->GetFirstPageIndex();
  ASSERT_EQ(doc_->AppendFigure(page, line.data()), 1);
  // The page holds one figure, at index 0. A request for a figure that does not exist answers 0
  // and fires no event, so the single event below comes from the next call.
  EXPECT_EQ(doc_->FireMacroByPastePartsOf(page, 1), 0);  // no such figure
  EXPECT_EQ(doc_->FireMacroByPastePartsOf(page, 0), 1);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, u"xbwMacroByPasteParts");
  EXPECT_EQ(com::BstrView(Events()[0].args[0].bstrVal), u"Fig");
  EXPECT_EQ(com::BstrView(Events()[0].args[1].bstrVal), std::u16string(32, u'E'));
}

}  // namespace

namespace {

TEST_F(EventsFixture, APendingModeNoticeFiresTheEventOfItsCode) {
  struct Case {
    uint32_t code;
    const char16_t* event;  // null: nothing fired
  };
  const Case cases[] = {{PendingPointNotice::kNoticePointStatus, u"xbwPointStatusChanged"},
                        {PendingPointNotice::kNoticeCenterParts, u"DecideCenterParts"},
                        {PendingPointNotice::kNoticeCenterRefer, u"DecideCenterRefer"},
                        {PendingPointNotice::kNoticeMousePoint, u"MousePoint"},
                        {7, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    PendingPointNotice notice;
    notice.code = c.code;
    notice.a = 11;
    // For the mouse point this is the point type. 2 sends both points, whereas 1 would send the
    // end as zeros and the last check could not hold.
    notice.b = 2;
    notice.c = 13;
    notice.p1 = {CDravDoc::kPageOrigin + 400, CDravDoc::kPageOrigin + 800};
    notice.p2 = {CDravDoc::kPageOrigin + 1200, CDravDoc::kPageOrigin + 40};
    // A mode leaves its notice on itself, to be fired later by the document. FirePendingModeNotice
    // takes it from there and picks the event by code.
    doc_->GetCurrentMode()->CarryState(notice);
    const size_t before = Events().size();
    EXPECT_EQ(doc_->FirePendingModeNotice(), c.event ? 1 : 0);
    // The notice is used up even when its code is unknown, so it cannot be fired again by a later
    // call.
    EXPECT_FALSE(doc_->GetCurrentMode()->IsCarryingState());
    if (!c.event) {
      EXPECT_EQ(Events().size(), before);
      continue;
    }
    ASSERT_EQ(Events().size(), before + 1);
    EXPECT_EQ(Events().back().name, c.event);
  }
  ASSERT_EQ(Events().size(), 4u);
  EXPECT_EQ(Events()[0].args[2].lVal, 13);  // dialog type
  // The centre events pass the points in document units, here -16384 + 400 = -15984, while the
  // mouse point event converts the same points to millimetres.
  EXPECT_EQ(Events()[1].args[0].lVal, CDravDoc::kPageOrigin + 400);
  EXPECT_EQ(Events()[1].args[3].lVal, CDravDoc::kPageOrigin + 40);
  EXPECT_EQ(Events()[3].args[0].lVal, 11);             // command
  EXPECT_DOUBLE_EQ(Events()[3].args[4].dblVal, 30.0);  // end point in millimetres
}

}  // namespace

namespace {

TEST_F(EventsFixture, TheEndOfDrawingNoticeSetsTheSelectionModeStateInHostNotifyMode) {
  // A value other than the expected one is set first, so that leaving it alone and changing it can
  // be told apart.
  SetSelectionModeState(1);
  doc_->PostHostNotify(0);
  EXPECT_EQ(GetSelectionModeState(), 1);
  SetHostNotifyMode(true);
  doc_->PostHostNotify(0);  // also without a view
  // Notify mode and selection mode state are both shared by the program, so they are put back here
  // and at the end for the tests that follow.
  SetHostNotifyMode(false);
  EXPECT_EQ(GetSelectionModeState(), 31);
  SetSelectionModeState(0);
}

TEST_F(EventsFixture, TheTextFrameEditorModeAllowsTheTextEditCodeInTheActiveView) {
  ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, nullptr, &kEventsSiteRect),
            S_OK);
  POSITION p = doc_->GetFirstViewPosition();
  auto* view = dynamic_cast<CDravView*>(doc_->GetNextView(p));
  ASSERT_NE(view, nullptr);
  doc_->SetActiveView(view);
  // With an active view the code reaches the view's prohibited commands, where the checks below
  // look for it.
  doc_->PostUpdateCode(CTextFrameEditor::kTextEditCode);
  ASSERT_TRUE(view->IsCommandProhibited(CTextFrameEditor::kTextEditCode));
  // An ordinary mode must not lift the prohibition. This step shows that it is mode 50 itself that
  // does, and not just any switch.
  ASSERT_EQ(doc_->SetInputMode(4), 1);
  EXPECT_TRUE(view->IsCommandProhibited(CTextFrameEditor::kTextEditCode));
  ASSERT_EQ(doc_->SetInputMode(50), 1);
  EXPECT_FALSE(view->IsCommandProhibited(CTextFrameEditor::kTextEditCode));
  // Putting the editing away prohibits it with the text-frame commands.
  CTextFrameEditor::PrepareTextEditing(doc_, false);
  EXPECT_TRUE(view->IsCommandProhibited(CTextFrameEditor::kTextEditCode));
  for (uint32_t code : CTextFrameEditor::kTextFrameCommandCodes) {
    EXPECT_TRUE(view->IsCommandProhibited(code)) << code;
  }
  // The command for leaving the editing stays allowed while the others are prohibited.
  EXPECT_FALSE(view->IsCommandProhibited(CTextFrameEditor::kTextEditLeaveCode));
}

}  // namespace

namespace {

// The edit commands' hooks tell the container nothing; only the selection
// notice reports the current selection.
TEST_F(EventsFixture, EditHooksFireNothingAndTheSelectionNoticeReportsTheCount) {
  ASSERT_NE(doc_->GetSelectionManager(), nullptr);
  const FDMRECT extent{0, 0, 10, 10};
  // The hooks before an edit answer true, which lets the edit go on. They run with no figure on
  // the page, so they cannot depend on a selection.
  EXPECT_TRUE(doc_->OnBeforeDuplicateFigure());
  EXPECT_TRUE(doc_->OnBeforeMoveFigure());
  EXPECT_TRUE(doc_->OnBeforeModifyFigure());
  EXPECT_TRUE(doc_->OnBeforeDeleteFigure());
  EXPECT_TRUE(doc_->OnBeforeGroupFigure());
  EXPECT_TRUE(doc_->OnBeforeUngroupFigure());
  EXPECT_TRUE(doc_->OnBeforeChangeFigureIndex());
  EXPECT_TRUE(doc_->OnBeforeChangeFigure());
  doc_->OnAfterDuplicateFigure(1, extent);
  doc_->OnAfterMoveFigure(1, extent);
  doc_->OnAfterModifyFigure(extent, 1);
  doc_->OnAfterChangeFigure(extent, 1);
  doc_->OnAfterDeleteFigure(1);
  EXPECT_TRUE(Events().empty());

  std::vector<uint8_t> line(32, 0);
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 32);
  line[0] = 1;
  // Four figures are needed because the selection below takes the indices 0 and 3.
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(doc_->AppendFigure(doc_->GetFirstPageIndex(), line.data()), 1);
  CSelectionManager* selection = doc_->GetSelectionManager();
  selection->AddToWorkingSelection(doc_->GetFirstPageIndex(), 0);
  selection->AddToWorkingSelection(doc_->GetFirstPageIndex(), 3);
  selection->CommitWorkingSelection(0, 0);
  // Neither adding figures nor committing the selection tells the container by itself; the notice
  // that follows does.
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(doc_->OnSelectionNotice());
  // The summary may report the hairlines' weight against the current
  // border's 0.2 mm first; the notice ends with the selection's count.
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().back().id, CDravDoc::kEventSelect);
  // Read from the last event and not by a fixed position, since other reports may come before it.
  EXPECT_EQ(Events().back().args[0].lVal, 2);
}

}  // namespace

namespace {

// A selected group's macro goes to the host by name, with the figure named
// as the current macro figure while the event is out.
TEST_F(EventsFixture, SelectedGroupMacrosAreRequestedWithTheirFigureCurrent) {
  int page = doc_->GetFirstPageIndex();
  const std::pair<int, std::string> macros[] = {{3, "Open"}, {4, "Edit"}};
  for (int i = 0; i < 3; ++i) {
    // The largest size a composite can have, because the child and the attached blocks are added
    // to the record in place.
    std::vector<uint8_t> group(shared::kMaxCompositeBytes);
    figures::InitCompositeRecord(group.data());
    group[0] = 1;
    std::vector<uint8_t> line(32, 0);
    shared::PutU16LE(line.data() + 2, 0x6001);
    shared::PutU16LE(line.data() + 4, 32);
    ASSERT_TRUE(figures::AppendCompositeChild(doc_->GetStore(), group.data(), line.data()));
    // The middle group gets no macros. It is selected as well, so the run has to pass over it
    // without firing: two groups with two macros each give four events.
    if (i != 1) {
      for (const auto& [key, name] : macros) {
        // The names are stored as single-byte text here and reach the container as wide strings.
        std::string text = name + std::to_string(i);
        ASSERT_TRUE(figures::SetAttachedBlock(
            doc_->GetStore(), group.data(), key,
            {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
      }
    }
    ASSERT_EQ(doc_->AppendFigure(page, group.data()), 1);
  }
  // Each toggle puts its figure at the head: the selection runs 0, 1, 2.
  CSelectionManager* selection = doc_->GetSelectionManager();
  for (int figure : {2, 1, 0}) selection->AddToWorkingSelection(page, figure);
  selection->CommitWorkingSelection(0, 0);
  std::vector<int32_t> figuresDuringEvents;
  sink_->SetAnswer([&](const std::u16string&, DISPPARAMS&) {
    // Read while the event is out, since the macro figure is set for each request and is back at
    // none when the run is over.
    figuresDuringEvents.push_back(doc_->GetMacroFigure());
  });
  FigureRecordTool tool(nullptr);
  tool.Bind(doc_);
  tool.RunSelectedFigureMacros();
  // The first run uses the blocks under key 3 and reports mode 1; this one uses those under key 4
  // and reports mode 2.
  tool.RunSelectedGroupMacros(FigureRecordTool::kEditMacroPart);
  ASSERT_EQ(Events().size(), 4u);
  const struct {
    LONG mode;
    const char16_t* name;
  } expected[] = {{1, u"Open0"}, {1, u"Open2"}, {2, u"Edit0"}, {2, u"Edit2"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Events()[i].args[0].lVal, expected[i].mode);
    EXPECT_EQ(com::BstrView(Events()[i].args[1].bstrVal), expected[i].name);
  }
  EXPECT_EQ(figuresDuringEvents, (std::vector<int32_t>{0, 2, 0, 2}));
  EXPECT_EQ(doc_->GetMacroFigure(), CDravDoc::kNoMacroFigure);
}

}  // namespace

namespace {

// A document whose container lets it go from inside one of its events.
class ClosingEventsFixture : public EventsFixture {
 protected:
  void TearDown() override {
    // A test that did not close its document is taken down in the usual way. After a close the
    // object and the document are already gone, so only the sink, the site and the container are
    // left to release.
    if (object_) {
      EventsFixture::TearDown();
      return;
    }
    sink_->Release();
    site_->Release();
    container_.reset();
    CoUninitialize();
  }
  // What the container does when it closes the control.
  void CloseDocument() {
    object_->Close(OLECLOSE_NOSAVE);
    object_->Release();
    // The null pointers tell TearDown and the event handler that the document has been let go, so
    // its references are not given up twice.
    object_ = nullptr;
    doc_->InternalRelease();
    doc_ = nullptr;
  }
};

// The first group macro's event closes the document: the run finishes with
// the document it holds, which goes only when the run is over.
TEST_F(ClosingEventsFixture, ASinkClosingTheDocumentDuringAGroupMacroLeavesTheRunSafe) {
  const int page = doc_->GetFirstPageIndex();
  for (int i = 0; i < 2; ++i) {
    std::vector<uint8_t> group(shared::kMaxCompositeBytes);
    figures::InitCompositeRecord(group.data());
    group[0] = 1;
    std::vector<uint8_t> line(32, 0);
    shared::PutU16LE(line.data() + 2, 0x6001);
    shared::PutU16LE(line.data() + 4, 32);
    ASSERT_TRUE(figures::AppendCompositeChild(doc_->GetStore(), group.data(), line.data()));
    const std::string name = "Edit" + std::to_string(i);
    ASSERT_TRUE(
        figures::SetAttachedBlock(doc_->GetStore(), group.data(), 4,
                                  {reinterpret_cast<const uint8_t*>(name.data()), name.size()}));
    ASSERT_EQ(doc_->AppendFigure(page, group.data()), 1);
  }
  CSelectionManager* selection = doc_->GetSelectionManager();
  for (int figure : {1, 0}) selection->AddToWorkingSelection(page, figure);
  selection->CommitWorkingSelection(0, 0);
  sink_->SetAnswer([&](const std::u16string&, DISPPARAMS&) {
    // The check keeps a later event of the same run from closing the document a second time.
    if (doc_) CloseDocument();
  });
  FigureRecordTool tool(nullptr);
  tool.Bind(doc_);
  // The first event drops the fixture's references while this call is still running, so the tool
  // has to hold the document itself until it returns.
  tool.RunSelectedGroupMacros(FigureRecordTool::kEditMacroPart);
  EXPECT_EQ(doc_, nullptr);
  // Only the first request is fixed. Whether another follows once the document is closed is left
  // open here.
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(com::BstrView(Events()[0].args[1].bstrVal), u"Edit0");
}

}  // namespace

// The open frame's caret reports the style it comes to stand on: a
// character of another size changes the Point item only.
TEST_F(EventsFixture, TheCaretOnACharacterOfAnotherSizeReportsOnlyThePoint) {
  doc_->InitializeData();
  doc_->SetInputMode(50);
  ASSERT_EQ(doc_->GetInputModeType(), 50);
  CTextFrameEditor editor(doc_);
  uint8_t* r = editor.WorkRecord();
  shared::PutU16LE(r + 2, 0x6016);
  shared::PutI32LE(r + 16, 1000);
  shared::PutI32LE(r + 20, 10000);
  shared::PutU16LE(r + 36, 1);  // horizontal writing
  // The size in the frame's own record equals that of the first character below, and the second
  // character has twice as much.
  shared::PutU16LE(r + 52, 100);
  shared::PutU16LE(r + 54, 1);
  std::array<uint8_t, kTexFontDescriptionBytes> face{};
  ASSERT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"DejaVu Serif,標準"), face.data()), 1);
  int id = -1;
  ASSERT_EQ(editor.AddFont(face.data(), &id), 1);
  // Two attribute entries of 20 bytes, one for each character, with the size at offset 6.
  // Everything else in them is equal, so 100 against 200 is the one difference the caret can
  // report.
  uint8_t attrs[2 * 20] = {};
  shared::PutU16LE(attrs + 6, 100);
  shared::PutU16LE(attrs + 20 + 6, 200);
  uint8_t fonts[2 * 4] = {};
  // Both characters use the same font, or the caret's move would report a change of font as well
  // as of size.
  shared::PutI16LE(fonts, static_cast<int16_t>(id));
  shared::PutI16LE(fonts + 4, static_cast<int16_t>(id));
  editor.SetCurrentAttributes(attrs, fonts);
  editor.ResetText();
  ASSERT_EQ(editor.InsertRange(1, 2, u"ab", attrs, fonts), 2);
  // Lays out the inserted characters before the caret is placed among them.
  editor.Reflow(1, 0, editor.CharCount() + 1, 0);
  editor.SetInputMode(textcaret::kInputInsertAtCaret);
  editor.SetCaret(1, 1);
  // Counted after the first placing of the caret, which may itself report a style. Just the step
  // from the first character to the second is measured.
  const size_t before = Events().size();
  editor.SetCaret(1, 2);
  ASSERT_EQ(Events().size(), before + 1);
  const ReceivedEvent& event = Events().back();
  EXPECT_EQ(event.name, u"xbwInputStyleChanged");
  ASSERT_EQ(event.args.size(), 14u);
  for (size_t i = 0; i < event.args.size(); ++i) {
    EXPECT_EQ(event.args[i].boolVal != VARIANT_FALSE, i == 1) << i;  // Point
  }
}
