// The macro engine's paper and printer objects: made once per process and
// reached by dispatch id.
#include <gtest/gtest.h>

#include "FakeScriptObject.h"
#include "PrintObjectProxies.h"
#include "ProcessHandles.h"
#include "ProxyMemberTable.h"

namespace {

using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::RegisteredGlobal;
using namespace core::proxykind;

// The macro engine, making the stand-ins of the paper-information
// collection and the printer-setup object.
class MacroEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.handlers[u"CreateObject"] = [this](const RecordedCall& call, SprValue* result) {
      const std::u16string progId = bindingtest::TextOf(call.args.at(0));
      made.push_back(progId);
      if (progId == u"BW.PaperInformations.1") papers.ToObjectValue(result);
      if (progId == u"BW.PrinterSetup.1") printer.ToObjectValue(result);
      if (progId == u"Bw.DrawingPageSetups.2") pageSetups.ToObjectValue(result);
    };
  }
  void TearDown() override {
    core::ReleaseProcessHandles();
    SprClearErrorState();
  }

  RecordingScriptObject engine, papers, printer, pageSetups;
  // Declared after the engine, so it is destroyed first: the global registration ends while the
  // engine it points to still exists.
  RegisteredGlobal global{u"MacroEngine", &engine};
  std::vector<std::u16string> made;
};

TEST_F(MacroEngine, ThePaperInformationsAreMadeAndFilledOnce) {
  IScriptObject* first = core::GetPaperInformations();
  IScriptObject* second = core::GetPaperInformations();
  EXPECT_EQ(first, &papers);
  EXPECT_EQ(second, &papers);
  EXPECT_EQ(made, std::vector<std::u16string>{u"BW.PaperInformations.1"});
  // The single recorded call is the filling done by the first request. If the second request
  // filled the collection again, there would be two.
  ASSERT_EQ(papers.calls.size(), 1u);
  EXPECT_EQ(papers.calls[0].name, u"AddFromFile");
  EXPECT_EQ(papers.calls[0].flags, kSprInvokeMethod);
  ASSERT_EQ(papers.calls[0].args.size(), 1u);
  EXPECT_EQ(papers.calls[0].args[0].tag, kSprLongTag);
  EXPECT_EQ(papers.calls[0].args[0].payload.i32, 5);
  first->Release();
  second->Release();
  EXPECT_EQ(papers.refs, 2);  // the process's own
  core::ReleaseProcessHandles();
  EXPECT_EQ(papers.refs, 1);
}

TEST_F(MacroEngine, ThePrinterSetupAndPageSetupsAreMadeOnceWithoutFilling) {
  // The second round must be answered from the process handles. The expected list below therefore
  // has two program ids for four requests.
  for (int i = 0; i < 2; ++i) {
    IScriptObject* setup = core::GetPrinterSetup();
    EXPECT_EQ(setup, &printer);
    setup->Release();
    IScriptObject* pages = core::GetPageSetupsObject();
    EXPECT_EQ(pages, &pageSetups);
    pages->Release();
  }
  EXPECT_EQ(made, (std::vector<std::u16string>{u"BW.PrinterSetup.1", u"Bw.DrawingPageSetups.2"}));
  EXPECT_TRUE(printer.calls.empty());
  EXPECT_TRUE(pageSetups.calls.empty());
}

TEST_F(MacroEngine, AnObjectThatCouldNotBeMadeIsAskedForAgain) {
  // With the function unknown to the engine, the getter answers null instead of raising. The
  // failure is not kept: once the name is known again, the next request goes back to the engine
  // and succeeds.
  engine.unknown = {u"CreateObject"};
  EXPECT_EQ(core::GetPrinterSetup(), nullptr);
  engine.unknown.clear();
  IScriptObject* setup = core::GetPrinterSetup();
  EXPECT_EQ(setup, &printer);
  setup->Release();
}

// At the application's unload the papers write themselves back only while
// their object still lives; all three objects are let go either way, and
// the next use makes them anew.
TEST_F(MacroEngine, TheUnloadSavesLivePapersAndReleasesThePrintObjects) {
  // The first round ends with the three handles released, so the getters at the top of the second
  // round make the objects again. The loop thus covers both outcomes of the save, starting from
  // freshly made objects each time.
  for (const bool alive : {true, false}) {
    SCOPED_TRACE(alive);
    for (IScriptObject* object :
         {core::GetPaperInformations(), core::GetPrinterSetup(), core::GetPageSetupsObject()}) {
      object->Release();
    }
    // Drops the filling recorded when the papers were made; what is left in the list after the
    // unload is then the unload's own doing.
    papers.ForgetCalls();
    papers.alive = alive;
    core::SaveAndReleasePrintObjects();
    // Made live again before the next use; the flag was lowered only for the duration of the
    // unload.
    papers.alive = true;
    std::vector<std::u16string> called;
    for (const RecordedCall& call : papers.calls) called.push_back(call.name);
    EXPECT_EQ(called, alive ? std::vector<std::u16string>{u"Save"} : std::vector<std::u16string>{});
    // A count of 1 shows that the process's reference is gone. This holds in the round without a
    // save too, so the release does not depend on whether the papers were live.
    EXPECT_EQ(papers.refs, 1);
    EXPECT_EQ(printer.refs, 1);
    EXPECT_EQ(pageSetups.refs, 1);
  }
  // With the list emptied, a new entry proves that the handle was cleared and not just released: a
  // stale pointer would have been returned without a request to the engine.
  made.clear();
  core::GetPrinterSetup()->Release();
  EXPECT_EQ(made, std::vector<std::u16string>{u"BW.PrinterSetup.1"});
}

TEST_F(MacroEngine, TheCollectionsMembersGoByIdNeverByName) {
  using P = core::CPaperInformationsProxy;
  // Read before the proxy exists. Constructing the proxy is what first makes the process's handle,
  // so one reference more than this remains after the proxy has given back its own.
  const LONG before = papers.refs;
  {
    P proxy;
    EXPECT_EQ(proxy.Object(), &papers);
    EXPECT_EQ(proxy.HeldItem(), nullptr);
    // Making the collection has already called AddFromFile by name. That call is removed so that
    // the table check starts with an empty record.
    papers.ForgetCalls();
    coretest::CheckMemberTable<P>(proxy, papers,
                                  {
                                      GET_ID(P, Count, 1, kLong),
                                      METHOD_ID(P, Item, 2, kObject, kAny),
                                      METHOD_ID(P, Add, 3, kObject, kAny, kAny),
                                      GET_ID(P, LastErrorCode, 7, kLong),
                                      METHOD_ID(P, PaperNameOfInfo, 8, kText, kBytes),
                                  });
  }
  EXPECT_EQ(papers.refs, before + 1);  // the process keeps its own
}

TEST_F(MacroEngine, ItemsAreTakenByIndexOrNameAndPaperNamesFromA256ByteBlock) {
  RecordingScriptObject item;
  // Both Item calls below are answered with the same object through id 2, the id that the member
  // table gives for Item; id 8 is PaperNameOfInfo.
  papers.idHandlers[2] = [&](const RecordedCall&, SprValue* result) { item.ToObjectValue(result); };
  papers.idHandlers[8] = [](const RecordedCall&, SprValue* result) {
    *result = bindingtest::TextValue(u"A4");
  };
  core::CPaperInformationsProxy proxy;
  papers.ForgetCalls();  // the filling by name when made
  // The count of name lookups restarts after construction, because the filling goes by name. It
  // has to be still 0 at the end, which shows that the three calls below went straight to their
  // ids.
  papers.lookups = 0;
  // The reference returned by Item moves into the proxy's held item and stays there to the end of
  // the test. It is the second of the two references counted in the last check.
  proxy.HeldItem() = proxy.Item(shared::ScriptArg::InitLong(3));
  {
    // TRUE passes ownership of the returned reference to this proxy, which gives it back at the
    // end of the block. Without that the final count of the item would be 3.
    const core::CPaperInformationProxy byName(proxy.Item(shared::ScriptArg::InitWideString(u"B5")),
                                              TRUE);
    EXPECT_EQ(byName.Object(), &item);
  }
  // The first three bytes are set and the rest are zero. The checks below use the length, 256, and
  // the byte at index 2, which is 3, to see that the whole block arrives with its content and not
  // just a pointer-sized part.
  uint8_t info[core::kPrinterPaperInfoBytes] = {1, 2, 3};
  const SprBytesHolder block{kSprBytesNone, sizeof info, info};
  EXPECT_EQ(proxy.PaperNameOfInfo(&block).View(), u"A4");
  // The calls are in order: Item with the number 3, Item with the text "B5", then the paper name.
  // The size is asserted first because the lines below index into the list.
  ASSERT_EQ(papers.calls.size(), 3u);
  EXPECT_EQ(papers.calls[0].args[0].tag, kSprLongTag);
  EXPECT_EQ(papers.calls[0].args[0].payload.i32, 3);
  EXPECT_EQ(bindingtest::TextOf(papers.calls[1].args[0]), u"B5");
  const shared::ScriptValue& sent = papers.calls[2].args[0];
  EXPECT_EQ(sent.Type(), shared::ScriptType::Binary);
  EXPECT_EQ(sent.payload.binary.length, 256u);
  EXPECT_EQ(static_cast<const uint8_t*>(sent.payload.binary.data)[2], 3);
  EXPECT_EQ(papers.lookups, 0);
  EXPECT_EQ(item.refs, 2);  // the held item
}

TEST_F(MacroEngine, ThePrinterSetupsMembers) {
  using P = core::CPrinterSetupProxy;
  const P proxy;
  ASSERT_EQ(proxy.Object(), &printer);
  coretest::CheckMemberTable<P>(proxy, printer,
                                {
                                    GETVALUE_ID(P, Printers, 3),
                                    GET_ID(P, CurrentPrinter, 4, kText),
                                    PUT_ID(P, CurrentPrinter, 4, kText),
                                    GET_ID(P, PrinterType, 5, kText),
                                    GET_ID(P, PrinterLocation, 6, kText),
                                    GET_ID(P, MaxCopies, 7, kLong),
                                    METHOD_ID(P, ShowProperties, 8, kNone),
                                    METHOD_ID(P, SystemSettingsChanged, 9, kNone),
                                    METHOD_ID(P, DeviceModeChanged, 10, kNone, kText),
                                    PUT_ID(P, PrintOptions, 11, kAny),
                                });
}

TEST(PaperInformation, APapersMembersByIdAndTheirKinds) {
  RecordingScriptObject item;
  using P = core::CPaperInformationProxy;
  // The item is handed over directly, so this test needs no engine. FALSE leaves the reference
  // with the caller, and the proxy's end does not change the count of the local item.
  const P proxy(&item, FALSE);
// Expands to two table rows, a getter and a setter that share one id and one kind. Members written
// with GET_ID alone are checked for reading only.
#define GETPUT_ID(Name, Id, Kind) GET_ID(P, Name, Id, Kind), PUT_ID(P, Name, Id, Kind)
  coretest::CheckMemberTable<P>(proxy, item,
                                {
                                    GET_ID(P, Group, 1, kLong),
                                    GETPUT_ID(Name, 2, kText),
                                    GETPUT_ID(SheetKind, 3, kLong),
                                    GETPUT_ID(Direction, 4, kLong),
                                    GETPUT_ID(Width, 5, kDouble),
                                    GETPUT_ID(Length, 6, kDouble),
                                    GETPUT_ID(PaperType, 7, kLong),
                                    GETPUT_ID(SealsAcross, 8, kLong),
                                    GETPUT_ID(SealsDown, 9, kLong),
                                    GETPUT_ID(SealSpacingX, 10, kDouble),
                                    GETPUT_ID(SealSpacingY, 11, kDouble),
                                    GETPUT_ID(TackMarginTop, 12, kDouble),
                                    GETPUT_ID(TackMarginBottom, 13, kDouble),
                                    GETPUT_ID(TackMarginLeft, 14, kDouble),
                                    GETPUT_ID(TackMarginRight, 15, kDouble),
                                    GET_ID(P, Measure16, 16, kDouble),
                                    GET_ID(P, Measure17, 17, kDouble),
                                    GETVALUE_ID(P, RawValue18, 18),
                                    GET_ID(P, WidthLimit1, 19, kDouble),
                                    GET_ID(P, WidthLimit2, 20, kDouble),
                                    GET_ID(P, LengthLimit1, 21, kDouble),
                                    GET_ID(P, LengthLimit2, 22, kDouble),
                                    GET_ID(P, SealsAcrossLimit1, 23, kLong),
                                    GET_ID(P, SealsAcrossLimit2, 24, kLong),
                                    GET_ID(P, SealsDownLimit1, 25, kLong),
                                    GET_ID(P, SealsDownLimit2, 26, kLong),
                                    GET_ID(P, SealSpacingXLimit1, 27, kDouble),
                                    GET_ID(P, SealSpacingXLimit2, 28, kDouble),
                                    GET_ID(P, SealSpacingYLimit1, 29, kDouble),
                                    GET_ID(P, SealSpacingYLimit2, 30, kDouble),
                                    GET_ID(P, TackMarginTopLimit1, 31, kDouble),
                                    GET_ID(P, TackMarginTopLimit2, 32, kDouble),
                                    GET_ID(P, TackMarginBottomLimit1, 33, kDouble),
                                    GET_ID(P, TackMarginBottomLimit2, 34, kDouble),
                                    GET_ID(P, TackMarginLeftLimit1, 35, kDouble),
                                    GET_ID(P, TackMarginLeftLimit2, 36, kDouble),
                                    GET_ID(P, TackMarginRightLimit1, 37, kDouble),
                                    GET_ID(P, TackMarginRightLimit2, 38, kDouble),
                                    METHOD_ID(P, Remove, 39, kLong),
                                });
#undef GETPUT_ID
  // A text member answered the empty value reads as the empty text.
  item.Answer(shared::ScriptValue());
  EXPECT_EQ(proxy.GetName().View(), u"");
}

TEST(PaperInformation, AttachKeepsOnlyAUsableItemAndReleasesOnlyWhatItOwns) {
  RecordingScriptObject item, dead;
  dead.alive = false;
  { const core::CPaperInformationProxy borrowed(&item, FALSE); }
  EXPECT_EQ(item.refs, 1);
  // A reference for the owning proxy to give back: the count goes from 1 to 2 here and returns to
  // 1 when the proxy ends. The borrowing proxy above left it at 1 throughout.
  item.AddRef();
  { const core::CPaperInformationProxy owned(&item, TRUE); }
  EXPECT_EQ(item.refs, 1);
  for (BOOL autoRelease : {FALSE, TRUE}) {
    SCOPED_TRACE(autoRelease);
    // Raises the count to 2, so the two cases can be told apart: an owned reference is released
    // during construction and leaves 1, a borrowed one is left alone and leaves 2.
    dead.AddRef();
    core::CPaperInformationProxy proxy(&dead, autoRelease);
    EXPECT_EQ(proxy.Object(), nullptr);
    EXPECT_EQ(proxy.AutoRelease(), autoRelease);
    // An owned reference of an unusable item is given back at once.
    EXPECT_EQ(dead.refs, autoRelease ? 1 : 2);
    // The borrowed case would otherwise carry its extra reference into the next round. Setting the
    // count directly is harmless to the proxy, which holds no object and will release nothing.
    dead.refs = 1;
    // Attaching null still takes over the flag, although there is nothing to release with it.
    proxy.Attach(nullptr, autoRelease);
    EXPECT_EQ(proxy.Object(), nullptr);
    EXPECT_EQ(proxy.AutoRelease(), autoRelease);
  }
}

}  // namespace

// The printer label of the print dialogs: the current printer's name, or
// the text that says none is chosen with the error code.
TEST_F(MacroEngine, APrinterLabelShowsTheCurrentPrinterOrThatNoneIsChosen) {
  WNDCLASSW wc{};
  // The default window procedure stores the text set on a window and returns it, which is all that
  // a label needs here. The window is created without WS_VISIBLE and is never shown.
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwPrinterLabel";
  RegisterClassW(&wc);
  HWND label = CreateWindowExW(0, u"BwPrinterLabel", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  auto labelText = [label] {
    // Room for 63 characters and the terminating zero; GetWindowTextW cuts off longer text.
    char16_t text[64] = {};
    GetWindowTextW(label, text, 64);
    return std::u16string(text);
  };
  printer.Answer(bindingtest::TextValue(u"PR-201 LASER"));
  EXPECT_EQ(core::SetPrinterNameText(label), 0);
  EXPECT_EQ(labelText(), u"PR-201 LASER");

  // The id of CurrentPrinter in the printer setup's member table, so the handler below makes
  // exactly that read fail.
  constexpr LONG kCurrentPrinterId = 4;
  printer.idHandlers[kCurrentPrinterId] = [](const RecordedCall&, SprValue*) {
    SprRaiseError(SprErrIllegalCall);
  };
  // The error number is returned joined with the facility bits, as a signed 32-bit value; hence
  // the cast. The label must not keep the printer name from the successful call before.
  EXPECT_EQ(core::SetPrinterNameText(label),
            static_cast<int32_t>(kSprRuntimeErrorFacility | SprErrIllegalCall));
  EXPECT_EQ(labelText(), u"ﾌﾟﾘﾝﾀが選択されていません");
  DestroyWindow(label);
}
