#include "SelectMode.h"

#include <new>

#include "DravControlApp.h"
#include "DravDoc.h"
#include "DravEvents.h"
#include "EditPane.h"
#include "SelectionManager.h"

namespace {

// The five small sub-mode classes, made in this order with flag 1.
template <int Number>
class CSelectSmallSubMode : public CSelectSubMode {
 public:
  using CSelectSubMode::CSelectSubMode;
  int GetClassNumber() const override { return Number; }
};

// The larger class, made last with flag 1 and then with flag 0.
class CSelectDragSubMode : public CSelectSubMode {
 public:
  static constexpr int kClassNumber = 6;
  using CSelectSubMode::CSelectSubMode;
  int GetClassNumber() const override { return kClassNumber; }
};

constexpr int kSubModeFlagOn = 1;
constexpr int kSubModeFlagOff = 0;

// Operation guidance by feedback kind, with select style 8 and without.
constexpr LONG kSelectFramedGuidance[] = {31, 31, 33};
constexpr LONG kSelectPlainGuidance[] = {32, 32, 34};

}  // namespace

CSelectSubMode::~CSelectSubMode() { EndDelegate(); }

void CSelectSubMode::EndDelegate() {
  if (!delegate_) return;
  delegate_.reset();
  owner_->ShowGuidance();
}

CSelectMode::CSelectMode(CDravDoc* document, int feedbackKind)
    : CMouseMode(document), feedbackKind_(feedbackKind) {}

CSelectMode::~CSelectMode() { DeleteSubModes(); }

bool CSelectMode::CreateSubModes() {
  try {
    subModes_.push_back(std::make_unique<CSelectSmallSubMode<1>>(this, kSubModeFlagOn));
    subModes_.push_back(std::make_unique<CSelectSmallSubMode<2>>(this, kSubModeFlagOn));
    subModes_.push_back(std::make_unique<CSelectSmallSubMode<3>>(this, kSubModeFlagOn));
    subModes_.push_back(std::make_unique<CSelectSmallSubMode<4>>(this, kSubModeFlagOn));
    subModes_.push_back(std::make_unique<CSelectSmallSubMode<5>>(this, kSubModeFlagOn));
    subModes_.push_back(std::make_unique<CSelectDragSubMode>(this, kSubModeFlagOn));
    subModes_.push_back(std::make_unique<CSelectDragSubMode>(this, kSubModeFlagOff));
  } catch (const std::bad_alloc&) {
    // A sub-mode made but not appended is freed by its unique_ptr.
    subModes_.clear();
    return false;
  }
  return true;
}

BOOL CSelectMode::BeginMode() {
  if (begun_ || !CreateSubModes()) return FALSE;
  begun_ = 1;
  return TRUE;
}

void CSelectMode::Activate() {
  CSelectionManager* selection = GetSelectionManager();
  CDravDoc* document = GetDocument();
  // The feedback overlays are made also for an empty selection (hidden):
  // a selection committed later only moves and shows the existing ones.
  selection->ShowFeedback(feedbackKind_, document->GetApp()->Settings().showEditMarks);
  selection->SetFeedbackState(feedbackKind_);
  selection->ShowSelectionOverlay();
  // A switch between the two basic modes keeps the palette as it stands;
  // an open palette is left alone.
  if (document->EventState().renewingEditMode) return;
  CEditPane* pane = document->GetActiveViewPane();
  if (pane && !pane->IsPopupPaletteShown()) selection->RefreshPickState();
}

void CSelectMode::ShowGuidance() {
  CDravDoc* document = GetDocument();
  const bool framed = document->GetApp()->Settings().selectMethod == kFramedSelectStyle;
  const int kind = feedbackKind_ >= 0 && feedbackKind_ <= 2 ? feedbackKind_ : 0;
  document->FireGuidance(kGuidance);
  document->FireOperationGuidance(framed ? kSelectFramedGuidance[kind]
                                         : kSelectPlainGuidance[kind]);
}
