// A document activated in a view whose focus pane the pane tests drive, and
// a mouse mode that records what the panes tell it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shell/DravControlApp.h"
#include "view/EditPane.h"
#include "interaction/MouseModeFactory.h"
#include "PaneProbe.h"
#include "ProcessStateGuard.h"
#include "ViewFixture.h"
#include "bwfdm/FdmView.h"

namespace panetest {

// A mode that records the pane notices it gets; its selection state, its
// answer to page changes and its figure drawing are the test's.
class RecordingMode final : public CStandInMouseMode {
 public:
  explicit RecordingMode(CDravDoc* document) : CStandInMouseMode(document, MouseModeSpec{}) {}
  int GetState() override { return state; }
  int AllowsPageChange() override { return allowsPageChange; }
  int AcceptsDrop() override { return acceptsDrop; }
  int OnPageChanged(CEditPane* pane) override {
    pageChanges.push_back(pane);
    return 1;
  }
  void OnPaneActivated(CEditPane* pane) override { activated.push_back(pane); }
  void OnPaneDeactivated(CEditPane* pane) override { deactivated.push_back(pane); }
  void OnScrolled() override { ++scrolled; }
  int DrawFigures(HDC dc, CEditPane* pane) override {
    if (draw) draw(dc, pane);
    return 1;
  }

  int state = kStateIdle;
  int allowsPageChange = 1;
  int acceptsDrop = 1;
  std::vector<CEditPane*> pageChanges;
  std::vector<CEditPane*> activated;
  std::vector<CEditPane*> deactivated;
  int scrolled = 0;
  std::function<void(HDC, CEditPane*)> draw;
};

// The output the store draws into now (the store keeps it).
inline HANDLE StoreOutput(HFDM store) {
  HANDLE output = nullptr;
  FdmSetDC(store, nullptr, &output);
  FdmSetDC(store, output);
  return output;
}

class PaneTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    doc = doc_->get();
    SetFocus(view->m_hWnd);
    ASSERT_EQ(TheDravApp().GetActiveView(), view);
    pane = focusPane;
    state_.AtEnd([] { TheDravApp().SetPageTurnOption(0); });
    state_.Keep(TheDravApp().MutableSettings());
  }
  void TearDown() override {
    state_.Release();
    ActiveViewTest::TearDown();
  }

  // Sizes the pane's client area (the pane window has no frame).
  static void SizePane(CEditPane* p, int width, int height) {
    MoveWindow(p->m_hWnd, 0, 0, width, height, TRUE);
  }
  bool Prohibited(uint32_t code) const { return view->IsCommandProhibited(code) != 0; }
  // Installs a recording mode as the document's mode of type.
  RecordingMode* InstallMode(int type) {
    RecordingMode* made = nullptr;
    const int installed = doc->SwitchInputMode(type, [&](int) {
      auto mode = std::make_unique<RecordingMode>(doc);
      made = mode.get();
      return mode;
    });
    EXPECT_EQ(installed, 1);
    return made;
  }
  int FirstPage() const { return doc->GetFirstPageIndex(); }
  HFDM Store() const { return doc->GetStore(); }
  FDMVIEWSTATE ViewState(const CEditPane* p) const {
    FDMVIEWSTATE state{};
    EXPECT_TRUE(FdmGetViewState(Store(), p->GetStoreView(), &state));
    return state;
  }

  CDravDoc* doc = nullptr;
  CEditPane* pane = nullptr;
  // What the pane fixtures and their tests change, put back before the
  // view goes (the view's own pieces are the view fixture's).
  testsupport::ProcessStateGuard state_;
};

}  // namespace panetest
