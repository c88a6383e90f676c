// Headless dialogs: the responder stands for the user of every modal run.
#include <gtest/gtest.h>

#include <vector>

#include "win/Window.h"
#include "zidu/Dialog.h"
#include "zidu/Exceptions.h"

namespace {

class ResponderScope {
 public:
  explicit ResponderScope(BwDialogResponder responder) {
    BwSetDialogResponder(std::move(responder));
  }
  ~ResponderScope() { BwSetDialogResponder({}); }
  ResponderScope(const ResponderScope&) = delete;
  ResponderScope& operator=(const ResponderScope&) = delete;
};

// A dialog with one value field, standing for an edit control.
class CountDialog : public CDialog {
 public:
  CountDialog() : CDialog(kTemplate) {}
  static constexpr UINT kTemplate = 303;
  int count = 1;
};

TEST(Dialog, WithoutAResponderADialogEndsAsByEscWithItsValuesKept) {
  CountDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.count, 1);
}

TEST(Dialog, TheResponderSeesTheDialogChangesItsFieldsAndChoosesTheEndCode) {
  CWnd owner;
  struct Case {
    INT_PTR button;
    CWnd* parent;
  };
  for (const Case c : {Case{IDOK, nullptr}, Case{IDCANCEL, &owner}, Case{1004, nullptr}}) {
    std::vector<UINT> seen;
    ResponderScope scope([&](CDialog& shown) {
      seen.push_back(shown.GetTemplateId());
      EXPECT_EQ(shown.m_pParentWnd, c.parent);
      static_cast<CountDialog&>(shown).count = 5;
      return c.button;
    });
    CountDialog dialog;
    dialog.m_pParentWnd = c.parent;
    EXPECT_EQ(dialog.DoModal(), c.button);
    EXPECT_EQ(dialog.count, 5);
    EXPECT_EQ(seen, std::vector<UINT>{CountDialog::kTemplate});
  }
  CountDialog after;
  EXPECT_EQ(after.DoModal(), IDCANCEL);
}

TEST(Dialog, AResponderMayInstallItsSuccessorWhileItRuns) {
  std::vector<int> seen;
  const std::vector<int> captured{1, 2, 3};
  ResponderScope scope([&seen, captured](CDialog&) -> INT_PTR {
    BwSetDialogResponder([](CDialog&) -> INT_PTR { return 1004; });
    seen.push_back(captured.back());  // its own state, still there
    return IDOK;
  });
  CountDialog first;
  EXPECT_EQ(first.DoModal(), IDOK);
  CountDialog second;
  EXPECT_EQ(second.DoModal(), 1004);
  EXPECT_EQ(seen, std::vector<int>{3});
}

// A narrower responder put in front of the installed one answers its own
// dialog and hands the others on; without one installed the current one
// is empty.
TEST(Dialog, TheCurrentResponderMayBePutBehindANarrowerOne) {
  EXPECT_FALSE(BwCurrentDialogResponder());
  constexpr UINT kOtherTemplate = 304;
  ResponderScope scope([](CDialog&) -> INT_PTR { return 1004; });
  const BwDialogResponder behind = BwCurrentDialogResponder();
  ASSERT_TRUE(behind);
  BwSetDialogResponder([behind](CDialog& shown) -> INT_PTR {
    return shown.GetTemplateId() == kOtherTemplate ? IDOK : behind(shown);
  });
  CDialog other(kOtherTemplate);
  EXPECT_EQ(other.DoModal(), IDOK);
  CountDialog count;
  EXPECT_EQ(count.DoModal(), 1004);
}

TEST(Dialog, ItsRunTimeClassIsADialogAndAWindow) {
  CountDialog dialog;
  EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CDialog)));
  EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CWnd)));
}

// An exchange finds the dialog's control window by its id; a control the
// dialog does not have throws CNotSupportedException.
TEST(Dialog, AnExchangeFindsItsControlOrThrowsNotSupported) {
  WNDCLASSW plain{};
  plain.lpfnWndProc = DefWindowProcW;
  plain.lpszClassName = u"BwExchangeWindow";
  ASSERT_NE(RegisterClassW(&plain), 0);
  HWND parent = CreateWindowExW(0, u"BwExchangeWindow", u"", WS_POPUP, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
  HWND control =
      CreateWindowExW(0, u"BwExchangeWindow", u"", WS_CHILD, 0, 0, 10, 10, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(42)), nullptr, nullptr);
  CWnd dialog;
  dialog.Attach(parent);
  CDataExchange dx(&dialog, TRUE);
  EXPECT_EQ(dx.PrepareCtrl(42), control);
  bool thrown = false;
  try {
    dx.PrepareCtrl(43);
  } catch (CNotSupportedException* e) {
    thrown = e->IsKindOf(RUNTIME_CLASS(CNotSupportedException));
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  // Without a window nothing is found.
  CWnd none;
  CDataExchange empty(&none, FALSE);
  EXPECT_THROW(
      {
        try {
          empty.PrepareCtrl(42);
        } catch (CNotSupportedException* e) {
          e->Delete();
          throw 1;
        }
      },
      int);
  dialog.Detach();
  DestroyWindow(parent);
  UnregisterClassW(u"BwExchangeWindow", nullptr);
}

}  // namespace
