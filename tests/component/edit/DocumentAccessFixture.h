// The edit-command fixture's document as the application's active one, with
// the document access object the host calls the replace requests through.
#pragma once

#include <functional>
#include <memory>

#include "EditCommandFixture.h"
#include "ProcessStateGuard.h"
#include "shell/DravControlApp.h"
#include "shell/DravCustomIF.h"

namespace edittest {

class DocumentAccessTest : public EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    CDravControlApp& app = TheDravApp();
    CDravDoc* before = app.GetActiveDocument();
    state_.AtEnd([&app, before] { app.SetActiveDocument(before); });
    app.SetActiveDocument(doc);
  }
  void TearDown() override {
    state_.Release();
    EditCommandTest::TearDown();
  }
  // The error a request raised, 0 for none.
  static uint32_t Raised(const std::function<void()>& request) {
    return seltest::RaisedCode(request);
  }

  struct ReleaseAccess {
    void operator()(CCmdTarget* target) const { target->InternalRelease(); }
  };
  std::unique_ptr<CDravCustomIF, ReleaseAccess> access{new CDravCustomIF};
  testsupport::ProcessStateGuard state_;
};

}  // namespace edittest
