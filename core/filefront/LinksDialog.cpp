/*
 * Shows the linked OLE objects of a container as a checkable list and updates, opens, locks,
 * retargets or breaks the chosen links. OnInitDialog reads the linked items into rows_; from then
 * on an index must mean the same link in rows_, in the list box and in ItemOfRow's count through
 * items_. The list's check events store the selection in rows_, and ApplySelectionChange asks
 * Agree what the chosen rows have in common to set the fields and buttons. WindowProc sends button
 * clicks to the handlers, which change the items at once. ClassHasLinkServer decides whether a
 * chosen file may become a link source.
 */
#include "LinksDialog.h"

#include <algorithm>
#include <optional>

#include "../app/NameCompare.h"
#include "../commondialogs/MessageBoxes.h"
#include "../commondialogs/PathUtilities.h"
#include "../controls/BWListBox10.h"
#include "../controls/ControlHelpers.h"
#include "../framework/AliasWnd.h"
#include "../framework/BxDlgItem.h"
#include "OleDialogTexts.h"
#include "OleFileSelect.h"
#include "bwvda/VdaPaths.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "ole/OleUIItems.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr UINT kLinkList = 3011;
constexpr UINT kAutomaticRadio = 3012;
constexpr UINT kManualRadio = 3013;
constexpr UINT kLockCheck = 3014;
constexpr UINT kUpdateButton = 3015;
constexpr UINT kOpenButton = 3016;
constexpr UINT kChangeSourceButton = 3017;
constexpr UINT kBreakButton = 3018;
constexpr UINT kSelectAllButton = 3019;
constexpr UINT kDeselectAllButton = 3020;
constexpr UINT kFileField = 3032;
constexpr UINT kItemField = 3035;
constexpr UINT kTypeField = 3038;
constexpr UINT kUpdateLabel = 3040;
constexpr UINT kCloseButton = IDCANCEL;

// The list: its column starts and several rows selectable (check boxes).
constexpr LONG kColumnStops[] = {75, 110, 145};
constexpr DISPID kAddTabStop = 21;
constexpr DISPID kSelectionMode = 8;
constexpr LONG kSeveralRows = 1;
constexpr DISPID kCheckChanging = 4;
constexpr DISPID kCheckChanged = 5;
// Column widths as parts of the list's width.
constexpr int kWidthWhole = 184;
// The parts follow the column stops: the file column runs to 75 of 184 and the next two are 35
// wide each. In a list 368 pixels wide the file text gets 368 * 75 / 184 = 150 pixels and the
// other two 70.
constexpr int kFileWidthPart = 75;
constexpr int kTextWidthPart = 35;
constexpr int kShortenEnd = 1;
constexpr int kShortenPath = 2;

// The OLE object type of a link; embedded and static items have other values and get no row.
constexpr int16_t kLinkedObject = 1;
constexpr int32_t kShowVerb = -1;

// Messages of the common dialogs' message module.
constexpr uint32_t kBreakLinksQuestion = 0x040102EF;
constexpr uint32_t kNoLinkServerMessage = 0x040102F2;
constexpr int kAnswerYes = 5;
struct OpenFailure {
  HRESULT result;
  uint32_t message;
};
constexpr OpenFailure kOpenFailures[] = {
    {OLE_E_STATIC, 0x04010352},    {MK_E_CANTOPENFILE, 0x040103F2}, {CO_E_APPNOTFOUND, 0x04010354},
    {CO_E_ERRORINAPP, 0x04010351}, {E_OUTOFMEMORY, 0x04010353},
};

// The link source selection.
constexpr uint32_t kLinkSelectToolbarMask = 0x43EF0000;
constexpr char16_t kLinkSelectRecordPath[] = u"Common\\OleUI\\Links\\FileSelect";
const std::pair<uint32_t, uint32_t> kLinkSelectHelpIds[] = {
    {0, 3000010030u}, {2051, 3100010393u}, {2006, 3100010394u}, {2007, 3100010394u}};
constexpr size_t kFilterExtensionLength = 3;

// The server rule's limits: six levels, values of at most 40 bytes.
constexpr int kDeepestServerLevel = 5;
constexpr size_t kRegistryValueBytes = 40;
constexpr DWORD kSubkeyNameChars = 256;

std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return text;
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

bool Begins(const char16_t* name, std::u16string_view prefix) {
  return std::u16string_view(name).substr(0, prefix.size()) == prefix;
}

// The data of the key's first value as text, when it fits the rule's 40
// bytes of the system code page (terminator included); nothing otherwise.
std::optional<std::u16string> FirstValueText(HKEY key) {
  char16_t name[kSubkeyNameChars] = {};
  DWORD nameSize = kSubkeyNameChars;
  // Text that fits 40 bytes with its terminator needs no more than 40 UTF-16 units. A value larger
  // than the buffer makes RegEnumValueW fail and so counts as absent.
  char16_t data[kRegistryValueBytes] = {};
  DWORD dataSize = sizeof data;
  DWORD type = 0;
  // Index 0 takes whichever value the registry lists first, not the default value by name;
  // anything but plain REG_SZ is refused.
  if (RegEnumValueW(key, 0, name, &nameSize, nullptr, &type, reinterpret_cast<LPBYTE>(data),
                    &dataSize) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;
  }
  // The registry gives the bytes as stored: a value that fills the buffer
  // may hold no terminator, so the text ends at the first one within them.
  const size_t units = std::min<size_t>(dataSize / sizeof(char16_t), kRegistryValueBytes);
  const size_t length = std::u16string_view(data, units).find(u'\0');
  if (length == std::u16string_view::npos) return std::nullopt;
  std::u16string text(data, length);
  // The limit is counted in code page bytes: a class id text of 38 characters needs 39 with its
  // terminator and passes.
  if (win::WideToAnsiLenient(text).size() + 1 > kRegistryValueBytes) return std::nullopt;
  return text;
}

// Tells whether the ProgID has the registration of an OLE 1 server. Only the key's presence
// counts; its value is not read.
bool HasOle1Server(const std::u16string& progId) {
  HKEY key = nullptr;
  const std::u16string path = progId + u"\\protocol\\StdFileEditing\\server";
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

// The first value of a subkey of the class key.
std::optional<std::u16string> SubkeyValue(HKEY classKey, const char16_t* subkey) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(classKey, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::optional<std::u16string> value = FirstValueText(key);
  RegCloseKey(key);
  return value;
}

}  // namespace

// Looks for a LocalServer key, or for a ProgID with an OLE 1 server. Failing both, it asks the
// same of the class named by TreatAs, one level deeper. An in-process server alone does not count.
// The level ends a TreatAs chain that loops: levels 0 to 5 are searched and level 6 answers FALSE.
BOOL ClassHasLinkServer(REFCLSID clsid, int level) {
  if (level < 0 || level > kDeepestServerLevel) return FALSE;
  char16_t classText[40] = {};
  if (StringFromGUID2(clsid, classText, 40) == 0) return FALSE;
  HKEY classKey = nullptr;
  const std::u16string path = std::u16string(u"CLSID\\") + classText;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &classKey) != ERROR_SUCCESS)
    return FALSE;
  BOOL answer = FALSE;
  std::u16string treatAs;
  for (DWORD index = 0; !answer; ++index) {
    char16_t name[kSubkeyNameChars] = {};
    DWORD size = kSubkeyNameChars;
    if (RegEnumKeyExW(classKey, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    if (Begins(name, u"LocalServer")) {
      answer = TRUE;
    } else if (Begins(name, u"TreatAs")) {
      // Only noted here: a later subkey may still answer for the class itself, which saves
      // following the redirection.
      treatAs = name;
    } else if (Begins(name, u"ProgID")) {
      const std::optional<std::u16string> progId = SubkeyValue(classKey, name);
      if (progId && HasOle1Server(*progId)) answer = TRUE;
    }
  }
  std::optional<std::u16string> other;
  if (!answer && !treatAs.empty()) other = SubkeyValue(classKey, treatAs.c_str());
  // Closed before the recursion, so a chain of classes holds one class key open at a time. The
  // TreatAs value has to be read before this.
  RegCloseKey(classKey);
  CLSID next{};
  if (other && SUCCEEDED(CLSIDFromString(other->c_str(), &next))) {
    answer = ClassHasLinkServer(next, level + 1);
  }
  return answer;
}

// Both events come from the list: the first brings the new check state, the second the row it
// belongs to.
BEGIN_EVENTSINK_MAP(CBxLinksDialog, CBxDialog)
ON_EVENT(CBxLinksDialog, kLinkList, kCheckChanging, OnCheckChanging)
ON_EVENT(CBxLinksDialog, kLinkList, kCheckChanged, OnCheckChanged)
END_EVENTSINK_MAP()

CBxLinksDialog::CBxLinksDialog(CBxOleUIItemList* items, std::u16string ownProgId, CWnd* parent)
    : CBxDialog(kTemplateId, parent), items_(items), ownProgId_(std::move(ownProgId)) {}

namespace {

// Null when the control is missing or of another class; callers then skip the list and keep only
// rows_ up to date.
BWListBox10* ListOf(CBxDialog& dialog) {
  IBxCtrl* part =
      FindNativeControl(::GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(kLinkList)));
  return part ? dynamic_cast<BWListBox10*>(part->Control()) : nullptr;
}

int WidthOf(HWND window) {
  RECT r{};
  if (!window) return 0;
  ::GetClientRect(window, &r);
  return r.right - r.left;
}

}  // namespace

// The lock hides the mode: a locked row shows the locked text whether or not it is automatic, and
// row.automatic keeps the mode for the unlocking.
std::u16string CBxLinksDialog::UpdateTextOf(const Row& row) const {
  return BxResourceText(row.locked ? kLockedText : (row.automatic ? kAutomaticText : kManualText));
}

// Shortening works on system code page text, so the path is converted there and back and may lose
// characters outside that page. The result is for display only; rows_ keeps the full path.
std::u16string CBxLinksDialog::FitPath(const std::u16string& path, int width) const {
  std::string shown;
  paths::ShortenForDisplay(&shown, win::WideToAnsiLenient(path), kShortenPath, width, true);
  return win::AnsiToWideLenient(shown);
}

// Fits the narrow columns for item and type, so it depends on listWidth_, which OnInitDialog must
// have measured first.
std::u16string CBxLinksDialog::FitEnd(const std::u16string& text) const {
  std::string shown;
  paths::ShortenForDisplay(&shown, win::WideToAnsiLenient(text), kShortenEnd,
                           listWidth_ * kTextWidthPart / kWidthWhole, true);
  return win::AnsiToWideLenient(shown);
}

BOOL CBxLinksDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  if (!items_) return TRUE;
  HWND listWindow = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(kLinkList));
  CBxAliasWnd list;
  list.BindControlWindow(listWindow);
  for (LONG stop : kColumnStops)
    list.InvokeHelper(kAddTabStop, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, stop);
  list.SetProperty(kSelectionMode, VT_I4, kSeveralRows);
  listWidth_ = WidthOf(listWindow);
  if (CBxDlgItem* field = FindItem(kFileField)) {
    RECT r{};
    field->GetWindowRect(&r);
    fileFieldWidth_ = r.right - r.left;
  }
  for (POSITION at = items_->GetHeadPosition(); at;) {
    CBxOleUIItem* item = items_->GetNext(at);
    // This test has to match the one in ItemOfRow, or row numbers would point at other items.
    if (!item || item->GetOleType() != kLinkedObject) continue;
    Row row;
    item->GetLinkSource(&row.file, &row.item);
    item->GetUserTypeName(&row.type);
    row.file = Upper(row.file);
    row.item = Upper(row.item);
    row.type = Upper(row.type);
    row.locked = item->GetLinkLock() != FALSE;
    row.automatic = item->GetAutoUpdate() != FALSE;
    row.updateText = UpdateTextOf(row);
    rows_.push_back(std::move(row));
    WriteRow(static_cast<int>(rows_.size()) - 1);
  }
  NothingSelected();
  Focus(kLinkList);
  if (BWListBox10* box = ListOf(*this); box && box->Count() > 0) box->SetCurrent(0);
  Redraw();
  // FALSE tells the dialog manager that the focus was already set, here to the list.
  return FALSE;
}

// Writes one row's four cells, appending the row when the list is not that long yet. Row numbers
// count from 0; the row's own text is the first column, so the cells set separately are 2 to 4.
void CBxLinksDialog::WriteRow(int row) {
  BWListBox10* box = ListOf(*this);
  if (!box) return;
  const Row& r = rows_[static_cast<size_t>(row)];
  const std::u16string file = FitPath(r.file, listWidth_ * kFileWidthPart / kWidthWhole);
  if (row >= box->Count()) {
    box->AppendItem(file.c_str());
  } else {
    box->SetItemText(row, file.c_str());
  }
  box->SetCellText(row, 2, FitEnd(r.item).c_str());
  box->SetCellText(row, 3, FitEnd(r.type).c_str());
  box->SetCellText(row, 4, r.updateText.c_str());
}

void CBxLinksDialog::WriteUpdateText(int row) {
  if (BWListBox10* box = ListOf(*this))
    box->SetCellText(row, 4, rows_[static_cast<size_t>(row)].updateText.c_str());
}

void CBxLinksDialog::Redraw() {
  if (BWListBox10* box = ListOf(*this)) box->Relayout();
}

void CBxLinksDialog::Enable(UINT id, bool enable) {
  if (CBxDlgItem* item = FindItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void CBxLinksDialog::Check(UINT id, bool checked) {
  if (CBxDlgItem* item = FindItem(id))
    item->SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CBxLinksDialog::Checked(UINT id) {
  CBxDlgItem* item = FindItem(id);
  return item && item->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CBxLinksDialog::Focus(UINT id) {
  if (CBxDlgItem* item = FindItem(id)) item->SetFocus();
}

int CBxLinksDialog::Message(uint32_t id) {
  return messages::ShowMessageBox(id, nullptr, 1, 1, 0, nullptr);
}

void CBxLinksDialog::ShowFields(const std::u16string& file, const std::u16string& item,
                                const std::u16string& type) {
  if (CBxDlgItem* field = FindItem(kFileField)) field->SetWindowText(file.c_str());
  if (CBxDlgItem* field = FindItem(kItemField)) field->SetWindowText(item.c_str());
  if (CBxDlgItem* field = FindItem(kTypeField)) field->SetWindowText(type.c_str());
}

// Puts the dialog in its state for no chosen row. Select All is enabled even if the list is empty,
// so OnBreakLinks disables it afterwards.
void CBxLinksDialog::NothingSelected() {
  for (UINT id : {kUpdateLabel, kAutomaticRadio, kManualRadio, kLockCheck, kUpdateButton,
                  kOpenButton, kChangeSourceButton, kBreakButton, kDeselectAllButton}) {
    Enable(id, false);
  }
  Enable(kSelectAllButton, true);
  Check(kAutomaticRadio, true);
  Check(kManualRadio, false);
  Check(kLockCheck, false);
  ShowFields(u"", u"", u"");
}

// Finds the link of a row by counting the container's linked items anew, from 0. With an embedded
// item followed by two links, row 1 is the third item. An item that stops being a link shifts the
// rows after it, so rows_ must lose its row as well. Null when there are fewer links than that.
CBxOleUIItem* CBxLinksDialog::ItemOfRow(int row) {
  if (!items_) return nullptr;
  int linked = -1;
  for (POSITION at = items_->GetHeadPosition(); at;) {
    CBxOleUIItem* item = items_->GetNext(at);
    if (!item || item->GetOleType() != kLinkedObject) continue;
    if (++linked == row) return item;
  }
  return nullptr;
}

BOOL CBxLinksDialog::OnCheckChanging(DISPPARAMS* params) {
  if (!params || params->cArgs != 2) return FALSE;
  // Event arguments arrive in reverse, so rgvarg[0] is the last one, the new state. It is kept for
  // OnCheckChanged, which is told only the row.
  toggleState_ = BxVariantLong(params->rgvarg[0]) != 0;
  return TRUE;
}

BOOL CBxLinksDialog::OnCheckChanged(DISPPARAMS* params) {
  if (!params || params->cArgs != 1) return FALSE;
  // The event counts rows from 1: its row 1 is rows_[0].
  const int row = static_cast<int>(BxVariantLong(params->rgvarg[0])) - 1;
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return TRUE;
  // Relies on OnCheckChanging having run for this same toggle.
  rows_[static_cast<size_t>(row)].selected = toggleState_;
  ApplySelectionChange();
  return TRUE;
}

// Compares the selected rows with the first of them. autoAgreement is 0 for one row, 1 when
// several share their mode and 2 when they differ: automatic, automatic, manual gives 2. With no
// selection, first stays negative and the comparisons are left out.
CBxLinksDialog::Agreement CBxLinksDialog::Agree() const {
  Agreement a;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].selected) continue;
    ++a.count;
    if (rows_[i].locked) a.locked = true;
    if (a.first < 0) a.first = static_cast<int>(i);
  }
  if (a.first < 0) return a;
  const Row& first = rows_[static_cast<size_t>(a.first)];
  a.sameFile = a.sameItem = a.sameType = a.sameUpdate = true;
  a.autoAgreement = a.count == 1 ? 0 : 1;
  for (const Row& r : rows_) {
    if (!r.selected) continue;
    a.sameFile = a.sameFile && SameNameIgnoringCase(r.file, first.file);
    a.sameItem = a.sameItem && SameNameIgnoringCase(r.item, first.item);
    a.sameType = a.sameType && SameNameIgnoringCase(r.type, first.type);
    a.sameUpdate = a.sameUpdate && SameNameIgnoringCase(r.updateText, first.updateText);
    if (a.count > 1 && r.automatic != first.automatic) a.autoAgreement = 2;
  }
  // One locked row is enough to clear sameFile, even if it is the only one selected;
  // ApplySelectionChange then leaves the file field blank and the buttons for opening and changing
  // the source disabled.
  a.sameFile = a.sameFile && !a.locked;
  return a;
}

void CBxLinksDialog::ApplySelectionChange() {
  const Agreement a = Agree();
  if (a.count == 0) {
    NothingSelected();
    return;
  }
  const Row& first = rows_[static_cast<size_t>(a.first)];
  if (a.locked && a.autoAgreement == 1) {
    Check(kAutomaticRadio, first.automatic);
    Check(kManualRadio, !first.automatic);
  }
  if (a.count == 1) {
    Enable(kDeselectAllButton, true);
    Enable(kSelectAllButton, rows_.size() != 1);
    const bool open = !first.locked;
    if (open) {
      Check(kAutomaticRadio, first.automatic);
      Check(kManualRadio, !first.automatic);
    }
    for (UINT id : {kUpdateLabel, kAutomaticRadio, kManualRadio, kUpdateButton, kOpenButton,
                    kChangeSourceButton, kBreakButton}) {
      Enable(id, open);
    }
    Check(kLockCheck, first.locked);
    // The lock box stays enabled on a locked row, since it is the way to unlock it.
    Enable(kLockCheck, true);
  } else {
    Enable(kOpenButton, a.sameFile);
    Enable(kChangeSourceButton, a.sameFile);
    Enable(kDeselectAllButton, true);
    Enable(kSelectAllButton, static_cast<size_t>(a.count) != rows_.size());
    Check(kLockCheck, a.locked);
    Enable(kLockCheck, true);
    for (UINT id : {kUpdateButton, kBreakButton, kUpdateLabel, kAutomaticRadio, kManualRadio})
      Enable(id, !a.locked);
    // When the modes differ, the radio buttons keep their previous state, as neither would be true
    // for all rows.
    if (!a.locked && a.sameUpdate) {
      const bool automatic = first.updateText == BxResourceText(kAutomaticText);
      Check(kAutomaticRadio, automatic);
      Check(kManualRadio, !automatic);
    }
  }
  ShowFields(a.sameFile ? FitPath(first.file, fileFieldWidth_) : u"", a.sameItem ? first.item : u"",
             a.sameType ? first.type : u"");
}

void CBxLinksDialog::OnUpdateNow() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].selected) continue;
    // The result of the update is not looked at, and one link's failure does not stop the rest.
    if (CBxOleUIItem* item = ItemOfRow(static_cast<int>(i))) item->UpdateFromServer();
  }
}

void CBxLinksDialog::OnOpenSource() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].selected) continue;
    CBxOleUIItem* item = ItemOfRow(static_cast<int>(i));
    if (!item) continue;
    const HRESULT result = item->DoVerb(kShowVerb);
    if (SUCCEEDED(result)) continue;
    for (const OpenFailure& failure : kOpenFailures) {
      if (failure.result == result) Message(failure.message);
    }
  }
}

void CBxLinksDialog::OnUpdateMode() {
  const bool automatic = Checked(kAutomaticRadio);
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    if (!row.selected) continue;
    // A locked link keeps its mode; the rows after it are left too.
    if (row.locked) return;
    if (CBxOleUIItem* item = ItemOfRow(static_cast<int>(i)))
      item->SetAutoUpdate(automatic ? TRUE : FALSE);
    row.automatic = automatic;
    row.updateText = UpdateTextOf(row);
    WriteUpdateText(static_cast<int>(i));
  }
  Redraw();
}

// Locks or unlocks every selected row. The mode is left alone, so an unlocked row returns to its
// earlier automatic or manual text.
void CBxLinksDialog::OnLock() {
  const bool lock = Checked(kLockCheck);
  int selected = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    if (!row.selected) continue;
    ++selected;
    if (CBxOleUIItem* item = ItemOfRow(static_cast<int>(i))) item->SetLinkLock(lock ? TRUE : FALSE);
    row.locked = lock;
    row.updateText = UpdateTextOf(row);
    // With several rows unlocked at once, the radio buttons end up showing the mode of the last
    // one.
    if (!lock) {
      Check(kAutomaticRadio, row.automatic);
      Check(kManualRadio, !row.automatic);
    }
    WriteUpdateText(static_cast<int>(i));
  }
  Redraw();
  for (UINT id : {kUpdateLabel, kAutomaticRadio, kManualRadio, kUpdateButton, kBreakButton})
    Enable(id, !lock);
  // Agree must run after the loop, because it clears sameFile while any selected row is still
  // locked.
  const bool open = !lock && (Agree().sameFile || selected == 1);
  Enable(kOpenButton, open);
  Enable(kChangeSourceButton, open);
}

void CBxLinksDialog::SetRowChecked(int row, bool checked) {
  ::SendMessageW(::GetDlgItem(GetSafeHwnd(), static_cast<int>(kLinkList)), LB_SETSEL,
                 checked ? TRUE : FALSE, static_cast<LPARAM>(row));
}

void CBxLinksDialog::OnSelectAll() {
  if (rows_.empty()) return;
  // The focus leaves the button before it is disabled below; a disabled control that keeps the
  // focus would swallow the keyboard.
  Focus(kCloseButton);
  for (size_t i = 0; i < rows_.size(); ++i) {
    rows_[i].selected = true;
    SetRowChecked(static_cast<int>(i), true);
  }
  // Every row is marked: one application of the change stands for each
  // row's in turn, which would all find the same selection.
  ApplySelectionChange();
  Redraw();
  const Agreement a = Agree();
  const Row& first = rows_.front();
  // A single row shows all its texts here, even a locked one whose file ApplySelectionChange has
  // left blank.
  if (rows_.size() == 1) {
    Enable(kOpenButton, !first.locked);
    Enable(kChangeSourceButton, !first.locked);
    ShowFields(FitPath(first.file, fileFieldWidth_), first.item, first.type);
  } else {
    Enable(kOpenButton, a.sameFile);
    Enable(kChangeSourceButton, a.sameFile);
  }
  Enable(kLockCheck, true);
  Enable(kDeselectAllButton, true);
  Enable(kSelectAllButton, false);
  for (UINT id : {kUpdateLabel, kAutomaticRadio, kManualRadio, kUpdateButton, kBreakButton})
    Enable(id, !a.locked);
}

void CBxLinksDialog::OnDeselectAll() {
  Focus(kCloseButton);
  for (size_t i = 0; i < rows_.size(); ++i) {
    rows_[i].selected = false;
    SetRowChecked(static_cast<int>(i), false);
  }
  Redraw();
  NothingSelected();
}

// Gives all selected links one new source file. The first selected row supplies the starting
// folder and filter for all of them, as the button is enabled only if they share the file. No link
// is changed until a file is chosen and its class has passed the server check.
void CBxLinksDialog::OnChangeSource() {
  const Agreement a = Agree();
  if (a.first < 0) return;
  OleFileSelectRequest request;
  request.toolbarMask = kLinkSelectToolbarMask;
  request.initialFolder = OleFileSelectFolder();
  request.helpIds.assign(std::begin(kLinkSelectHelpIds), std::end(kLinkSelectHelpIds));
  const std::u16string& linkFile = rows_[static_cast<size_t>(a.first)].file;
  std::u16string drive, folder;
  VdaSplitPath(linkFile.c_str(), &drive, &folder, nullptr, nullptr);
  if (!drive.empty()) {
    request.initialPath = drive + folder;
    // The filter is built from the last three characters: for PLAN.DXF it is DXF followed by the
    // format text with dxf in place of %s. The min keeps a shorter path from underflowing.
    const std::u16string extension =
        linkFile.substr(linkFile.size() - std::min(linkFile.size(), kFilterExtensionLength));
    std::u16string filter = Upper(extension);
    const std::u16string format = BxResourceText(kExtensionFilterText);
    const size_t mark = format.find(u"%s");
    filter += mark == std::u16string::npos
                  ? format
                  : format.substr(0, mark) + Lower(extension) + format.substr(mark + 2);
    request.filterNames.push_back(filter);
  }
  request.filterNames.push_back(BxResourceText(kAllFilesFilterText));
  request.recordPath = kLinkSelectRecordPath;
  request.caption = BxResourceText(kChangeLinkCaptionText);
  std::u16string path;
  if (ChooseOleFile(request, &path) != IDOK) return;
  CLSID clsid{};
  if (FAILED(GetClassFile(path.c_str(), &clsid))) {
    Message(kNoLinkServerMessage);
    return;
  }
  LPOLESTR progId = nullptr;
  bool own = false;
  if (SUCCEEDED(ProgIDFromCLSID(clsid, &progId)) && progId) {
    // Only the beginning is compared, so a version suffix on the ProgID still counts as the
    // program's own class.
    own = std::u16string_view(progId).substr(0, ownProgId_.size()) == ownProgId_;
  }
  CoTaskMemFree(progId);
  if (own || !ClassHasLinkServer(clsid)) {
    Message(kNoLinkServerMessage);
    return;
  }
  BWListBox10* box = ListOf(*this);
  const std::u16string shownPath = FitPath(path, listWidth_ * kFileWidthPart / kWidthWhole);
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    if (!row.selected) continue;
    CBxOleUIItem* item = ItemOfRow(static_cast<int>(i));
    std::u16string type;
    if (item) {
      // The empty item name links to the file as a whole, so the row's item is cleared too. The
      // type is read after the change because it belongs to the new source.
      item->SetLinkSource(path.c_str(), u"");
      item->GetUserTypeName(&type);
    }
    if (box) {
      box->SetItemText(static_cast<int>(i), shownPath.c_str());
      box->SetCellText(static_cast<int>(i), 2, u"");
      box->SetCellText(static_cast<int>(i), 3, FitEnd(type).c_str());
    }
    ShowFields(FitPath(path, fileFieldWidth_), u"", type);
    // Stored as chosen, not in capitals; Agree ignores case, so its comparison still holds.
    row.file = path;
    row.item.clear();
    row.type = type;
  }
}

void CBxLinksDialog::OnBreakLinks() {
  if (Message(kBreakLinksQuestion) != kAnswerYes) return;
  // The items are all found before the first link breaks: a broken link
  // is no linked item any more, and counting linked items afresh would
  // miss the rows behind it.
  std::vector<int> noted;
  // Runs parallel to noted, as broken does below: entry n of each belongs to the same row.
  std::vector<CBxOleUIItem*> breaking;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].selected) continue;
    noted.push_back(static_cast<int>(i));
    breaking.push_back(ItemOfRow(static_cast<int>(i)));
  }
  std::vector<bool> broken;
  // A row whose item was not found counts as not broken and keeps its place.
  for (CBxOleUIItem* item : breaking) broken.push_back(item && SUCCEEDED(item->BreakLink()));
  // The broken links are no longer linked items: their rows go, from the
  // last to the first. A link whose break failed is still a linked item
  // and keeps its row, unselected; removing it would shift every later
  // row onto its neighbour's link.
  BWListBox10* box = ListOf(*this);
  // Going backwards keeps the smaller numbers valid: with rows 1 and 3 broken, removing 3 first
  // leaves row 1 where it was.
  for (size_t n = noted.size(); n-- > 0;) {
    const int row = noted[n];
    if (!broken[n]) {
      rows_[static_cast<size_t>(row)].selected = false;
      SetRowChecked(row, false);
      continue;
    }
    // The list and rows_ lose the same index together, which keeps both aligned with ItemOfRow.
    if (box) box->RemoveItem(row);
    rows_.erase(rows_.begin() + row);
  }
  Redraw();
  NothingSelected();
  if (!rows_.empty()) {
    Focus(kLinkList);
    return;
  }
  Enable(kLinkList, false);
  // Has to follow NothingSelected, which enables Select All.
  Enable(kSelectAllButton, false);
  Focus(kCloseButton);
}

LRESULT CBxLinksDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kUpdateButton:
        OnUpdateNow();
        return 0;
      case kOpenButton:
        OnOpenSource();
        return 0;
      case kAutomaticRadio:
      case kManualRadio: {
        // The base class handles the click before OnUpdateMode reads the button's state.
        const LRESULT result = CBxDialog::WindowProc(message, wParam, lParam);
        OnUpdateMode();
        return result;
      }
      case kLockCheck: {
        const LRESULT result = CBxDialog::WindowProc(message, wParam, lParam);
        OnLock();
        return result;
      }
      case kChangeSourceButton:
        OnChangeSource();
        return 0;
      case kBreakButton:
        OnBreakLinks();
        return 0;
      case kSelectAllButton:
        OnSelectAll();
        return 0;
      case kDeselectAllButton:
        OnDeselectAll();
        return 0;
      default:
        break;
    }
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

// The handlers have already changed the items, so leaving the dialog has nothing to save or undo.
void CBxLinksDialog::OnCancel() {
  // 終了, Escape and the close box all end the dialog with 1.
  EndDialog(IDOK);
}

}  // namespace core
