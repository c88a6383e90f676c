/*
 * Ties a rectangular frame in the drawing to an OLE item and carries transforms, activation and
 * property editing between the two. Two ways lead to an item: Transform, Activate and
 * SetNaturalSize go through Item(), which looks up the key held in the figure's own record, while
 * the sub-kind, application name and file name are asked of the document's selected frame item.
 * The embed texts that FillInfo writes therefore describe the selected frame, whereas the
 * transparent bit comes from this record.
 */
#include "figures/PasteFrameFigure.h"

#include "figures/FrameItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "shell/services/UnitConversions.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "win/Input.h"

IMPLEMENT_DYNAMIC(CPasteFrameFigure, CFigureObject)

namespace {

constexpr int kHideVerb = -3;
constexpr int kInPlaceActivateVerb = -5;
constexpr int kPrimaryVerb = 0;
constexpr int kChartVerb = -1;
constexpr int kPictureReady = 2;
constexpr int kSlidePlaying = 1;
constexpr int32_t kOnePixel = 1;
// The right and bottom edges of the frame and bounding rectangles.
constexpr int kFrameRightAt = figures::kPasteFrameRectAt + 8;
constexpr int kBoundsRightAt = figures::kPasteFrameBoundsAt + 8;
// Each edge takes four bytes in the order left, top, right, bottom, so rectangles at 14 and 30
// have their right edges at 22 and 38 and their bottom edges at 26 and 42.
constexpr int kFrameBottomAt = figures::kPasteFrameRectAt + 12;
constexpr int kBoundsBottomAt = figures::kPasteFrameBoundsAt + 12;
constexpr char16_t kPictureProperty[] = u"PICTURE";
constexpr char16_t kMovieProperty[] = u"FileName";

bool IsShownControl(int frameKind) {
  return frameKind == kFrameOlePicture || frameKind == kFrameOleMovie ||
         frameKind == kFrameOleMarquee;
}

// The file name of a path, its drive and folders left out.
std::u16string FileNameOf(const std::u16string& path) {
  // The colon counts as a separator too, so "C:plan.xls" gives "plan.xls". A name without
  // separators comes back whole, and a path ending in one gives an empty name.
  const size_t cut = path.find_last_of(u"\\/:");
  return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

void AddAt(uint8_t* r, int at, int32_t length) {
  shared::PutI32LE(r + at, shared::ReadI32LE(r + at) + length);
}

}  // namespace

CPasteFrameFigure::CPasteFrameFigure() {
  InitRecord(static_cast<int>(shared::FigureKind::PasteFrame));
}

IFrameItem* CPasteFrameFigure::Item() {
  if (!Document()) return nullptr;
  return Document()->FindFrameItem(figures::PasteFrameItemKey(GetRecord()));
}

bool CPasteFrameFigure::Transform(const FDMMATRIX* matrix) {
  if (!CFigureObject::Transform(matrix)) return false;
  IFrameItem* item = Item();
  if (!item) return true;
  uint8_t* r = GetRecord();
  const FDMRECT bounds = figures::RectangleAt(r, figures::kPasteFrameBoundsAt);
  int32_t a = 0, b = 0, pixel = 0;
  // Compared in client pixels after the base transform. If 15 document units make a pixel and the
  // edges lie at 100 and 104 within the same one, the right edge goes to 119. A failing conversion
  // leaves this axis alone.
  if (item->DocToClientX(bounds.left, &a) && item->DocToClientX(bounds.right, &b) && a == b &&
      item->ClientToDocLengthX(kOnePixel, &pixel)) {
    AddAt(r, kFrameRightAt, pixel);
    AddAt(r, kBoundsRightAt, pixel);
  }
  if (item->DocToClientY(bounds.top, &a) && item->DocToClientY(bounds.bottom, &b) && a == b &&
      item->ClientToDocLengthY(kOnePixel, &pixel)) {
    AddAt(r, kFrameBottomAt, pixel);
    AddAt(r, kBoundsBottomAt, pixel);
  }
  return true;
}

void CPasteFrameFigure::Activate() {
  IFigureDocument* document = Document();
  if (!document) return;
  IFrameItem* item = Item();
  uint32_t error = 0;
  if (!item) {
    error = kErrActivationFailed;
  } else if (item->GetItemKind() == IFrameItem::kKindStatic ||
             item->GetItemKind() == IFrameItem::kKindCompoundDocument) {
    error = kErrNotActivatable;
  } else {
    const int frameKind = item->GetFrameKind();
    if (document->IsViewCommandProhibited(kActivateOperation) ||
        (frameKind == kFrameOleItemType16 && item->IsLinkLocked())) {
      MessageBeep(MB_OK);
      return;
    }
    if (frameKind == kFrameOlePicture) {
      int32_t value = 0, answer = 0;
      if (!item->QueryPictureControlState(&value, &answer)) {
        ThrowDocumentError(kErrNoPictureInterface);
      }
      // A picture control that is not ready, or gives a nonzero answer, ends the call without a
      // beep or an error.
      if (value != kPictureReady || answer != 0) return;
    }
    // A running slide show ends the call inside this block in every case, so a chart or a plain
    // object is never opened during it.
    if (document->IsSlideShowOn()) {
      if (document->GetEmbeddedControlsWord() == 0 && IsShownControl(frameKind)) {
        document->UpdateEmbeddedControls(0);
        item->DoVerb(kHideVerb);
        item->DoVerb(kInPlaceActivateVerb);
        document->SetSlidePlayState(kSlidePlaying);
      }
      return;
    }
    document->HideSelection();
    const int verb = frameKind == kFrameOleChart ? kChartVerb : kPrimaryVerb;
    if (!item->Activate(verb)) error = kErrActivationFailed;
  }
  if (error) ThrowDocumentError(error);
}

int16_t CPasteFrameFigure::GetFrameSubKind() {
  IFrameItem* item = Document() ? Document()->GetSelectedFrameItem() : nullptr;
  if (!item) return kNoSubKind;
  switch (item->GetFrameKind()) {
    case kFrameOlePicture:
      return kPictureFrame;
    case kFrameOleChart:
      return kChartFrame;
    case kFrameOleMarquee:
      return kMarqueeFrame;
    case kFrameOleMovie:
      return kMovieFrame;
    default:
      return kObjectFrame;
  }
}

std::u16string CPasteFrameFigure::GetEmbedAppName() {
  IFigureDocument* document = Document();
  if (!document || !document->HasActiveView()) return kNone;
  IFrameItem* item = document->GetSelectedFrameItem();
  return item ? item->GetUserTypeName() : std::u16string();
}

std::u16string CPasteFrameFigure::GetEmbedFileName() {
  IFrameItem* item = Document() ? Document()->GetSelectedFrameItem() : nullptr;
  if (!item) return kNone;
  // A link is named after its source before its frame kind is looked at, so a linked item never
  // gets as far as the control properties.
  if (item->IsLinkItem()) return FileNameOf(item->GetLinkFileName());
  std::u16string text;
  const int frameKind = item->GetFrameKind();
  if (frameKind == kFrameOlePicture && item->GetPropertyText(kPictureProperty, &text)) {
    return text;
  }
  if (frameKind == kFrameOleMovie && item->GetPropertyText(kMovieProperty, &text)) {
    return text;
  }
  return kNone;
}

int CPasteFrameFigure::FillInfo(CShapeInfo* info, int16_t part) {
  if (!CFigureObject::FillInfo(info, part)) return 0;
  // Fields that do not suit the sub-kind are written as empty text, so nothing of a figure
  // described earlier stays in the information.
  const int16_t subKind = GetFrameSubKind();
  info->m_embedType = subKind;
  info->m_embedTypeName = std::u16string(figures::EmbedTypeName(subKind));
  info->m_embedAppName = subKind == kObjectFrame ? GetEmbedAppName() : std::u16string();
  const bool named = subKind == kObjectFrame || subKind == kPictureFrame || subKind == kMovieFrame;
  info->m_embedFileName = named ? GetEmbedFileName() : std::u16string();
  info->m_embedTransparent = figures::EmbedTransparent(GetRecord()) ? 1 : 0;
  return 1;
}

bool CPasteFrameFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  const CShapeInfo& current = *Document()->GetShapeInfo();
  // A changed box settles the call: the transparent bit below is written only when the box stayed
  // as it was in the snapshot.
  if (HasGeometryChanged(snapshot, current)) return ApplyGeometry(snapshot, current);
  uint8_t* r = GetRecord();
  uint16_t flags = shared::ReadU16LE(r + figures::kPasteFrameFlagsAt);
  // Bit 0 is exchanged and the other flags are kept: flags 0x0007 with EmbedTransparent 0 become
  // 0x0006.
  flags = static_cast<uint16_t>((flags & ~figures::kPasteFrameTransparent) |
                                (current.m_embedTransparent & figures::kPasteFrameTransparent));
  shared::PutU16LE(r + figures::kPasteFrameFlagsAt, flags);
  return true;
}

void CPasteFrameFigure::SetNaturalSize() {
  IFigureDocument* document = Document();
  IFrameItem* item = Item();
  CShapeInfo* info = document ? document->GetShapeInfo() : nullptr;
  int32_t width = 0, height = 0;
  if (!item || !info || !item->GetNaturalSize(&width, &height)) return;
  // The item answers in HIMETRIC, hundredths of a millimetre, so the size passes through document
  // units to the user unit. The figure's record is not touched.
  info->m_width = document->LengthToUser(HimetricToDoc(width));
  info->m_height = document->LengthToUser(HimetricToDoc(height));
}
