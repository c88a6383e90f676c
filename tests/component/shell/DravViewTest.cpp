// The view control's own side: its operation bitmap, the core's library
// interface object it binds when the container says the application hosts
// the document (custom ambient 8), the key pre-translation, and the view
// states it answers to the host.
#include <memory>

#include "ViewFixture.h"
#include "bwpre/Errors.h"

namespace {

// Drives a CDravView at three depths: bare on the stack for the bitmap, attached by hand to a
// document, and activated inside the fixture's container. The fixture's probe stands for the core
// library: it records the relay calls, keys and object counts it sees and holds the answers it
// gives back. A test therefore sets an answer, calls the view and then reads the record. Custom
// ambient 8 has to be set before Activate, after which the tests read the binding flags and the
// host handle. Bound views share the library objects, so several tests use inner scopes to watch
// what a departing view leaves behind.
constexpr UINT kF4 = 0x73;

// The bit index is the code less 0x2020001, the word is that index divided by 32 and the bit is
// the remainder. 0x2020021 gives 32, so word 1, bit 0; 0x2020100 gives 255, so word 7, bit 31.
TEST(DravViewBitmapTest, OperationCodesAreBitsFromBitZeroOfWordZero) {
  struct Case {
    uint32_t code;
    size_t word;
    uint32_t bits;
  };
  const Case cases[] = {{0x2020001, 0, 0x1},
                        {0x2020020, 0, 0x80000000},
                        {0x2020021, 1, 0x1},
                        {0x2020100, 7, 0x80000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A fresh view for each code, so a bit left by an earlier case cannot be taken for this one's.
    CDravView view;
    view.ProhibitOperation(c.code);
    // Every word is read, not just the expected one, to show that a single bit changed in the
    // whole bitmap.
    for (size_t w = 0; w < CDravView::kOperationWords; ++w) {
      EXPECT_EQ(view.GetOperationWord(w), w == c.word ? c.bits : 0u);
    }
    EXPECT_EQ(view.IsCommandProhibited(c.code), 1);
    view.AllowOperation(c.code);
    EXPECT_EQ(view.GetOperationWord(c.word), 0u);
  }
  CDravView view;
  // These two codes lie just outside the range 0x2020001 to 0x2020100. Setting must ignore them;
  // by the index rule alone they would land in word 2047 and word 8.
  view.ProhibitOperation(0x2020000);
  view.ProhibitOperation(0x2020101);
  for (size_t w = 0; w < CDravView::kOperationWords; ++w) EXPECT_EQ(view.GetOperationWord(w), 0u);
}

// The bitmap holds 2048 words; any command id reads word ((id - 1) >> 5)
// & 0x7FF, bit (id - 1) & 31, so 0x2020094 and 0x0094 share word 4, bit 19.
TEST(DravViewBitmapTest, AnyCommandIdReadsTheBitOfItsLow16Bits) {
  // 2048 words of 32 bits are 65536 bits, one for each value of an id's low 16 bits, so no id can
  // index past the end.
  ASSERT_EQ(CDravView::kOperationWords, 2048u);
  CDravView view;
  EXPECT_EQ(view.IsCommandProhibited(0x2020094), 0);
  view.ProhibitOperation(0x2020094);
  // 0x94 - 1 is 147, which is 4 * 32 + 19.
  EXPECT_EQ(view.GetOperationWord(4), 1u << 19);
  for (uint32_t id : {0x2020094u, 0x0094u, 0x7770094u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(view.IsCommandProhibited(id), 1);
  }
  // The neighbours fall on bits 18 and 20 of the same word, so an index off by one would show
  // here.
  for (uint32_t id : {0x2020093u, 0x2020095u, 0x0095u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(view.IsCommandProhibited(id), 0);
  }
  // The highest word: id 0xFFFF has id - 1 = 0xFFFE, word 2047, bit 30.
  EXPECT_EQ(view.IsCommandProhibited(0xFFFF), 0);
}

TEST_F(ViewTest, AttachingMakesOnePaneAndASecondAttachmentChangesNothing) {
  ViewTestDocument doc(*container);
  ViewTestDocument other(*container);
  CDravView* view = static_cast<CDravView*>(RUNTIME_CLASS(CDravView)->CreateObject());
  // A refused null document leaves the view unattached and still usable: the next call attaches
  // it.
  EXPECT_FALSE(view->AttachToDocument(nullptr));
  ASSERT_TRUE(view->AttachToDocument(doc.get()));
  EXPECT_EQ(view->GetPaneCount(), 1);
  EXPECT_NE(view->GetLayoutObject(), nullptr);
  EXPECT_EQ(view->GetActivePane(), view->GetDefaultPane());
  ASSERT_NE(view->GetClipRegion(), nullptr);
  RECT box{1, 1, 1, 1};
  // GetRgnBox answers 0 on failure, so NULLREGION means that the clip region exists and is empty.
  EXPECT_EQ(GetRgnBox(view->GetClipRegion(), &box), NULLREGION);
  // The second call also answers TRUE although the view keeps its first document. A caller cannot
  // tell from the result that nothing happened; it has to compare GetDocument.
  EXPECT_TRUE(view->AttachToDocument(other.get()));
  EXPECT_EQ(view->GetDocument(), doc.get());
  EXPECT_EQ(view->GetPaneCount(), 1);
  EXPECT_EQ(other->GetViewCount(), 0);
  view->InternalRelease();
}

// The missing document is reported by a thrown CSprException, not by a null pointer, so code that
// may hold an unattached view has to be ready to catch it.
TEST_F(ViewTest, AViewWithoutADocumentRaisesTheNotConnectedError) {
  CDravView view;
  try {
    view.GetDocument();
    FAIL() << "no error";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x20209B9u);
  }
}

TEST_F(ViewTest, WithoutAmbient8NoLibraryObjectIsMadeAndCodesStayInTheBitmap) {
  // -1 is this test's own mark for leaving the ambient unset. It has to come first, because the
  // container keeps the value once the second pass has set it.
  for (LONG ambient : {-1, 0}) {
    SCOPED_TRACE(ambient);
    if (ambient == 0) container->SetCustomAmbient(kBwAmbientHostedByApplication, ViewTestLong(0));
    ViewTestDocument doc(*container);
    CDravView* view = doc.Activate();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(probe->created, 0);
    EXPECT_EQ(view->GetLibraryBindingFlags(), 0u);
    EXPECT_EQ(view->GetCommandHostRecord().handle, 0);
    view->ProhibitOperation(0x2020001);
    view->ProhibitOperation(0x2020100);
    EXPECT_EQ(view->GetOperationWord(0) & 1u, 1u);
    EXPECT_EQ(view->GetOperationWord(7) & 0x80000000u, 0x80000000u);
    // With the host handle at 0 the prohibitions are written straight into the bitmap and nothing
    // is relayed.
    EXPECT_TRUE(probe->relays.empty());
  }
}

TEST_F(ViewTest, Ambient8BindsOneLibraryObjectPerInterfaceForTheWholeProcess) {
  container->SetCustomAmbient(kBwAmbientHostedByApplication, ViewTestLong(1));
  {
    ViewTestDocument first(*container);
    ViewTestDocument second(*container);
    CDravView* a = first.Activate();
    CDravView* b = second.Activate();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // One object for the key assignment and one for the relay, shared.
    EXPECT_EQ(probe->created, 2);
    for (CDravView* view : {a, b}) {
      EXPECT_EQ(view->GetLibraryBindingFlags(),
                CDravView::kBoundKeyAssignment | CDravView::kBoundCommandRelay);
    }
    // Handles differ although the relay object is shared; they are how the host tells the views
    // apart. They follow the order of activation.
    EXPECT_EQ(a->GetCommandHostRecord().handle, kStandInViewHandle);
    EXPECT_EQ(b->GetCommandHostRecord().handle, kStandInViewHandle + 1);
    ASSERT_GE(probe->relays.size(), 1u);
    EXPECT_EQ(probe->relays[0].code, shared::kRelayRegisterView);
    const shared::CommandHostRecord& record = a->GetCommandHostRecord();
    EXPECT_EQ(record.group, 514);
    // The same count as kOperationWords, so the host and the view agree on the length of the
    // bitmap.
    EXPECT_EQ(record.wordCount, 2048);
    EXPECT_EQ(record.window, a->m_hWnd);
    EXPECT_EQ(record.document, first.get());

    // A registered view's prohibitions go to the host, which keeps them in
    // the view's bitmap.
    probe->relays.clear();
    // The second view is used on purpose: its handle in the relayed call shows that the shared
    // object does not mix it up with the first.
    b->ProhibitOperation(0x2020042);
    ASSERT_EQ(probe->relays.size(), 1u);
    EXPECT_EQ(probe->relays[0].code, shared::kRelayProhibitOperation);
    EXPECT_EQ(probe->relays[0].handle, kStandInViewHandle + 1);
    EXPECT_EQ(probe->relays[0].operation, 0x2020042u);
    // The registered view asks the host (code 7) whether a command is
    // prohibited; its answer decides, whatever the bitmap holds.
    probe->relays.clear();
    EXPECT_EQ(b->IsCommandProhibited(0x2020042), 1);
    ASSERT_EQ(probe->relays.size(), 1u);
    EXPECT_EQ(probe->relays[0].code, 7);
    EXPECT_EQ(probe->relays[0].handle, kStandInViewHandle + 1);
    EXPECT_EQ(probe->relays[0].operation, 0x2020042u);
    // The bit of 0x2020042 is still set here, yet the fixed answer 0 wins. Just below, 0x2020043
    // was not prohibited by this test, yet the fixed answer 1 wins.
    probe->prohibitedAnswer = 0;
    EXPECT_EQ(b->IsCommandProhibited(0x2020042), 0);
    probe->prohibitedAnswer = 1;
    EXPECT_EQ(b->IsCommandProhibited(0x2020043), 1);
    // -1 takes the fixed answer away again, so the query after the allow answers 0 by what the
    // host has kept.
    probe->prohibitedAnswer = -1;
    b->AllowOperation(0x2020042);
    // The last call is read, not the first, since the queries above have been recorded too.
    EXPECT_EQ(probe->relays.back().code, shared::kRelayAllowOperation);
    EXPECT_EQ(b->IsCommandProhibited(0x2020042), 0);
  }
  // Both views unregistered and the last one released the objects.
  EXPECT_EQ(probe->destroyed, 2);
  int unregistered = 0;
  // The record was last cleared before the queries, so the calls sent while the two documents went
  // out of scope are still in it.
  for (const RelayCall& call : probe->relays) {
    if (call.code == shared::kRelayUnregisterView) ++unregistered;
  }
  EXPECT_EQ(unregistered, 2);
}

// Releasing the first of two bound views leaves the shared objects with
// the second, which still translates keys through them.
TEST_F(ViewTest, ReleasingOneOfTwoViewsLeavesTheOtherBound) {
  container->SetCustomAmbient(kBwAmbientHostedByApplication, ViewTestLong(1));
  // Declared outside the inner scope but activated second, so the view that goes away is the one
  // bound first. The shared objects must not depend on it.
  ViewTestDocument second(*container);
  {
    ViewTestDocument first(*container);
    ASSERT_NE(first.Activate(), nullptr);
    ASSERT_NE(second.Activate(), nullptr);
    EXPECT_EQ(probe->created, 2);
  }
  EXPECT_EQ(probe->destroyed, 0);
  POSITION p = second->GetFirstViewPosition();
  auto* view = dynamic_cast<CDravView*>(second->GetNextView(p));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetLibraryBindingFlags(),
            CDravView::kBoundKeyAssignment | CDravView::kBoundCommandRelay);
  // 0x41202 is a status that counts as key used and 0x41102 one that does not, so both outcomes
  // pass through the objects that stayed.
  probe->keyStatus = 0x41202;
  MSG msg{view->m_hWnd, WM_KEYDOWN, 'B', 0};
  EXPECT_TRUE(view->PreTranslateMessage(&msg));
  EXPECT_EQ(probe->lastKey, 'B');
  probe->keyStatus = 0x41102;
  EXPECT_FALSE(view->PreTranslateMessage(&msg));
}

// The queries the view only passes on go to the host while the view is
// registered and answer what it puts out; unregistered they send nothing
// and answer 0, the palette command 1.
TEST_F(ViewTest, RelayQueriesGoToTheHostOnlyWhileTheViewIsRegistered) {
  struct Case {
    LONG code;
    LONG (CDravView::*query)(LONG);
    LONG unregistered;
  };
  const Case cases[] = {{8, &CDravView::RelayQuery8, 0},
                        {9, &CDravView::RelayQuery9, 0},
                        {13, &CDravView::RelayQuery13, 0},
                        {14, &CDravView::RelayQuery14, 0},
                        {2001, &CDravView::RelayQuery2001, 1}};
  // 42 differs from both unregistered defaults, 0 and 1, so a host answer cannot be confused with
  // one the view makes up itself.
  probe->queryAnswer = 42;
  for (LONG ambient : {0, 1}) {
    SCOPED_TRACE(ambient);
    container->SetCustomAmbient(kBwAmbientHostedByApplication, ViewTestLong(ambient));
    // Made anew in each pass, after the ambient is set, so the view registers or not by the
    // current value.
    ViewTestDocument doc(*container);
    CDravView* view = doc.Activate();
    ASSERT_NE(view, nullptr);
    const bool registered = ambient == 1;
    ASSERT_EQ(view->GetCommandHostRecord().handle != 0, registered);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.code);
      // Activation and the earlier queries leave their own calls in the record; without clearing,
      // the count of one would not hold.
      probe->relays.clear();
      EXPECT_EQ((view->*c.query)(0x1234), registered ? 42 : c.unregistered);
      if (!registered) {
        EXPECT_TRUE(probe->relays.empty());
        continue;
      }
      ASSERT_EQ(probe->relays.size(), 1u);
      EXPECT_EQ(probe->relays[0].code, c.code);
      EXPECT_EQ(probe->relays[0].handle, view->GetCommandHostRecord().handle);
      EXPECT_EQ(probe->relays[0].operation, 0x1234u);
    }
    probe->relays.clear();
    view->RelayNotify12();
    EXPECT_EQ(probe->relays.size(), registered ? 1u : 0u);
    if (registered) {
      EXPECT_EQ(probe->relays[0].code, 12);
    }

    // The scope guard: 9 and 13 with 1 when made, 13 and 9 with 0 when it
    // ends.
    probe->relays.clear();
    { CDravView::RelayScopeGuard guard(*view); }
    if (!registered) {
      EXPECT_TRUE(probe->relays.empty());
      continue;
    }
    // The end undoes the start in reverse order, which keeps 13 nested inside 9.
    const std::pair<LONG, uint32_t> sent[] = {{9, 1}, {13, 1}, {13, 0}, {9, 0}};
    ASSERT_EQ(probe->relays.size(), std::size(sent));
    for (size_t i = 0; i < std::size(sent); ++i) {
      EXPECT_EQ(probe->relays[i].code, sent[i].first) << i;
      EXPECT_EQ(probe->relays[i].operation, sent[i].second) << i;
    }
  }
}

TEST_F(ViewTest, KeysTheKeyAssignmentUsesAreConsumed) {
  container->SetCustomAmbient(kBwAmbientHostedByApplication, ViewTestLong(1));
  ViewTestDocument doc(*container);
  CDravView* view = doc.Activate();
  ASSERT_NE(view, nullptr);
  // The message carries only the key, so the modifier has to come from the keyboard state. Ctrl is
  // fed and pumped first, and is then expected in lastModifiers.
  BwFeedKey(VK_CONTROL, true);
  PumpMessages();
  struct Case {
    LONG status;
    BOOL consumed;
  };
  // Consumption depends on the particular status, not on success: 0x41102 and 0 are success codes
  // too, but they let the key through, as does the failure code.
  const Case cases[] = {{0x41101, TRUE},
                        {0x41201, TRUE},
                        {0x41202, TRUE},
                        {0x41203, TRUE},
                        {0x41102, FALSE},
                        {0, FALSE},
                        {static_cast<LONG>(0x80041230), FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    probe->keyStatus = c.status;
    MSG msg{view->m_hWnd, WM_KEYDOWN, 'A', 0};
    EXPECT_EQ(view->PreTranslateMessage(&msg), c.consumed);
    // The key reaches the assignment in every case; the status only decides what happens to the
    // message afterwards.
    EXPECT_EQ(probe->lastKey, 'A');
    EXPECT_EQ(probe->lastModifiers, shared::kKeyModifierCtrl);
  }
  // Other messages do not reach the key assignment.
  const int calls = probe->keyCalls;
  MSG up{view->m_hWnd, WM_KEYUP, 'A', 0};
  EXPECT_FALSE(view->PreTranslateMessage(&up));
  EXPECT_EQ(probe->keyCalls, calls);
}

TEST_F(ViewTest, CtrlF4IsSwallowedOnTheSlideWindowInLayout2AndNotInLayout0) {
  ViewTestDocument doc(*container);
  CDravView* view = doc.Activate();
  ASSERT_NE(view, nullptr);
  BwFeedKey(VK_CONTROL, true);
  PumpMessages();
  CEditPane* editPane = view->GetFocusPane();
  ASSERT_NE(editPane, nullptr);
  MSG ctrlF4{editPane->m_hWnd, WM_KEYDOWN, kF4, 0};
  // The same key on the edit pane, before the slide show layout is set, passes through.
  EXPECT_FALSE(view->PreTranslateMessage(&ctrlF4));

  CEditPane* slide = view->CreatePane(CEditPane::kKindSlideShow);
  ASSERT_NE(slide, nullptr);
  ASSERT_NE(slide->m_hWnd, nullptr);
  view->SetLayout(CDravView::kLayoutSlideShow);
  EXPECT_EQ(view->SetFocusPane(slide), 0);
  ctrlF4.hwnd = slide->m_hWnd;
  EXPECT_TRUE(view->PreTranslateMessage(&ctrlF4));
  // With Alt the key arrives as WM_SYSKEYDOWN. Ctrl is still held from above.
  MSG altF4{slide->m_hWnd, WM_SYSKEYDOWN, kF4, 0};
  EXPECT_TRUE(view->PreTranslateMessage(&altF4));
  // Ctrl has to be released first, otherwise the last case would repeat the swallowed one instead
  // of showing that F4 alone passes.
  BwFeedKey(VK_CONTROL, false);
  PumpMessages();
  MSG plainF4{slide->m_hWnd, WM_KEYDOWN, kF4, 0};
  EXPECT_FALSE(view->PreTranslateMessage(&plainF4));
}

TEST_F(ViewTest, EscapeEndsADragOfTheLayoutDisplay) {
  ViewTestDocument doc(*container);
  CDravView* view = doc.Activate();
  ASSERT_NE(view, nullptr);
  view->SetDragging(true);
  MSG escape{view->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  // Ending the drag is a side effect: the answer is FALSE, so Escape still goes on to its normal
  // handling.
  EXPECT_FALSE(view->PreTranslateMessage(&escape));
  EXPECT_FALSE(view->IsDragging());
}

TEST_F(ViewTest, WhileTheContainersInterfaceIsDeadEveryMessageIsSwallowed) {
  ViewTestDocument doc(*container);
  CDravView* view = doc.Activate();
  ASSERT_NE(view, nullptr);
  MSG key{view->m_hWnd, WM_KEYDOWN, 'A', 0};
  // The same message passes before the ambient is set, so the change below is due to the ambient
  // alone.
  EXPECT_FALSE(view->PreTranslateMessage(&key));
  VARIANT dead;
  VariantInit(&dead);
  dead.vt = VT_BOOL;
  dead.boolVal = VARIANT_TRUE;
  container->SetAmbient(DISPID_AMBIENT_UIDEAD, dead);
  EXPECT_TRUE(view->PreTranslateMessage(&key));
  // Even a message for the container's own window is swallowed, so the check does not depend on
  // the target window.
  MSG other{container->Window(), WM_CHAR, 'A', 0};
  EXPECT_TRUE(view->PreTranslateMessage(&other));
}

TEST_F(ViewTest, TheFocusMakesTheViewActiveForItsDocumentAndTheApplication) {
  CDravControlApp& app = TheDravApp();
  {
    ViewTestDocument doc(*container);
    CDravView* view = doc.Activate();
    ASSERT_NE(view, nullptr);
    // Activation in the container alone does not make the view the document's active one; the
    // focus does.
    EXPECT_EQ(doc->GetActiveView(), nullptr);
    SetFocus(view->m_hWnd);
    EXPECT_EQ(doc->GetActiveView(), view);
    EXPECT_EQ(app.GetActiveView(), view);
    EXPECT_EQ(app.GetActiveDocument(), doc.get());
  }
  // A view that goes is no longer the application's.
  EXPECT_EQ(app.GetActiveView(), nullptr);
}

// Asks through the interface the host is given.
LONG QueryThroughInterface(CDravView* view, LONG code, VARIANT* answer) {
  shared::IViewStateQuery* query = nullptr;
  EXPECT_EQ(
      view->ExternalQueryInterface(&shared::IID_IViewStateQuery, reinterpret_cast<void**>(&query)),
      S_OK);
  const LONG result = query->QueryState(code, 0, answer);
  query->Release();
  return result;
}

TEST_F(ViewTest, State2031AnswersOneExactlyWhenTheInputPlaneIsB) {
  ViewTestDocument doc(*container);
  CDravView* view = doc.Activate();
  ASSERT_NE(view, nullptr);
  CEditPane* pane = view->GetFocusPane();
  ASSERT_NE(pane, nullptr);
  struct Case {
    uint16_t mask;
    LONG planeA, planeB;
  };
  // The mask is compared as a whole, not bit by bit: 3 contains both planes' bits, yet both states
  // answer 0.
  const Case cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    pane->SetInputPlaneMask(c.mask);
    VARIANT answer;
    VariantInit(&answer);
    ASSERT_EQ(QueryThroughInterface(view, 2031, &answer), 0);
    EXPECT_EQ(answer.vt, VT_I4);
    EXPECT_EQ(answer.lVal, c.planeB);
    // State 2030 is asked directly and 2031 through the interface, so both routes are covered.
    // Reusing the VARIANT needs no clearing, as a VT_I4 owns nothing.
    ASSERT_EQ(view->QueryViewState(2030, 0, &answer), 0);
    EXPECT_EQ(answer.lVal, c.planeA);
  }
}

TEST_F(ViewTest, LayoutOnlyStatesAnswerMinusOneOutsideLayout1) {
  ViewTestDocument doc(*container);
  CDravView* view = doc.Activate();
  ASSERT_NE(view, nullptr);
  VARIANT answer;
  VariantInit(&answer);
  for (int code : {2093, 2094, 2095, 2099}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(view->QueryViewState(code, 0, &answer), -1);
  }
  view->SetLayout(CDravView::kLayoutDisplay);
  view->SetLayoutSubMode(1);
  // The return value says whether the state applies, the VARIANT whether it is on. Here the result
  // is 0 with value 0, which differs from the -1 given outside this layout.
  ASSERT_EQ(view->QueryViewState(2099, 0, &answer), 0);
  EXPECT_EQ(answer.lVal, 0);
  ASSERT_EQ(view->QueryViewState(2094, 0, &answer), 0);
  EXPECT_EQ(answer.lVal, 1);
  ASSERT_EQ(view->QueryViewState(2093, 0, &answer), 0);
  EXPECT_EQ(answer.lVal, 0);
  ASSERT_EQ(view->QueryViewState(2044, 0, &answer), 0);
  EXPECT_EQ(answer.lVal, 1);
}

TEST_F(ViewTest, SpecialZoomStatesFollowTheirCodeTable) {
  ViewTestDocument doc(*container);
  CDravView* view = doc.Activate();
  ASSERT_NE(view, nullptr);
  CEditPane* pane = view->GetFocusPane();
  // The position is the mapping: codes[i] belongs to state 2004 + i, so 105 at index 3 switches on
  // state 2007. The 15 entries cover 2004 to 2018, and reordering them breaks the table.
  const uint8_t codes[] = {101, 103, 104, 105, 107, 108, 110, 112, 1, 6, 7, 8, 9, 4, 5};
  for (size_t i = 0; i < std::size(codes); ++i) {
    SCOPED_TRACE(i);
    pane->SetZoomSpecial(codes[i]);
    // All 15 states are asked for each code, to show that exactly one of them is on.
    for (int state = 2004; state <= 2018; ++state) {
      VARIANT answer;
      VariantInit(&answer);
      ASSERT_EQ(view->QueryViewState(state, 0, &answer), 0);
      EXPECT_EQ(answer.lVal, state == 2004 + static_cast<int>(i) ? 1 : 0);
    }
  }
  // 109 is not in the table above; it has a state of its own, 2096.
  pane->SetZoomSpecial(109);
  VARIANT answer;
  VariantInit(&answer);
  ASSERT_EQ(view->QueryViewState(2096, 0, &answer), 0);
  EXPECT_EQ(answer.lVal, 1);
}

TEST_F(ViewTest, StatesWithoutAFocusPaneAndUnknownCodes) {
  ViewTestDocument doc(*container);
  CDravView* view = doc.Activate();
  ASSERT_NE(view, nullptr);
  view->SetLayout(CDravView::kLayoutFigureStepping);  // an empty pane list
  // The focus pane survives the change to a layout whose own list is empty.
  ASSERT_NE(view->GetFocusPane(), nullptr);
  view->RemovePane(view->GetFocusPane());  // not in this layout's list: nothing happens
  view->SetLayout(CDravView::kLayoutNormal);
  // Back in the normal layout the pane is in the list, so the removal succeeds and also clears the
  // focus pane.
  ASSERT_EQ(view->RemovePane(view->GetFocusPane()), 1);
  ASSERT_EQ(view->GetFocusPane(), nullptr);
  VARIANT answer;
  VariantInit(&answer);
  EXPECT_EQ(view->QueryViewState(2019, 0, &answer), -1);
  EXPECT_EQ(view->QueryViewState(2031, 0, &answer), -1);
  // 2092 is handled without a value.
  EXPECT_EQ(view->QueryViewState(2092, 0, &answer), 0);
  // Still empty, so the two refused queries above left the VARIANT alone as well.
  EXPECT_EQ(answer.vt, VT_EMPTY);
  // A result of 0 does not promise a value: 2200 is accepted but fills nothing in, so a caller has
  // to look at vt. The unknown code 9999 answers -1.
  EXPECT_EQ(view->QueryViewState(2200, 0, &answer), 0);
  EXPECT_EQ(answer.vt, VT_EMPTY);
  EXPECT_EQ(view->QueryViewState(2109, 0, &answer), 0);
  EXPECT_EQ(answer.lVal, 1);
  EXPECT_EQ(view->QueryViewState(9999, 0, &answer), -1);
  EXPECT_EQ(view->QueryViewState(10, 0, &answer), 0);
  EXPECT_EQ(answer.vt, VT_BSTR);
  // The string from state 10 belongs to the caller and has to be freed before the VARIANT is used
  // again.
  VariantClear(&answer);
  view->SetNoticeWord(77);
  EXPECT_EQ(view->QueryViewState(2085, 0, &answer), 0);
  EXPECT_EQ(answer.lVal, 77);
}

}  // namespace
