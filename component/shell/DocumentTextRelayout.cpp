/*
 * Tells which kind of text part a figure record holds and makes new text frame records through the
 * editor it owns.
 */
#include "shell/DocumentTextRelayout.h"

#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

// A text frame whose i16 at 32 is negative is a simple one.
constexpr int kTextFrameShapeAt = 32;

}  // namespace

DocumentTextRelayout::DocumentTextRelayout(CDravDoc* document) : editor_(document) {}

int DocumentTextRelayout::FindTextPart(const uint8_t* record) {
  // A null record is answered as one without text.
  if (!record) return kNoTextPart;
  switch (figures::RecordKindOf(record)) {
    case shared::FigureKind::TextFrame:
    case shared::FigureKind::LargeTextFrame:
      return shared::ReadI16LE(record + kTextFrameShapeAt) < 0 ? kSimpleTextFramePart
                                                               : kTextFramePart;
    case shared::FigureKind::Composite: {
      // A measure line counts as having no text, whatever its children are.
      if (record[figures::kCompositeSubtypeAt] == figures::kMeasureLine) return kNoTextPart;
      const int count = shared::ReadU16LE(record + figures::kCompositeCountAt);
      for (int i = 0; i < count; ++i) {
        // One large text frame among the children is enough; children of kind TextFrame do not
        // count.
        if (figures::RecordKindOf(CompositeChildAt(record, i)) ==
            shared::FigureKind::LargeTextFrame) {
          return kCompositeTextPart;
        }
      }
      return kNoTextPart;
    }
    default:
      return kNoTextPart;
  }
}

bool DocumentTextRelayout::TakeTopLeft(int32_t, int32_t) { return true; }

void DocumentTextRelayout::RelayoutText(int, int) {}

std::vector<uint8_t> DocumentTextRelayout::CreateFrameRecord(const FDMRECT& rect) {
  // The setup is applied to the editor before it makes the record, not after.
  editor_.ApplyTextSetup();
  return editor_.CreateFrameRecord(rect, 0);
}
