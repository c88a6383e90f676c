// The dimension-line setup: its members, and the handler that asks the
// user for a changed dimension value in dialog 303 and hands it back to the
// component.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../dialogs/MeasureValueDialog.h"
#include "CurrentDocumentScope.h"
#include "DialogManager.h"
#include "DocumentAccess.h"
#include "MLineSetupProxy.h"
#include "ProxyMemberTable.h"
#include "RecordingDocumentAccess.h"
#include "zidu/Dialog.h"
#include "zidu/Exceptions.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::ArgumentsOf;
using coretest::CurrentDocumentScope;
using coretest::SentArgument;
using namespace core::proxykind;

// Checks the dimension-line setup in two ways: as a table of members on a recording object, and
// through the handler that shows dialog 303 and writes the outcome back. For the handler, a
// responder plays the user: it notes what the dialog shows, replaces the fields and returns a
// button. The tests then read the puts recorded on the setup and the codes recorded by the
// document access, for a confirmed dialog, for other endings and for a put that fails. The last
// test runs the dialog without the handler. The responder and the document access pointer are
// global, so whoever sets them must reset them.
TEST(MLineSetupProxy, TheSetupsMembers) {
  RecordingScriptObject document, setup;
  AnswerObject(document, u"MLineSetup", setup);
  // Has to be in place before the proxy is constructed, because the proxy gets no argument and
  // finds its setup through the current document's "MLineSetup".
  CurrentDocumentScope current(&document);
  const core::CMLineSetupProxy proxy;
  ASSERT_EQ(proxy.Object(), &setup);
  using P = core::CMLineSetupProxy;
  // Where a member has both rows, a numeric or text conversion is the same for reading and
  // writing. Texts such as UnitChar and KanjiFont are read raw with GETVALUE and written as kAny
  // instead. ValueAutoChange, AutoValue2, AutoValueChar2, ReturnChgMValue and LineSizeValueSP have
  // only a PUT row here. The handler tested below writes three of those: AutoValue2,
  // AutoValueChar2 and ReturnChgMValue.
  coretest::CheckMemberTable<P>(proxy, setup,
                                {
                                    GET(P, DotSize, kDouble),
                                    PUT(P, DotSize, kDouble),
                                    GET(P, AdditionalLineSpace, kDouble),
                                    PUT(P, AdditionalLineSpace, kDouble),
                                    GET(P, MeasureLineHeight, kDouble),
                                    PUT(P, MeasureLineHeight, kDouble),
                                    GET(P, MeasureLineSpace, kDouble),
                                    PUT(P, MeasureLineSpace, kDouble),
                                    GET(P, CharSpace, kDouble),
                                    PUT(P, CharSpace, kDouble),
                                    GET(P, ExtendAdditionalLine, kDouble),
                                    PUT(P, ExtendAdditionalLine, kDouble),
                                    GET(P, OuterLine, kDouble),
                                    PUT(P, OuterLine, kDouble),
                                    GET(P, DragLine, kDouble),
                                    PUT(P, DragLine, kDouble),
                                    GET(P, CharLinesSpace, kDouble),
                                    PUT(P, CharLinesSpace, kDouble),
                                    GET(P, PermissibleCharSize, kDouble),
                                    PUT(P, PermissibleCharSize, kDouble),
                                    GET(P, CharPosition, kShort),
                                    PUT(P, CharPosition, kShort),
                                    GET(P, CharDirection, kShort),
                                    PUT(P, CharDirection, kShort),
                                    GET(P, Valid, kDouble),
                                    PUT(P, Valid, kDouble),
                                    GET(P, ArrowMode, kShort),
                                    PUT(P, ArrowMode, kShort),
                                    GET(P, ArrowType, kShort),
                                    PUT(P, ArrowType, kShort),
                                    GET(P, ArrowLength, kDouble),
                                    PUT(P, ArrowLength, kDouble),
                                    GET(P, ArrowAngle1, kDouble),
                                    PUT(P, ArrowAngle1, kDouble),
                                    GET(P, ArrowAngle2, kDouble),
                                    PUT(P, ArrowAngle2, kDouble),
                                    GET(P, LineKind, kShort),
                                    PUT(P, LineKind, kShort),
                                    GET(P, LineSize, kShort),
                                    PUT(P, LineSize, kShort),
                                    GET(P, LineSizeValue, kDouble),
                                    PUT(P, LineSizeValue, kDouble),
                                    GET(P, LineColor, kLong),
                                    PUT(P, LineColor, kLong),
                                    GET(P, CharSize, kDouble),
                                    PUT(P, CharSize, kDouble),
                                    GET(P, CharPermeate, kShort),
                                    PUT(P, CharPermeate, kShort),
                                    GET(P, CharHDouble, kShort),
                                    PUT(P, CharHDouble, kShort),
                                    GET(P, CharVDouble, kShort),
                                    PUT(P, CharVDouble, kShort),
                                    GET(P, CharItalic, kShort),
                                    PUT(P, CharItalic, kShort),
                                    GET(P, CharBold, kShort),
                                    PUT(P, CharBold, kShort),
                                    GET(P, CharUnderLine, kShort),
                                    PUT(P, CharUnderLine, kShort),
                                    GET(P, CharStrikeThrough, kShort),
                                    PUT(P, CharStrikeThrough, kShort),
                                    GET(P, CharBorder, kShort),
                                    PUT(P, CharBorder, kShort),
                                    GET(P, CharColor, kLong),
                                    PUT(P, CharColor, kLong),
                                    GET(P, CharDecoColor, kLong),
                                    PUT(P, CharDecoColor, kLong),
                                    GET(P, MeasureLineType, kShort),
                                    PUT(P, MeasureLineType, kShort),
                                    GET(P, Style, kShort),
                                    PUT(P, Style, kShort),
                                    GET(P, AutoValue, kShort),
                                    PUT(P, AutoValue, kShort),
                                    GET(P, AutoValueChar, kText),
                                    PUT(P, AutoValueChar, kText),
                                    GET(P, AdditionalLinePresence, kShort),
                                    PUT(P, AdditionalLinePresence, kShort),
                                    GET(P, DragLinePresence, kShort),
                                    PUT(P, DragLinePresence, kShort),
                                    GET(P, Permissible, kShort),
                                    PUT(P, Permissible, kShort),
                                    GETVALUE(P, PermissibleChar, u"PermissibleChar"),
                                    PUT(P, PermissibleChar, kAny),
                                    GETVALUE(P, PermissibleChar1, u"PermissibleChar1"),
                                    PUT(P, PermissibleChar1, kAny),
                                    GETVALUE(P, PermissibleChar2, u"PermissibleChar2"),
                                    PUT(P, PermissibleChar2, kAny),
                                    GET(P, Unit, kShort),
                                    PUT(P, Unit, kShort),
                                    GETVALUE(P, UnitChar, u"UnitChar"),
                                    PUT(P, UnitChar, kAny),
                                    GET(P, AngleUnit, kShort),
                                    PUT(P, AngleUnit, kShort),
                                    GET(P, SymbolLength, kShort),
                                    PUT(P, SymbolLength, kShort),
                                    GETVALUE(P, SymbolLengthChar, u"SymbolLengthChar"),
                                    PUT(P, SymbolLengthChar, kAny),
                                    GET(P, SymbolDiameter, kShort),
                                    PUT(P, SymbolDiameter, kShort),
                                    GETVALUE(P, SymbolDiameterChar, u"SymbolDiameterChar"),
                                    PUT(P, SymbolDiameterChar, kAny),
                                    GET(P, SymbolRadius, kShort),
                                    PUT(P, SymbolRadius, kShort),
                                    GETVALUE(P, SymbolRadiusChar, u"SymbolRadiusChar"),
                                    PUT(P, SymbolRadiusChar, kAny),
                                    GET(P, SymbolChamfering, kShort),
                                    PUT(P, SymbolChamfering, kShort),
                                    GETVALUE(P, SymbolChamferingChar, u"SymbolChamferingChar"),
                                    PUT(P, SymbolChamferingChar, kAny),
                                    GETVALUE(P, KanjiFont, u"KanjiFont"),
                                    PUT(P, KanjiFont, kAny),
                                    GETVALUE(P, AlphabetFont, u"AlphabetFont"),
                                    PUT(P, AlphabetFont, kAny),
                                    PUT(P, ValueAutoChange, kShort),
                                    PUT(P, AutoValue2, kShort),
                                    PUT(P, AutoValueChar2, kText),
                                    PUT(P, ReturnChgMValue, kBool),
                                    GET(P, ArrowModeSP, kShort),
                                    PUT(P, ArrowModeSP, kShort),
                                    GET(P, ArrowTypeSP, kShort),
                                    PUT(P, ArrowTypeSP, kShort),
                                    GET(P, ArrowLengthSP, kDouble),
                                    PUT(P, ArrowLengthSP, kDouble),
                                    GET(P, DotSizeSP, kDouble),
                                    PUT(P, DotSizeSP, kDouble),
                                    GET(P, ArrowAngle1SP, kDouble),
                                    PUT(P, ArrowAngle1SP, kDouble),
                                    GET(P, ArrowAngle2SP, kDouble),
                                    PUT(P, ArrowAngle2SP, kDouble),
                                    GET(P, LineKindSP, kShort),
                                    PUT(P, LineKindSP, kShort),
                                    GET(P, LineSizeSP, kShort),
                                    PUT(P, LineSizeSP, kShort),
                                    PUT(P, LineSizeValueSP, kDouble),
                                    GET(P, LineColorSP, kLong),
                                    PUT(P, LineColorSP, kLong),
                                    GET(P, CharSizeSP, kDouble),
                                    PUT(P, CharSizeSP, kDouble),
                                    GET(P, CharPermeateSP, kShort),
                                    PUT(P, CharPermeateSP, kShort),
                                    GET(P, CharHDoubleSP, kShort),
                                    PUT(P, CharHDoubleSP, kShort),
                                    GET(P, CharVDoubleSP, kShort),
                                    PUT(P, CharVDoubleSP, kShort),
                                    GET(P, CharItalicSP, kShort),
                                    PUT(P, CharItalicSP, kShort),
                                    GET(P, CharBoldSP, kShort),
                                    PUT(P, CharBoldSP, kShort),
                                    GET(P, CharUnderLineSP, kShort),
                                    PUT(P, CharUnderLineSP, kShort),
                                    GET(P, CharStrikeThroughSP, kShort),
                                    PUT(P, CharStrikeThroughSP, kShort),
                                    GET(P, CharBorderSP, kShort),
                                    PUT(P, CharBorderSP, kShort),
                                    GET(P, CharColorSP, kLong),
                                    PUT(P, CharColorSP, kLong),
                                    GET(P, CharDecoColorSP, kLong),
                                    PUT(P, CharDecoColorSP, kLong),
                                    GETVALUE(P, KanjiFontSP, u"KanjiFontSP"),
                                    PUT(P, KanjiFontSP, kAny),
                                    GETVALUE(P, AlphabetFontSP, u"AlphabetFontSP"),
                                    PUT(P, AlphabetFontSP, kAny),
                                    METHODVALUE(P, GetSignPostChar),
                                });
}

// What the user does in dialog 303: what it saw, and what it typed.
struct User {
  // The first three fields are filled by position, as in User{IDOK, 2, text}, so their order must
  // stay. The fields after them are results and keep their defaults until the dialog runs.
  INT_PTR button;
  int16_t method;
  std::u16string text;
  int runs = 0;
  UINT shownTemplate = 0;
  // A made-up address that is never followed. The expected parent is null, so starting from null
  // would hide a responder that never ran or never recorded the parent.
  CWnd* shownParent = reinterpret_cast<CWnd*>(1);
  int16_t shownMethod = 0;
  std::u16string shownText;
};

// Puts the handler between two recorders: setup takes the puts, access takes the modal-state
// codes. Neither object is handed to the handler, which has to reach them through the current
// document and the global access pointer.
class MeasureValue : public ::testing::Test {
 protected:
  MeasureValue() {
    // The handler writes to "ChangeMLineSetup", not to the "MLineSetup" that the proxy without
    // arguments uses. Only the former is answered here, so a handler that went to the other member
    // would leave setup without puts.
    AnswerObject(document, u"ChangeMLineSetup", setup);
    core::DocumentAccessReference() = &access;
  }
  // The body of a destructor runs before the members are destroyed, so access still exists while
  // the global pointer to it is being reset.
  ~MeasureValue() override {
    // The installed responder refers to a User local to a test body, which has ended by now.
    // Leaving it in place would let a later dialog write through a dead reference.
    BwSetDialogResponder({});
    core::DocumentAccessReference() = nullptr;
    SprClearErrorState();
  }

  // The lambda keeps a reference to user, so user must outlive each dialog run until the responder
  // is replaced or reset.
  void Respond(User& user) {
    BwSetDialogResponder([&user](CDialog& dialog) {
      ++user.runs;
      // The cast is unchecked and holds only because the handler under test opens this one dialog
      // class. A test that runs another dialog needs a responder of its own.
      auto& measure = static_cast<core::CMeasureValueDialog&>(dialog);
      // What the dialog shows is copied out first, because the assignments further down overwrite
      // the same two fields, m_inputMethod and m_text.
      user.shownTemplate = measure.GetTemplateId();
      user.shownParent = measure.m_pParentWnd;
      user.shownMethod = measure.m_inputMethod;
      user.shownText = measure.m_text.str();
      // The fields are replaced whichever button is returned. A cancelled dialog therefore also
      // holds changed values, and the tests can tell whether the handler ignores them.
      measure.m_inputMethod = user.method;
      measure.m_text = CString(user.text);
      // This value becomes the result of the modal run, on which the handler decides between three
      // puts and one.
      return user.button;
    });
  }

  // What the setup was given, in order.
  std::vector<std::u16string> PutNames() const {
    std::vector<std::u16string> names;
    for (const RecordedCall& call : setup.calls) {
      // The handler is expected only to write to the setup. A read or a method call on it would
      // fail here, in whichever test asks for the names.
      EXPECT_EQ(call.flags, kSprInvokePut);
      names.push_back(call.name);
    }
    return names;
  }

  RecordingScriptObject document, setup;
  coretest::RecordingDocumentAccess access;
  CurrentDocumentScope current{&document};
};

TEST_F(MeasureValue, OkPutsTheMethodTheTypedTextAndTheAnswerInThatOrder) {
  // Both values differ from those of the event, 1 and 寸法12, so sending the old ones back would be
  // noticed.
  User user{IDOK, 2, u"寸法25"};
  Respond(user);
  core::OnChangeMeasureValue(1, shared::CScriptString(u"寸法12"));
  // The dialog showed the event's values, with no parent window.
  EXPECT_EQ(user.runs, 1);
  EXPECT_EQ(user.shownTemplate, 303u);
  EXPECT_EQ(user.shownParent, nullptr);
  EXPECT_EQ(user.shownMethod, 1);
  EXPECT_EQ(user.shownText, u"寸法12");
  // The setup of the selected dimension lines got the user's values.
  ASSERT_EQ(PutNames(),
            (std::vector<std::u16string>{u"AutoValue2", u"AutoValueChar2", u"ReturnChgMValue"}));
  // The method travels as a short with the user's 2, not with the 1 that the event brought.
  EXPECT_EQ(ArgumentsOf(setup.calls[0]), (std::vector<SentArgument>{{kSprTypeShort, 2}}));
  // Must hold before the argument is indexed. The text is then compared by type and content
  // separately, since the pairs used for the other two puts carry a number.
  ASSERT_EQ(setup.calls[1].args.size(), 1u);
  EXPECT_EQ(SprTypeOf(setup.calls[1].args[0].tag), kSprTypeString);
  EXPECT_EQ(bindingtest::TextOf(setup.calls[1].args[0]), u"寸法25");
  // True is recorded as a boolean with the number 1; the cases that end without OK expect 0 in the
  // same place.
  EXPECT_EQ(ArgumentsOf(setup.calls[2]), (std::vector<SentArgument>{{kSprTypeBoolean, 1}}));
  // The dialog ran inside one modal state.
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
}

TEST_F(MeasureValue, AnyOtherEndPutsOnlyTheAnswerFalse) {
  struct Case {
    const char* what;
    // False means that no responder is installed and the dialog ends by itself as it does on Esc.
    // The button of that case is then never returned, so its 0 has no effect.
    bool responder;
    INT_PTR button;
  };
  const Case cases[] = {
      {"cancel", true, IDCANCEL},
      {"another closing button", true, 1004},
      {"closed by the Esc key", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The setup and the access recorder belong to the fixture and are shared by the cases. Without
    // these two resets, the second case would also see the put and the codes of the first.
    setup.ForgetCalls();
    access.sets.clear();
    // The user has typed 寸法99 and chosen method 2 in each case, so the single put expected below
    // shows that edits are dropped unless the dialog ends with IDOK.
    User user{c.button, 2, u"寸法99"};
    if (c.responder) Respond(user);
    core::OnChangeMeasureValue(1, shared::CScriptString(u"寸法12"));
    // The user of this pass is about to go out of scope, and the last case depends on there being
    // no responder at all.
    BwSetDialogResponder({});
    // The component still gets an answer when nothing was accepted: ReturnChgMValue is put as
    // false, while AutoValue2 and AutoValueChar2 are left alone.
    ASSERT_EQ(PutNames(), std::vector<std::u16string>{u"ReturnChgMValue"});
    EXPECT_EQ(ArgumentsOf(setup.calls[0]), (std::vector<SentArgument>{{kSprTypeBoolean, 0}}));
    // The modal state is entered and left once however the dialog ends, just as after OK.
    EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
  }
}

TEST_F(MeasureValue, AFailedPutPassesToTheCallerWithEverythingReleased) {
  User user{IDOK, 1, u"12"};
  Respond(user);
  // Fails the second of the three puts, so one put has already succeeded and one is still to come
  // when the error is raised.
  setup.handlers[u"AutoValueChar2"] = [](const RecordedCall&, SprValue*) {
    SprRaiseError(SprErrIllegalCall);
  };
  // The current-document scope and the fixture may hold references too, so the count is compared
  // with its value before the call and not with a fixed number.
  const LONG documentRefs = document.refs;
  try {
    core::OnChangeMeasureValue(1, shared::CScriptString(u"12"));
    // Reached only if no exception left the handler. Without this line a swallowed error would let
    // the try block end quietly.
    ADD_FAILURE() << "the put's error was swallowed";
  } catch (const CSprException& e) {
    // The error number has to arrive unchanged, so the caller can still tell why the put was
    // refused.
    EXPECT_EQ(e.Number(), SprErrIllegalCall);
  }
  // The failing put is in the list because the call is recorded even though its handler raises.
  // ReturnChgMValue is absent: after the error the handler puts nothing more.
  EXPECT_EQ(PutNames(), (std::vector<std::u16string>{u"AutoValue2", u"AutoValueChar2"}));
  EXPECT_EQ(document.refs, documentRefs);
  // The proxy that the handler made for the setup must give its reference back while the exception
  // passes through, which leaves just one.
  EXPECT_EQ(setup.refs, 1);
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
}

// The dimension-value dialog runs inside a modal state that ends also when
// the dialog raises.
TEST(DialogRunner, ADialogThatRaisesStillEndsItsModalState) {
  // There is no fixture here, so the test installs the recorder and the responder itself and has
  // to undo both at its end.
  coretest::RecordingDocumentAccess access;
  core::DocumentAccessReference() = &access;
  // The return type is written out because the body only throws. Without it the lambda would
  // return void and not fit a responder that must give an INT_PTR.
  BwSetDialogResponder([](CDialog&) -> INT_PTR { AfxThrowOleException(E_FAIL); });
  core::CMeasureValueDialog dialog;
  try {
    // Calls the runner directly, so what is recorded comes from running the dialog and not from
    // the handler's puts.
    core::RunDialogById(core::kMeasureValueDialogId, &dialog, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (CException* e) {
    // MFC throws its exceptions as pointers, and the code that catches one without passing it on
    // has to free it with Delete.
    e->Delete();
  }
  // The second code is there although the dialog never returned a button, so the state is ended
  // while the exception unwinds and not only on a normal return.
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
  BwSetDialogResponder({});
  // access is a local of this test, so the global pointer must let go of it before the function
  // returns.
  core::DocumentAccessReference() = nullptr;
}

}  // namespace
