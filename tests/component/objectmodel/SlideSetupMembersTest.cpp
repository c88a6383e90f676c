// The slide setup reached as a macro reaches it, on a document shown in a
// container's view: its settings by name, the show entered and left on the
// active view, and its part of the document file.
#include <string>
#include <vector>

#include "shell/ComponentIds.h"
#include "ContainerFixture.h"
#include "DocumentMemberCalls.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"
#include "objectmodel/SlideSetup.h"
#include "objectmodel/SlideSetupMembers.h"
#include "view/SlideShowPlayer.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "com/SimpleUnknown.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

namespace {

using membercalls::B;
using membercalls::L;
using membercalls::S;
using membercalls::Value;
using shared::OwnedScriptValue;

// The error number raised when a property is given a value outside its range.
constexpr int32_t kInvalidArgument = 0x2020BE9;

// The container's event sink; on request it fails the wait guidance that
// opens a view switch, as a host whose handler raises an error does.
class SlideEventSink final
    : public com::SimpleUnknown<IDispatch, IID_IDispatch, IID_DDravDocEvents> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // Other events, and calls with another number of arguments, are accepted without being
    // recorded.
    if (id != kEventWaitGuidance || params->cArgs != 1) return S_OK;
    const LONG mode = params->rgvarg[0].lVal;
    // Recorded before the failure below, so a switch that fails still shows its opening 1 in the
    // list.
    waitGuidance.push_back(mode);
    if (mode == 1 && failNextSwitch) {
      // Cleared before the throw, so just one switch fails and the next start goes through.
      failNextSwitch = false;
      ThrowDocumentError(0x2020BC2);
    }
    return S_OK;
  }
  bool failNextSwitch = false;
  std::vector<LONG> waitGuidance;
};

// Shows a document in a container's view, connects the event sink to it and fetches the slide
// setup by name, as a script would. Tests call members through Invoke and its short forms, then
// check the view, the document or the sink's list.
class SlideSetupMembersTest : public HostedDocumentTest {
 protected:
  void SetUp() override {
    HostedDocumentTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function. Without this check the
    // code below would go on with a document that may not exist.
    if (HasFatalFailure()) return;
    sink = new SlideEventSink;
    (*doc)->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&oleObject_));
    ASSERT_EQ(OleUtlConnectSink(oleObject_, IID_DDravDocEvents, sink, &cookie_), S_OK);
    OwnedScriptValue result;
    ASSERT_EQ(membercalls::Call(doc->get(), u"SlideSetup", kSprInvokeGet, {}, &result), 0);
    slides = result.GetObject();
    ASSERT_NE(slides, nullptr);
  }
  // SetUp can stop at any of its ASSERT lines, so each pointer is tested before it is released.
  // The sink is disconnected while the document object is still held, and the base class takes
  // down the document last.
  void TearDown() override {
    ResetHostSwitches();
    if (slides) slides->Release();
    if (oleObject_) {
      OleUtlDisconnectSink(oleObject_, IID_DDravDocEvents, cookie_);
      oleObject_->Release();
    }
    if (sink) sink->Release();
    SprClearErrorState();
    HostedDocumentTest::TearDown();
  }

  // A member of the slide setup by name; the error number raised.
  int32_t Invoke(const char16_t* name, uint32_t flags, const std::vector<Value>& args,
                 SprValue* result) {
    // The arguments lie on the script value stack, and the frame names them by the index of the
    // first and a count, not by pointers. For two arguments, the slots first and first + 1 are
    // filled.
    const uint32_t first =
        SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(args.size()));
    for (size_t i = 0; i < args.size(); ++i) {
      *SprStackAt(&SprValueStack, first + static_cast<uint32_t>(i)) = args[i].Make();
    }
    shared::ArgFrame frame{};
    frame.first = first;
    frame.count = static_cast<uint16_t>(args.size());
    int32_t error = 0;
    try {
      // The member is looked up by its name; -1 stands where a member id would go.
      slides->InvokeMember(-1, name, flags, &frame, result);
    } catch (const CSprException& e) {
      // The raised error also leaves a pending state behind, which would otherwise reach the next
      // call.
      SprClearErrorState();
      error = e.Number();
    }
    // Reached after a success and after a raised script error alike, since that exception is
    // caught above. Without it each failing call would leave its arguments on the stack.
    SprStackUnwind(&SprValueStack, first);
    return error;
  }
  int32_t Put(const char16_t* name, const Value& value) {
    OwnedScriptValue none;
    return Invoke(name, kSprInvokePut, {value}, &none);
  }
  int32_t Get(const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(name, kSprInvokeGet, {}, &result), 0);
    return result.ToLong();
  }
  bool GetFlag(const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(name, kSprInvokeGet, {}, &result), 0);
    // The type is checked before the conversion, because a member that returned a number would
    // otherwise pass unnoticed.
    EXPECT_EQ(result.Type(), shared::ScriptType::Boolean);
    return result.ToBoolean();
  }
  // EnterSlideMode or ExitSlideMode; -1 when it raised.
  int Run(const char16_t* name, const std::vector<Value>& args = {}) {
    OwnedScriptValue result;
    // Three outcomes are kept apart: -1 for a raised error, 0 for a call that was refused by
    // returning False, and 1 for one that was carried out.
    if (Invoke(name, kSprInvokeMethod, args, &result) != 0) return -1;
    return result.ToBoolean() ? 1 : 0;
  }
  CSlideSetup* Slides() { return (*doc)->FindSlideSetup(); }
  // The page index in the slide pane, or -1 when the view has no player or the player has no pane.
  // Back pages come first in this numbering, so page n of the document is at GetBackPageCount() +
  // n.
  int ShownSlot() {
    CSlideShowPlayer* player = view->GetSlideShowPlayer();
    CEditPane* slidePane = player ? player->GetSlidePane() : nullptr;
    return slidePane ? slidePane->GetCurrentPage() : -1;
  }
  // Whether the view's queue holds the command that ends the show.
  bool TakeShowEndedCommand() {
    MSG message{};
    // The filter lets only WM_COMMAND through and takes messages out of the queue. Other commands
    // ahead of the wanted one are dropped, and a command once found is not found again.
    while (PeekMessageW(&message, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      if (message.wParam == CSlideSetup::kSlideShowEndedCommand) return true;
    }
    return false;
  }

  SlideEventSink* sink = nullptr;
  IScriptObject* slides = nullptr;

 private:
  IOleObject* oleObject_ = nullptr;
  DWORD cookie_ = 0;
};

TEST_F(SlideSetupMembersTest, TheSlideSetupHas26MembersAndRefusesWithoutADocument) {
  EXPECT_EQ(SlideSetupMemberTable().memberCount, 26u);
  EXPECT_EQ(SlideSetupMemberTable().indexCount, 26u);
  // Created without a document, so the setup itself exists but has nothing to work on.
  CSlideSetup* loose = CreateSlideSetupObject(nullptr);
  OwnedScriptValue result;
  int32_t error = 0;
  shared::ArgFrame none{};
  // Even a call without arguments needs a valid place on the value stack, so the empty frame
  // starts at its current top.
  none.first = SprValueStack.top;
  try {
    loose->m_xScript.InvokeMember(-1, u"IsSlideMode", kSprInvokeGet, &none, &result);
  } catch (const CSprException& e) {
    SprClearErrorState();
    error = e.Number();
  }
  EXPECT_EQ(error, 0x20209B9);
  loose->ExternalRelease();
}

TEST_F(SlideSetupMembersTest, EnteringStartsAtTheFirstPageOrTheGivenOneInItsInputMode) {
  const int backPages = (*doc)->GetBackPageCount();
  // A page of 0 means that none was chosen, and the show starts at page 1. With two back pages
  // that would be slot 3.
  ASSERT_EQ(Run(u"EnterSlideMode", {S(0)}), 1);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplaySlideShow);
  EXPECT_EQ(ShownSlot(), backPages + 1);
  // The mode depends on how the show was started: 46 after a start with 0, and 45 after the start
  // with page 3 below.
  EXPECT_EQ((*doc)->GetInputModeType(), 46);
  EXPECT_TRUE(GetFlag(u"IsSlideMode"));
  // One start gives one pair of events: 1 opens the wait and 0 closes it.
  EXPECT_EQ(sink->waitGuidance, (std::vector<LONG>{1, 0}));
  // A second start while the show runs is refused and changes nothing.
  EXPECT_EQ(Run(u"EnterSlideMode", {S(0)}), 0);
  EXPECT_EQ(ShownSlot(), backPages + 1);

  ASSERT_EQ(Run(u"ExitSlideMode"), 1);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayPanes);
  EXPECT_FALSE(GetFlag(u"IsSlideMode"));
  // Leaving when no show runs returns False and raises no error.
  EXPECT_EQ(Run(u"ExitSlideMode"), 0);

  ASSERT_EQ(Run(u"EnterSlideMode", {S(3)}), 1);
  EXPECT_EQ(ShownSlot(), backPages + 3);
  EXPECT_EQ((*doc)->GetInputModeType(), 45);
  EXPECT_EQ(Run(u"ExitSlideMode"), 1);
}

TEST_F(SlideSetupMembersTest, LeavingPostsTheEndCommandUnlessTheHostAskedToBeTold) {
  ASSERT_EQ(Run(u"EnterSlideMode", {S(0)}), 1);
  ASSERT_EQ(Run(u"ExitSlideMode"), 1);
  EXPECT_TRUE(TakeShowEndedCommand());

  SetHostNotifyMode(true);
  (*doc)->SetInputMode(15);
  // The document had mode 15 before this start. The check for 45 that follows shows that the mode
  // was really replaced, so finding 15 after the exit proves that it was put back.
  ASSERT_EQ(Run(u"EnterSlideMode", {S(2)}), 1);
  ASSERT_EQ((*doc)->GetInputModeType(), 45);
  ASSERT_EQ(Run(u"ExitSlideMode"), 1);
  // The first show's command has already been taken from the queue, so one found here could come
  // only from this exit.
  EXPECT_FALSE(TakeShowEndedCommand());
  EXPECT_EQ((*doc)->GetInputModeType(), 15);
}

TEST_F(SlideSetupMembersTest, AShowThatFailsToStartLeavesSlideModeOff) {
  sink->failNextSwitch = true;
  EXPECT_EQ(Run(u"EnterSlideMode", {S(0)}), -1);
  EXPECT_FALSE(GetFlag(u"IsSlideMode"));
  EXPECT_EQ(Slides()->GetSlideView(), nullptr);
  // The 0 has to arrive even though the handler failed on the 1. Otherwise the host would be left
  // showing its wait state.
  EXPECT_EQ(sink->waitGuidance, (std::vector<LONG>{1, 0}));
  // The next start is not refused for the show that never ran.
  EXPECT_EQ(Run(u"EnterSlideMode", {S(0)}), 1);
  EXPECT_EQ(Run(u"ExitSlideMode"), 1);
}

TEST_F(SlideSetupMembersTest, MarkerSizesFollowTheMarkerType) {
  struct Case {
    int32_t type;
    int32_t size;
    int32_t error;
  };
  // The pen, type 1, takes sizes 1 to 3, and the spray, type 2, takes 1 and 2. So 3 is accepted
  // for the one and refused for the other.
  const Case cases[] = {{1, 3, 0},
                        {1, 1, 0},
                        {1, 4, kInvalidArgument},
                        {1, 0, kInvalidArgument},
                        {2, 2, 0},
                        {2, 3, kInvalidArgument}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.size));
    ASSERT_EQ(Put(u"MarkerType", L(c.type)), 0);
    // Read after the type is set, since each type has a size of its own. In the 1/4 case the size
    // was 1 from the case before and has to stay 1.
    const int32_t before = Get(u"MarkerSize");
    EXPECT_EQ(Put(u"MarkerSize", L(c.size)), c.error);
    EXPECT_EQ(Get(u"MarkerSize"), c.error ? before : c.size);
  }
  EXPECT_EQ(Put(u"MarkerType", L(3)), kInvalidArgument);
}

TEST_F(SlideSetupMembersTest, TheCurrentDisplayTypeAsksForAReshowWithoutAChange) {
  (*doc)->ClearModified(false);
  // Writes back the value just read. The reshow is still asked for, but the document has not
  // changed and must not be marked as modified.
  ASSERT_EQ(Put(u"DisplayType", L(Get(u"DisplayType"))), 0);
  EXPECT_TRUE(Slides()->m_reshowPending);
  EXPECT_FALSE((*doc)->IsModified());
  EXPECT_EQ(Put(u"DisplayType", L(3)), kInvalidArgument);
  // A new setup has display type 1, so 2 is a real change and marks the document.
  ASSERT_EQ(Put(u"DisplayType", L(2)), 0);
  EXPECT_TRUE((*doc)->IsModified());

  // Applying during the show takes the request and marks the document.
  ASSERT_EQ(Run(u"EnterSlideMode", {S(0)}), 1);
  (*doc)->ClearModified(false);
  OwnedScriptValue none;
  ASSERT_EQ(Invoke(u"ApplyNow", kSprInvokeMethod, {}, &none), 0);
  EXPECT_FALSE(Slides()->m_reshowPending);
  EXPECT_TRUE((*doc)->IsModified());
  EXPECT_EQ(Run(u"ExitSlideMode"), 1);
}

TEST_F(SlideSetupMembersTest, InputModeChangesMarkTheDocumentOnlyWhenTheyDiffer) {
  (*doc)->ClearModified(false);
  ASSERT_EQ(Put(u"InputMode", L(Get(u"InputMode"))), 0);
  EXPECT_FALSE((*doc)->IsModified());
  EXPECT_EQ(Put(u"InputMode", L(0)), kInvalidArgument);
  // The default input mode is 2, so 1 is a change. Of the values tried here, 0 lies below the
  // allowed range.
  ASSERT_EQ(Put(u"InputMode", L(1)), 0);
  EXPECT_TRUE((*doc)->IsModified());
  (*doc)->ClearModified(false);
  ASSERT_EQ(Put(u"xbwRunAnimation", B(true)), 0);
  EXPECT_TRUE(GetFlag(u"xbwRunAnimation"));
  // Running the animation is a setting that does not mark the document, unlike the input mode
  // above.
  EXPECT_FALSE((*doc)->IsModified());
  ASSERT_EQ(Put(u"EffectFramesCount", L(0)), 0);
  EXPECT_EQ(Get(u"EffectFramesCount"), 0);
  // One past the number of effects has to be refused, so the limit follows the list of effects and
  // not a fixed number.
  EXPECT_EQ(Put(u"EffectType", L(Get(u"EffectCount") + 1)), kInvalidArgument);
}

TEST_F(SlideSetupMembersTest, TheSlideRecordRoundTripsAndARecordOfAnotherLengthIsNotApplied) {
  ASSERT_EQ(Put(u"InputMode", L(1)), 0);
  ASSERT_EQ(Put(u"DisplayType", L(2)), 0);
  ASSERT_EQ(Put(u"ClickChangeable", B(true)), 0);
  ASSERT_EQ(Put(u"MarkerColor", L(0x123456)), 0);
  std::vector<uint8_t> record = Slides()->WriteSlideRecord();
  ASSERT_GT(record.size(), CSlideSetup::kSlideRecordHeadBytes);
  // The words are big-endian. The first holds the length of the head, 24, not that of the whole
  // record, which goes on with parts such as the marker.
  EXPECT_EQ(shared::ReadU32BE(record.data()), 24u);
  EXPECT_EQ(shared::ReadU32BE(record.data() + 4), 1u);
  EXPECT_EQ(shared::ReadU32BE(record.data() + 8), 2u);
  EXPECT_EQ(shared::ReadU32BE(record.data() + 12), 1u);

  // The new setup starts with input mode 2 and display type 1, while the record holds 1 and 2. Any
  // part of a refused record that was applied would show up at once.
  CSlideSetup* fresh = CreateSlideSetupObject(doc->get());
  std::vector<uint8_t> wrong = record;
  shared::PutU32BE(wrong.data(), 23);
  EXPECT_EQ(fresh->ReadSlideRecord(wrong.data(), wrong.size()), 0u);
  EXPECT_EQ(fresh->m_values.inputMode, 2);
  // One byte is missing at the very end. The display type near the start must still be 1, so
  // nothing may be applied before the whole record has proved readable.
  EXPECT_EQ(fresh->ReadSlideRecord(record.data(), record.size() - 1), 0u);
  EXPECT_EQ(fresh->m_values.displayType, 1);
  EXPECT_EQ(fresh->ReadSlideRecord(record.data(), record.size()), record.size());
  EXPECT_EQ(fresh->m_values.inputMode, 1);
  EXPECT_EQ(fresh->m_values.displayType, 2);
  EXPECT_EQ(fresh->m_values.clickChangeable, 1);
  EXPECT_EQ(fresh->GetMarker().GetColour(), 0x123456u);
  fresh->ExternalRelease();
}

TEST_F(SlideSetupMembersTest, TheCompactRecordKeepsItsFieldsInPlace) {
  ASSERT_EQ(Put(u"MarkerColor", L(0x00FF00)), 0);
  ASSERT_EQ(Put(u"BackgroundType", L(2)), 0);
  ASSERT_EQ(Put(u"BaseColorWhite", B(false)), 0);
  const std::vector<uint8_t> record = Slides()->WriteCompactRecord();
  ASSERT_EQ(record.size(), 62u);
  // This record is little-endian, unlike the slide record. It opens with a 16-bit 10 and a 32-bit
  // total length of 62, which leaves 62 - 6 = 56 bytes for the body.
  EXPECT_EQ(shared::ReadU16LE(record.data()), 10);
  EXPECT_EQ(shared::ReadU32LE(record.data() + 2), 62u);
  EXPECT_EQ(shared::ReadU16LE(record.data() + 6), 1);
  EXPECT_EQ(shared::ReadU32LE(record.data() + 12), 0x00FF00u);
  EXPECT_EQ(shared::ReadU16LE(record.data() + 18), 1);
  EXPECT_EQ(shared::ReadU16LE(record.data() + 20), 1);
  EXPECT_EQ(shared::ReadU16LE(record.data() + 22), 0);

  CSlideSetup* fresh = CreateSlideSetupObject(doc->get());
  // The reader is given the body without its 6-byte head. Here it gets 62 - 7 = 55 bytes, one too
  // few, and has to refuse. The next call passes all 56 and reports them used.
  EXPECT_EQ(fresh->ReadCompactRecord(record.data() + 6, record.size() - 7), 0u);
  EXPECT_EQ(fresh->ReadCompactRecord(record.data() + 6, record.size() - 6), 56u);
  EXPECT_EQ(fresh->GetMarker().GetColour(), 0x00FF00u);
  EXPECT_EQ(fresh->GetBackground().GetKind(), 2);
  EXPECT_EQ(fresh->m_values.baseColorWhite, 0);
  EXPECT_EQ(fresh->GetMarker().GetType(), CSlideMarker::kPen);
  fresh->ExternalRelease();
}

}  // namespace
