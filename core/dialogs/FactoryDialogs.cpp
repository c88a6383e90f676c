/*
 * Turns a dialog id into a new dialog object and keeps a live count per id. MakeFactoryDialog
 * picks the class, and the CFactoryDialog constructor and destructor raise and lower the id's
 * entry in one shared map. A parts window creates its outside control in OnInitDialog; later calls
 * on it go through PartsControl and do nothing or answer FALSE while there is no control. The
 * measure palette keeps its label texts in a map of its own, which is filled even while it has no
 * window.
 */
#include "FactoryDialogs.h"

#include <algorithm>
#include <map>

#include "../app/DialogManager.h"
#include "ImageEditingWindow.h"
#include "win/ListControls.h"
#include "win/Window.h"

namespace core {

namespace {

constexpr uint32_t kFactoryDialogIds[] = {109, 117, 122, 172, 209, 219, 224, 226,
                                          227, 297, 350, 354, 355, 360, 369};

constexpr uint32_t kPartsWindowIds[] = {172, 209, 369};

// The counts, and whether they are gone: the dialog manager's own store of
// dialogs goes at the process's end, and the dialogs it still holds count
// down then, when the counts may already be destroyed.
bool aliveCountsGone = false;
struct AliveCounts {
  std::map<uint32_t, int> counts;
  ~AliveCounts() { aliveCountsGone = true; }
};

std::map<uint32_t, int>& AliveDialogObjects() {
  static AliveCounts alive;
  return alive.counts;
}

}  // namespace

// An id not seen before starts at 0, and the post-increment hands back the count before this
// object: the first 224 gets 0, a second made while it still lives gets 1.
CFactoryDialog::CFactoryDialog(uint32_t id)
    : CBxDialog(id), id_(id), aliveAtCreation_(AliveDialogObjects()[id]++) {}

CFactoryDialog::~CFactoryDialog() {
  if (!aliveCountsGone) --AliveDialogObjects()[id_];
}

// Uses find, not the index operator, so that asking about an id adds no entry for it.
int CFactoryDialog::ObjectsAlive(uint32_t id) {
  auto it = AliveDialogObjects().find(id);
  return it == AliveDialogObjects().end() ? 0 : it->second;
}

CBWparts* CPartsWindow::PartsControl() {
  return control_.GetControlUnknown() ? &control_ : nullptr;
}

BOOL CPartsWindow::EnablePartsControl(BOOL enable) {
  CBWparts* control = PartsControl();
  if (!control) return FALSE;
  try {
    control->SetEnabled(enable);
    return TRUE;
  } catch (CException* e) {
    // The class library throws its exceptions as pointers, and the handler that ends one must
    // delete it.
    e->Delete();
    return FALSE;
  }
}

BOOL CPartsWindow::IsPartsControlEnabled() {
  CBWparts* control = PartsControl();
  if (!control) return FALSE;
  try {
    return control->GetEnabled();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

void CPartsWindow::SetDisplayKind(short kind) {
  if (CBWparts* control = PartsControl()) control->SetShort3(kind);
}

BOOL CPartsWindow::OnInitDialog() {
  CRect client;
  GetClientRect(&client);
  UINT controlId = kPartsControlId;
  if (DialogId() == kPartsPaletteWindowId) {
    combo_ =
        CreateWindowExW(0, WC_COMBOBOXW, u"", WS_CHILD | WS_VISIBLE, 0, 0, client.Width(), 0,
                        GetSafeHwnd(), reinterpret_cast<HMENU>(kPaletteComboId), nullptr, nullptr);
    controlId = kPalettePartsControlId;
  }
  // The result is not looked at: the window opens even when the control cannot be made, and
  // PartsControl then gives null.
  control_.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, client, this, controlId);
  return TRUE;
}

void CMeasurePalette::SetLabelText(int label, const std::u16string& text) {
  labels_[label] = text;
  if (!GetSafeHwnd()) return;
  if (HWND item = GetDlgItem(GetSafeHwnd(), label)) SetWindowTextW(item, text.c_str());
}

std::u16string CMeasurePalette::LabelText(int label) const {
  auto it = labels_.find(label);
  return it == labels_.end() ? std::u16string() : it->second;
}

bool IsFactoryDialogId(uint32_t id) {
  return std::find(std::begin(kFactoryDialogIds), std::end(kFactoryDialogIds), id) !=
         std::end(kFactoryDialogIds);
}

// Ids with a class of their own, such as 224 and 172, are also in kFactoryDialogIds, so the
// general test must come last. Placed first, it would make 224 a plain CFactoryDialog, and the
// cast in OpenLinePalette would give null.
std::unique_ptr<CBxDialog> MakeFactoryDialog(uint32_t id) {
  if (id == kAttributePaletteId) return std::make_unique<CAttributePalette>();
  if (id == kScrollPaletteId) return std::make_unique<CScrollPalette>();
  if (id == kFillPaletteId) return std::make_unique<CFillPalette>();
  if (id == kImageEditingWindowId) return std::make_unique<CImageEditingWindow>();
  if (id == kMeasurePaletteId) return std::make_unique<CMeasurePalette>();
  if (std::find(std::begin(kPartsWindowIds), std::end(kPartsWindowIds), id) !=
      std::end(kPartsWindowIds)) {
    return std::make_unique<CPartsWindow>(id);
  }
  if (IsFactoryDialogId(id)) return std::make_unique<CFactoryDialog>(id);
  return nullptr;
}

CAttributePalette* OpenLinePalette() {
  return dynamic_cast<CAttributePalette*>(FindDialogWindow(kAttributePaletteId));
}

CFillPalette* OpenFillPalette() {
  return dynamic_cast<CFillPalette*>(FindDialogWindow(kFillPaletteId));
}

}  // namespace core
