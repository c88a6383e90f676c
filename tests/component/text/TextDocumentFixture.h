// A document of the component's application with a figure store, and the
// text settings new frames take.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppFixture.h"
#include "objectmodel/attributes/CharStyle.h"
#include "shell/DravDoc.h"
#include "figures/FrameRecord.h"
#include "text/TextFrameEditor.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace textest {

// The rectangle fields of a text frame record.
inline FDMRECT RectOf(const uint8_t* frame) {
  const uint8_t* r = frame + figures::kTextFrameRectAt;
  return {shared::ReadI32LE(r), shared::ReadI32LE(r + 4), shared::ReadI32LE(r + 8),
          shared::ReadI32LE(r + 12)};
}

inline bool SameRect(const FDMRECT& a, const FDMRECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace textest

struct ReleaseTextDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using TextDocPtr = std::unique_ptr<CDravDoc, ReleaseTextDoc>;

class TextDocumentTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    doc.reset(new CDravDoc);
    doc->InitializeData();
  }
  void TearDown() override {
    doc.reset();
    AppTest::TearDown();
  }

  // A new simple frame over rect with a character size and line spacing in
  // tenths of a point, made as the special figures make theirs.
  std::vector<uint8_t> NewFrame(const FDMRECT& rect, int32_t sizeTenths, int32_t spacingTenths) {
    doc->GetCharStyle()->m_charSize = sizeTenths;
    doc->GetTextFrameStyle()->m_values.lineSpacing = spacingTenths;
    CTextFrameEditor editor(doc.get());
    editor.ApplyTextSetup();
    return editor.CreateFrameRecord(rect, 0);
  }
  // Figure index of a page of the document's page set, whole.
  std::vector<uint8_t> ReadBack(int page, int index) {
    std::vector<uint8_t> out(28000);
    EXPECT_GT(
        doc->ReadFigure(page, index, out.data(), static_cast<int>(out.size()), FDM_PART_WHOLE), 0);
    return out;
  }
  int FirstNormalPage() const { return doc->GetBackPageCount() + 1; }

  TextDocPtr doc;
};
