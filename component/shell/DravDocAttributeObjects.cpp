// The document's side of the attribute objects: the line-attribute sets by
// edit-mode number, the pending attribute-change word, the selection
// refresh, the invalid-value error and the write-through of borders owned
// by an assist line or a pane's scale guide.
#include "Border.h"
#include "DravControlApp.h"
#include "DravDoc.h"
#include "EditPane.h"
#include "SelectionManager.h"
#include "bwoleutl/OleUtlDoc.h"
#include "resources/resource.h"

namespace {

constexpr SCODE kInvalidPropertyValue = static_cast<SCODE>(0x800A017E);
constexpr int kDescriptionUnits = 256;
// A pane's scale-guide settings: the line style (0-based) and the colour.
constexpr int kScaleGuideStyle = 0;
constexpr int kScaleGuideColor = 1;

}  // namespace

CBorder* CDravDoc::GetBorderSet(int editModeNumber) {
  return GetApp()->GetBorderSet(editModeNumber);
}

uint32_t CDravDoc::TakePendingAttributeChanges() {
  const uint32_t changes = pendingAttributeChanges_;
  pendingAttributeChanges_ = 0;
  return changes;
}

void CDravDoc::RefreshSelectionAttributes(uint16_t groups) {
  attributeNotices_ |= groups;
  const int count = selection_ ? selection_->GetSelectionCount(CSelectionManager::kCurrentSlot) : 0;
  NotifySelectionChanged(count);
}

void CDravDoc::FireAttributeGuidance(long message) {
  FireOperationGuidance(static_cast<LONG>(message));
}

void CDravDoc::ThrowInvalidPropertyValue() {
  char16_t description[kDescriptionUnits] = {};
  LoadStringW(GetApp()->m_hInstance, AFX_IDP_E_INVALIDPROPERTYVALUE, description,
              kDescriptionUnits);
  COleUtlDoc::ThrowError(kInvalidPropertyValue, description);
}

void CDravDoc::ReturnDocumentObject(shared::ScriptValue* result) {
  ExternalAddRef();
  result->InitObject(&m_xScript, shared::kInitObjectOwner);
}

void CDravDoc::ReturnApplicationObject(shared::ScriptValue* result) {
  if (!GetHostObjectValue(result)) result->SetEmpty();
}

bool CDravDoc::FindAssistLineRecord(const char16_t* name, uint8_t* record, int32_t* index) {
  return FindAssistLineByName(record, index, name) != 0;
}

void CDravDoc::SetAssistLine(const uint8_t* record, int32_t index) {
  WriteAssistLine(record, static_cast<uint32_t>(index));
}

void CDravDoc::SetPaneScaleGuideColor(CEditPane* pane, int32_t color) {
  pane->SetScaleGuideBorder(kScaleGuideColor, color);
  pane->InvalidateAll();
}

void CDravDoc::SetPaneScaleGuideStyle(CEditPane* pane, int16_t style) {
  pane->SetScaleGuideBorder(kScaleGuideStyle, style);
  pane->InvalidateAll();
}
