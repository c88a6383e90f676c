// A document in a view whose page holds text frames written through the
// editor's own store, the text input mode started on one of them or a
// worker editor opened on it, and what the tests read back: the frame's
// text, its stored record, the undo groups and the host's questions.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocumentMemberCalls.h"
#include "OverlayFixture.h"
#include "TextFrameMaker.h"
#include "UndoFixture.h"
#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "edit/UndoList.h"
#include "files/AutoBackup.h"
#include "interaction/TextEditMode.h"
#include "shared/ByteOrder.h"
#include "shell/DravControlApp.h"
#include "shell/DravCustomIF.h"
#include "shell/DravEvents.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"
#include "view/EditPane.h"
#include "win/Caret.h"
#include "win/Paint.h"
#include "win/Window.h"
#include "zemalib/Zema.h"

class TextFrameEditingFixture : public undotest::UndoViewTest {
 protected:
  using FrameRecipe = textmaker::FrameRecipe;
  void SetUp() override {
    UndoViewTest::SetUp();
    BwZemaReset();
    busyBefore_ = GetAutoBackupBusyCount();
  }
  void TearDown() override {
    worker_.reset();
    doc->SetInputMode(1);
    EXPECT_EQ(BwZemaOutstandingContexts(), 0);
    EXPECT_EQ(BwZemaCallsOutsideContext(), 0);
    EXPECT_EQ(GetAutoBackupBusyCount(), busyBefore_);
    BwZemaReset();
    UndoViewTest::TearDown();
  }

  // A full-form frame appended to the page through the editor's own write.
  int AddFrame(const FrameRecipe& recipe) { return textmaker::AddFrame(doc, page, recipe); }
  static int Size(int tenths) { return TenthPointToInternal(tenths); }

  // The text input mode started with the frame selected.
  CTextEditMode* StartMode(int frame) {
    SelectCurrent({frame});
    EXPECT_EQ(doc->SetInputMode(50), 1);
    auto* mode = dynamic_cast<CTextEditMode*>(doc->GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    return mode;
  }
  // A worker editor with the frame open by code.
  CTextFrameEditor* OpenWorker(int frame, int code = 1) {
    worker_ = std::make_unique<CTextFrameEditor>(doc);
    EXPECT_TRUE(worker_->OpenFrameAt(page, frame, code));
    return worker_.get();
  }

  static std::u16string TextOf(CTextFrameEditor* editor) { return textmaker::TextOf(editor); }
  std::vector<uint8_t> Stored(int index) {
    return PageRecords(page).at(static_cast<size_t>(index));
  }
  int Groups() const { return Manager()->GetActiveList()->GetGroupCount(); }
  size_t InquiriesOf(LONG message) const {
    size_t n = 0;
    for (const auto& e : sink->events) {
      if (e.id == kEventXbwInquire && e.args.at(0).lVal == message) ++n;
    }
    return n;
  }

  std::unique_ptr<CTextFrameEditor> worker_;
  LONG busyBefore_ = 0;
};
