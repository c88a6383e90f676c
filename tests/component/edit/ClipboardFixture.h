// The clipboard for the tests of the copy and paste commands: emptied
// around each test, filled with the component's own figures (a native
// document in document memory) or with raw blocks, and read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "figures/FigureRecordTool.h"
#include "shell/DravControlApp.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"

namespace cliptest {

inline void EmptyTheClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

class ClipboardTest : public edittest::EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
    EmptyTheClipboard();
  }
  void TearDown() override {
    EmptyTheClipboard();
    EditCommandTest::TearDown();
  }
  static UINT Format(DravClipboardFormat format) {
    return TheDravApp().GetClipboardFormat(format);
  }
  // The records as a native document in document memory, on a page slot
  // of their own as a copy leaves them.
  void PutFigures(const std::vector<edittest::Bytes>& records) {
    shared::PageSetRecord source{};
    ASSERT_EQ(doc->CreatePageSet(&source, doc->GetPageCount(), doc->GetBackPageCount()), 1);
    for (edittest::Bytes record : records) {
      ASSERT_EQ(doc->AppendFigureTo(&source, doc->GetFirstPageIndex() + 1, record.data()), 1);
    }
    HGLOBAL block = nullptr;
    ASSERT_EQ(
        FigureRecordTool(doc->GetStore()).WriteFiguresToGlobal(ToStorePageSet(source), &block), 1);
    doc->FreePageSet(&source);
    Put({{Format(DravClipboardFormat::NativeDocument), BytesOf(block)}});
    GlobalFree(block);
  }
  // Raw blocks under their formats.
  void Put(const std::vector<std::pair<UINT, std::string>>& formats) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [format, bytes] : formats) {
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
      std::copy(bytes.begin(), bytes.end(), static_cast<char*>(GlobalLock(block)));
      GlobalUnlock(block);
      SetClipboardData(format, block);
    }
    CloseClipboard();
  }
  // What the clipboard gives in format; empty when it gives nothing.
  static std::string Get(UINT format) {
    if (!OpenClipboard(nullptr)) return {};
    HANDLE data = GetClipboardData(format);
    std::string bytes = data ? BytesOf(data) : std::string();
    CloseClipboard();
    return bytes;
  }
  static std::string BytesOf(HGLOBAL block) {
    const auto* p = static_cast<const char*>(GlobalLock(block));
    std::string bytes(p, p + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
  }
  static std::string Utf16(std::u16string_view text) {
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return bytes + std::string(2, '\0');
  }
  // The start x of each figure of the page (lines and polylines).
  std::vector<int32_t> StartXs() const {
    std::vector<int32_t> xs;
    for (int n = 0; n < Count(); ++n) xs.push_back(shared::ReadI32LE(RecordAt(n).data() + 16));
    return xs;
  }
  std::vector<int> Selected() const {
    std::vector<int> numbers;
    CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
    EXPECT_NE(current, nullptr);
    if (!current) return numbers;
    for (const auto& item : current->Items()) numbers.push_back(item->GetNumber());
    return numbers;
  }
};

}  // namespace cliptest
