/*
 * Lists what the registration control holds and changes it, in one dialog for the standard
 * registration and one for the extended one. Each OnInitDialog calls PrepareControl first, which
 * creates control_, and only then reads fonts, entries or faces. Register and Remove act on the
 * control at once and the lists are updated from it; OnOK calls Commit before the dialog closes.
 * List rows count from 0 and the control's fonts, faces and extended slots from 1, so the helpers
 * translate and use 0 for no choice.
 */
#include "GaijiRegistrationDialogs.h"

#include <algorithm>
#include <string>

#include "../app/NameCompare.h"
#include "FileAccess.h"
#include "GaijiControls.h"
#include "GaijiDialogParts.h"
#include "GaijiNames.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Text.h"

IMPLEMENT_DYNAMIC(CGaijiRegistrationDialog, CBxDialog)
IMPLEMENT_DYNAMIC(CGaijiStandardRegistrationDialog, CGaijiRegistrationDialog)
IMPLEMENT_DYNAMIC(CGaijiExtendedRegistrationDialog, CGaijiRegistrationDialog)

BEGIN_MESSAGE_MAP(CGaijiStandardRegistrationDialog, CGaijiRegistrationDialog)
ON_BN_CLICKED(CGaijiRegistrationDialog::kRegisterId, OnRegister)
ON_BN_CLICKED(CGaijiRegistrationDialog::kRemoveId, OnRemove)
ON_BN_CLICKED(CGaijiStandardRegistrationDialog::kPickId, OnPick)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CGaijiExtendedRegistrationDialog, CGaijiRegistrationDialog)
ON_BN_CLICKED(CGaijiRegistrationDialog::kRegisterId, OnRegister)
ON_BN_CLICKED(CGaijiRegistrationDialog::kRemoveId, OnRemove)
ON_CONTROL(CBN_SELCHANGE, CGaijiExtendedRegistrationDialog::kParentFontId, OnParentFont)
END_MESSAGE_MAP()

namespace {

// The standard registration's single slot.
constexpr long kStandardSlot = 0;
constexpr int kFontColumnWidth = 150;
constexpr int kFileColumnWidth = 200;

}  // namespace

// What the registration dialogs share.

CGaijiRegistrationDialog::CGaijiRegistrationDialog(UINT templateId, CWnd* parent)
    : CBxDialog(templateId, parent) {}

// Defined here, where GaijiControls.h provides the complete wrapper type that destroying control_
// needs.
CGaijiRegistrationDialog::~CGaijiRegistrationDialog() = default;

// Has to run after the base OnInitDialog, when the child windows exist, and before any other use
// of control_. The standard dialog passes mode 0, the extended one mode 1.
void CGaijiRegistrationDialog::PrepareControl(long mode) {
  control_ = std::make_unique<CxbwGijRGCtrlWrap>(::GetDlgItem(m_hWnd, kRegistrationId));
  control_->Prepare(mode);
}

void CGaijiRegistrationDialog::OnOK() {
  // Must come before the base call, which ends the dialog.
  control_->Commit();
  CBxDialog::OnOK();
}

// Asked before an occupied slot is overwritten; both OnRegister methods stop when it gives false.
bool CGaijiRegistrationDialog::ReplaceAgreed() {
  return !core::gaiji::Refused(core::gaiji::ShowMessage(kRegistrationExists));
}

LRESULT CGaijiRegistrationDialog::SendTo(UINT id, UINT message, WPARAM wParam, LPARAM lParam) {
  CBxDlgItem* item = FindItem(id);
  return item ? item->SendMessage(message, wParam, lParam) : 0;
}

// The standard registration.

CGaijiStandardRegistrationDialog::CGaijiStandardRegistrationDialog(const std::u16string& file,
                                                                   CWnd* parent)
    : CGaijiRegistrationDialog(kTemplateId, parent), file_(file) {}

BOOL CGaijiStandardRegistrationDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  PrepareControl(0);
  // Kept as modifiable strings because the column structure takes a non-const text pointer.
  std::u16string headings[] = {u"", u""};
  const int widths[] = {kFontColumnWidth, kFileColumnWidth};
  for (int column = 0; column < 2; ++column) {
    LVCOLUMNW c{LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT, widths[column],
                headings[column].data(), 0, column};
    SendTo(kFontListId, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
  }
  const long fonts = control_->FontCount();
  for (long font = 1; font <= fonts; ++font) {
    std::u16string name = control_->FontName(font);
    LVITEMW row{};
    row.mask = LVIF_TEXT;
    // Row font - 1 holds the given font; SetRegistered and SelectedFont rely on this mapping.
    row.iItem = static_cast<int>(font - 1);
    row.pszText = name.data();
    SendTo(kFontListId, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
    // Only after the row was inserted, since setting a cell's text needs an existing row.
    SetRegistered(font, control_->Entry(font, kStandardSlot));
  }
  // Selects the first font, so that the buttons have a target from the start; with no fonts there
  // is no row to select.
  if (fonts > 0) {
    LVITEMW state{};
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendTo(kFontListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  }
  core::gaiji::SetFieldText(*this, kFileId, file_);
  return TRUE;
}

// Changes the display only, not the control. An empty entry is shown as the text of
// kUnregisteredString.
void CGaijiStandardRegistrationDialog::SetRegistered(long font, const std::u16string& entry) {
  std::u16string text = entry.empty() ? core::gaiji::ResourceText(kUnregisteredString) : entry;
  LVITEMW cell{};
  cell.iSubItem = 1;
  cell.pszText = text.data();
  SendTo(kFontListId, LVM_SETITEMTEXTW, static_cast<WPARAM>(font - 1),
         reinterpret_cast<LPARAM>(&cell));
}

// Row 0 gives font 1. The list answers -1 when nothing is selected, which becomes 0.
long CGaijiStandardRegistrationDialog::SelectedFont() {
  const LRESULT row =
      SendTo(kFontListId, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  return row >= 0 ? static_cast<long>(row) + 1 : 0;
}

void CGaijiStandardRegistrationDialog::RefuseFile(uint32_t message) {
  core::gaiji::ShowMessage(message);
  if (CBxDlgItem* field = FindItem(kFileId)) {
    field->SetFocus();
    ::SendMessageW(::GetDlgItem(m_hWnd, static_cast<int>(kFileId)), EM_SETSEL, 0, -1);
  }
}

// Checks the file before the selected font, so a bad file is reported even when no font is
// selected. The text is used as typed, without the normalising that the converter applies.
void CGaijiStandardRegistrationDialog::OnRegister() {
  const std::u16string file = core::gaiji::FieldText(*this, kFileId);
  const std::u16string_view tte = core::gaiji::kFullWidthExtension;
  if (file.empty()) return RefuseFile(kNoFile);
  // The length test guards the subtraction: a one-character text would otherwise wrap the start
  // position, and substr would throw. The comparison ignores case, so font.tte passes.
  if (file.size() < tte.size() ||
      !core::SameNameIgnoringCase(std::u16string_view(file).substr(file.size() - tte.size()), tte)) {
    return RefuseFile(kNotTte);
  }
  if (!core::gaiji::FileExists(file)) return RefuseFile(kFileMissing);
  const long font = SelectedFont();
  if (font == 0) return;
  // The question appears only if the slot is occupied; refusing leaves control and list as they
  // were.
  if (!control_->Entry(font, kStandardSlot).empty() && !ReplaceAgreed()) return;
  if (!control_->Register(file, font, kStandardSlot)) return;
  // Read back so the row shows the entry as the control reports it; the typed path stands in when
  // it reports none.
  const std::u16string registered = control_->Entry(font, kStandardSlot);
  SetRegistered(font, registered.empty() ? file : registered);
}

void CGaijiStandardRegistrationDialog::OnRemove() {
  const long font = SelectedFont();
  // The row changes only after the control confirms the removal.
  if (font != 0 && control_->Remove(font, kStandardSlot)) SetRegistered(font, u"");
}

void CGaijiStandardRegistrationDialog::OnPick() {
  core::gaiji::PickFileInto(*this, kFileId, core::gaiji::kRegistrationPicker);
}

// The extended registration.

CGaijiExtendedRegistrationDialog::CGaijiExtendedRegistrationDialog(CWnd* parent)
    : CGaijiRegistrationDialog(kTemplateId, parent) {}

BOOL CGaijiExtendedRegistrationDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  PrepareControl(1);
  const long fonts = control_->FontCount();
  // Set before FillSlots, which reaches it through ParentFont. It also separates a real font at
  // index 0 from the placeholder text that takes the same index.
  hasFonts_ = fonts > 0;
  for (long font = 1; font <= fonts; ++font) {
    // The temporary string lives until the end of this statement, long enough for the list to copy
    // it.
    SendTo(kParentFontId, CB_ADDSTRING, 0,
           reinterpret_cast<LPARAM>(control_->FontName(font).c_str()));
  }
  if (!hasFonts_) {
    SendTo(kParentFontId, CB_ADDSTRING, 0,
           reinterpret_cast<LPARAM>(core::gaiji::ResourceText(kNoFontsString).c_str()));
  }
  SendTo(kParentFontId, CB_SETCURSEL, 0, 0);
  FillSlots();
  const long faces = control_->FaceCount();
  // Kept for OnRegister, which must not register the placeholder as a face name.
  hasFaces_ = faces > 0;
  for (long face = 1; face <= faces; ++face) {
    SendTo(kFaceListId, LB_ADDSTRING, 0,
           reinterpret_cast<LPARAM>(control_->FaceName(face).c_str()));
  }
  if (!hasFaces_) {
    SendTo(kFaceListId, LB_ADDSTRING, 0,
           reinterpret_cast<LPARAM>(core::gaiji::ResourceText(kNoFacesString).c_str()));
  }
  SendTo(kFaceListId, LB_SETCURSEL, 0, 0);
  return TRUE;
}

// Index 0 gives font 1, provided the list keeps the order in which the fonts were added. The
// placeholder and an empty choice give 0.
long CGaijiExtendedRegistrationDialog::ParentFont() {
  if (!hasFonts_) return 0;
  const LRESULT chosen = SendTo(kParentFontId, CB_GETCURSEL, 0, 0);
  return chosen >= 0 ? static_cast<long>(chosen) + 1 : 0;
}

// Entry 0 is slot 1. Callers must stop at a result of 0, because to the control slot 0 is the
// standard registration's and not an empty choice.
long CGaijiExtendedRegistrationDialog::Slot() {
  const LRESULT chosen = SendTo(kSlotListId, LB_GETCURSEL, 0, 0);
  return chosen >= 0 && chosen < kSlots ? static_cast<long>(chosen) + 1 : 0;
}

// Rebuilds the whole list from the control, one entry per slot in the form 1:name, and selects the
// first. Slot depends on this order. It runs at the start, on a change of the parent font and
// after each registration or removal.
void CGaijiExtendedRegistrationDialog::FillSlots() {
  SendTo(kSlotListId, LB_RESETCONTENT, 0, 0);
  // Without a parent font there are no slots to show.
  const long font = ParentFont();
  if (font == 0) return;
  for (long slot = 1; slot <= kSlots; ++slot) {
    const std::u16string face = control_->Entry(font, slot);
    const std::u16string entry = win::AnsiToWideLenient(std::to_string(slot)) + u":" +
                                 (face.empty() ? core::gaiji::ResourceText(kUnregisteredString) : face);
    SendTo(kSlotListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  }
  SendTo(kSlotListId, LB_SETCURSEL, 0, 0);
}

void CGaijiExtendedRegistrationDialog::OnParentFont() { FillSlots(); }

void CGaijiExtendedRegistrationDialog::OnRegister() {
  const long font = ParentFont();
  const long slot = Slot();
  // The face list's only entry says there is no face: nothing to register.
  const LRESULT face = SendTo(kFaceListId, LB_GETCURSEL, 0, 0);
  if (font == 0 || slot == 0 || !hasFaces_ || face < 0) return;
  if (!control_->Entry(font, slot).empty() && !ReplaceAgreed()) return;
  const auto length = SendTo(kFaceListId, LB_GETTEXTLEN, static_cast<WPARAM>(face), 0);
  // The length leaves out the terminating zero that LB_GETTEXT also writes, hence the extra place:
  // five characters need six. max turns the error result -1 into 0 before the cast to an unsigned
  // size.
  std::u16string name(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
  const auto got = SendTo(kFaceListId, LB_GETTEXT, static_cast<WPARAM>(face),
                          reinterpret_cast<LPARAM>(name.data()));
  // Cuts the string to the characters copied, dropping the terminator from the name.
  name.resize(static_cast<size_t>(std::max<LRESULT>(got, 0)));
  control_->Register(name, font, slot);
  // Reads the slots again whatever Register returned, so the list shows what the control holds.
  FillSlots();
}

void CGaijiExtendedRegistrationDialog::OnRemove() {
  const long font = ParentFont();
  const long slot = Slot();
  if (font == 0 || slot == 0) return;
  // Called without asking first and also for an unoccupied slot; the refill shows the outcome.
  control_->Remove(font, slot);
  FillSlots();
}
