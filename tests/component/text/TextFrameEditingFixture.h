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

namespace textedit {

constexpr int kSizeTenths = 120;

inline std::array<uint8_t, kTexFontDescriptionBytes> Face(const char16_t* text) {
  std::array<uint8_t, kTexFontDescriptionBytes> d{};
  EXPECT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text), d.data()), 1);
  return d;
}

struct FrameRecipe {
  std::u16string text;
  int rotation = 0;
  int fitMode = 0;
  int direction = 1;
  int sizeTenths = kSizeTenths;
  bool fonts = true;
};

}  // namespace textedit

class TextFrameEditingFixture : public undotest::UndoViewTest {
 protected:
  using FrameRecipe = textedit::FrameRecipe;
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
  int AddFrame(const FrameRecipe& recipe) {
    CTextFrameEditor maker(doc);
    uint8_t* r = maker.WorkRecord();
    r[0] = 1;
    shared::PutU16LE(r + 2, 0x6016);
    const int32_t rect[4] = {-16000, -16000, -16000 + 8000, -16000 + 6000};
    for (int i = 0; i < 4; ++i) shared::PutI32LE(r + 8 + 4 * i, rect[i]);
    shared::PutU16LE(r + 36, static_cast<uint16_t>(recipe.direction));
    shared::PutI16LE(r + 38, static_cast<int16_t>(recipe.rotation));
    shared::PutI16LE(r + 42, -2);
    shared::PutI16LE(r + 46, -3);
    shared::PutU16LE(r + 52, static_cast<uint16_t>(Size(recipe.sizeTenths)));
    shared::PutU16LE(r + 54, 1);
    shared::PutU16LE(r + 62, static_cast<uint16_t>(recipe.fitMode));
    if (recipe.fonts) {
      int id = -1;
      auto japanese = textedit::Face(u"ＭＳ 明朝,標準");
      auto latin = textedit::Face(u"DejaVu Serif,標準");
      EXPECT_EQ(maker.AddFont(japanese.data(), &id), 1);
      EXPECT_EQ(maker.AddFont(latin.data(), &id), 1);
      shared::PutI16LE(r + 40, 0);
      shared::PutI16LE(r + 44, 1);
    }
    std::array<uint8_t, textstore::kAttributeBytes> a{};
    shared::PutU16LE(a.data() + textstore::kAttrSizeAt,
                     static_cast<uint16_t>(Size(recipe.sizeTenths)));
    uint8_t font[4] = {};
    maker.SetCurrentAttributes(a.data(), font);
    maker.ResetText();
    if (!recipe.text.empty()) {
      std::vector<uint8_t> attrs;
      std::vector<uint8_t> fonts;
      for (char16_t c : recipe.text) {
        attrs.insert(attrs.end(), a.begin(), a.end());
        uint8_t f[4] = {};
        shared::PutI16LE(f, static_cast<int16_t>(recipe.fonts ? maker.DefaultFontForClass(c) : 0));
        fonts.insert(fonts.end(), f, f + 4);
      }
      EXPECT_EQ(maker.InsertRange(1, static_cast<int>(recipe.text.size()), recipe.text.data(),
                                  attrs.data(), fonts.data()),
                static_cast<int>(recipe.text.size()));
    }
    maker.SetPageSlot(page);
    const int index = doc->GetFigureCount(page);
    EXPECT_EQ(maker.StoreFrameText(index), 0);
    return index;
  }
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

  static std::u16string TextOf(CTextFrameEditor* editor) {
    std::u16string units(static_cast<size_t>(editor->CharCount() - 1), u'\0');
    editor->ReadChars(1, static_cast<int>(units.size()), units.data());
    return units;
  }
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
