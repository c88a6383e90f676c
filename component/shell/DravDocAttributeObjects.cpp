// The document's side of the attribute objects: the line-attribute sets by
// edit-mode number, the pending attribute-change word, the selection
// refresh, the invalid-value error and the write-through of borders owned
// by an assist line or a pane's scale guide.
#include <cstring>
#include <string_view>

#include "objectmodel/attributes/Border.h"
#include "shell/services/DocumentError.h"
#include "shell/DocumentUnits.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "figures/FigureRecordTests.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "geometry/MacroText.h"
#include "figures/MeasureLineFigure.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "bwoleutl/OleUtlDoc.h"
#include "shell/resources/resource.h"
#include "shared/Binding.h"
#include "shared/ScriptString.h"

namespace {

constexpr SCODE kInvalidPropertyValue = static_cast<SCODE>(0x800A017E);
constexpr int kDescriptionUnits = 256;
// A pane's scale-guide settings: the line style (0-based) and the colour.
constexpr int kScaleGuideStyle = 0;
constexpr int kScaleGuideColor = 1;
// The part of a guide post's label text that GetSignPostChar compares.
constexpr size_t kSignPostLabelBytes = 26;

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
  shared::ReturnObject(result, this);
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

// A scale-guide border may outlive its pane (a split closed it, its view
// went): the pane is looked for among the panes of this document's views by
// address before it is touched, and a pane that has gone raises 0x20209B9.
CEditPane* CDravDoc::LiveScaleGuidePane(CEditPane* pane) const {
  for (POSITION v = GetFirstViewPosition(); v;) {
    const auto* view = dynamic_cast<const CDravView*>(GetNextView(v));
    if (view && view->GetPaneListIndex(pane) >= 0) return pane;
  }
  ThrowDocumentError(kErrNotConnected);
}

void CDravDoc::SetPaneScaleGuideColor(CEditPane* pane, int32_t color) {
  CEditPane* live = LiveScaleGuidePane(pane);
  live->SetScaleGuideBorder(kScaleGuideColor, color);
  live->InvalidateAll();
}

void CDravDoc::SetPaneScaleGuideStyle(CEditPane* pane, int16_t style) {
  CEditPane* live = LiveScaleGuidePane(pane);
  live->SetScaleGuideBorder(kScaleGuideStyle, style);
  live->InvalidateAll();
}

// Reads each selected guide post's settings into the attribute setup; the
// label text of the first is the answer unless a later one differs.
void CDravDoc::GetSignPostChar(shared::ScriptValue* result) {
  if (!selection_) {
    result->SetEmpty();
    return;
  }
  CSelection* selection = selection_->GetSelection(CSelectionManager::kCurrentSlot);
  std::u16string label;
  bool first = true;
  std::vector<uint8_t> record;
  if (selection) {
    for (const auto& item : selection->Items()) {
      if (!selection->ReadRecord(item->GetNumber(), &record)) break;
      if (!figures::IsGuidePostFigure(GetStore(), record.data()) ||
          !CMeasureLineFigure::HasSettingsBlock(record.data())) {
        continue;
      }
      CMeasureLineFigure figure;
      figure.SetDocument(this);
      figure.LoadSettings(record.data());
      figure.CopySettingsTo(GetAtrMLineSetup());
      const auto& text = figure.Data().labelText[0];
      shared::CScriptString holder;
      CStringToMacroString(std::string_view(text.data(), strnlen(text.data(), kSignPostLabelBytes)),
                           holder);
      const std::u16string postLabel(holder.View());
      if (first) {
        label = postLabel;
        first = false;
      } else if (postLabel != label) {
        result->SetEmpty();
        return;
      }
    }
  }
  result->InitFromScriptString(shared::CScriptString(label.c_str()));
}

bool CDravDoc::CalcScaleDigits(double scale, int* digits, int* places) const {
  return CalcScaleFigure(scale, digits, places);
}

void CDravDoc::RefreshCoordinateWindowTitle() { GetApp()->UpdateCoordinateWindowTitle(this); }
