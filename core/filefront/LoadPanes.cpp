/*
 * Carries the open dialog's detail values between plain members and the controls of three panes.
 * In each pane OnInitDialog fills the controls, from the members or, for the text code, from a
 * kept record, and OnOK reads them back. The open and insert panes check the input before they
 * write a member, so a refused OK leaves the pane open and the values as they were. The insert
 * pane also follows clicks while it runs: the kind of pages sets the page limits, and two checks
 * decide which destination controls are enabled.
 */
#include "LoadPanes.h"

#include <algorithm>
#include <vector>

#include "../app/ApplicationViewMode.h"
#include "../app/CoreErrors.h"
#include "../app/DialogValueRecord.h"
#include "../proxies/ScriptObjectProxy.h"
#include "PaneItems.h"
#include "SaveAsDialog.h"
#include "SavePanes.h"
#include "SaveRangePanes.h"
#include "shared/ByNameCalls.h"

namespace core {

namespace {

using namespace paneitems;

constexpr UINT kValidationButtons = 1;

// Pane 307's items and texts.
constexpr int kFirstCheck = 1000;
// Ids count only within their own pane: 1001 is also the text code list of pane 309, and 1002 the
// normal source radio of pane 308.
constexpr int kSecondCheck = 1001;
constexpr int kThirdCheck = 1002;
constexpr DWORD kOpenHelp = 20191;
constexpr DWORD kLoadFormatHelp = 20219;
constexpr char16_t kLoadFormatCaption[] = u"読込ｽﾀｲﾙ";
// Paired by position with the first, second and third check in OnInitDialog.
constexpr const char16_t* kLoadFormatChecks[] = {u"印刷書式(&F)", u"画面情報(&S)", u"補助線(&A)"};

// Pane 308's items.
constexpr int kSourceNormalRadio = 1002;
constexpr int kSourceBackgroundRadio = 1003;
constexpr int kFirstPageField = 1088;
constexpr int kLastPageField = 1086;
// The position is the plane, 0 for A to 13 for N, and matches the planes member. The ids do not
// run in plane order (B is 1008, D is 1019), so a plane's id must be looked up here, not computed.
constexpr std::array<int, kPlaneCount> kPlaneChecks = {1017, 1008, 1009, 1019, 1010, 1018, 1011,
                                                       1020, 1012, 1021, 1013, 1014, 1016, 1015};
constexpr int kMouseCheck = 1039;
constexpr int kDestinationNormalRadio = 1040;
constexpr int kDestinationBackgroundRadio = 1041;
constexpr int kDestinationPageField = 1087;
constexpr int kDestinationPageLabel = 1043;
constexpr int kSpecifyPlaneCheck = 1042;
constexpr int kDestinationPlaneList = 1045;
constexpr DWORD kMouseOfferedHelp = 20204;
constexpr DWORD kInsertHelp = 20206;

// Pane 309's items.
constexpr int kTextCodeList = 1001;
constexpr DWORD kTextCodeHelp = 20208;
constexpr char16_t kTextLoadKind[] = u"GeneralLoad";

LONG Page(CBxDialog& pane, int field) { return FieldNumber(pane, field, kValueEditValue); }

// A kind of pages chosen for the fields: background pages cut the values
// to 8 and take the upper limit 8, normal pages take 99.
void LimitPages(CBxDialog& pane, std::initializer_list<int> fields, bool normal) {
  for (int field : fields) {
    // Switching to background turns a page of 42 into 8. Switching back to normal only raises the
    // limit to 99, so the 42 does not return.
    if (!normal && Page(pane, field) > kLastBackgroundPageNumber) {
      SetFieldNumber(pane, field, kValueEditValue, kLastBackgroundPageNumber);
    }
    SetFieldNumber(pane, field, kValueEditUpper,
                   normal ? kLastNormalPageNumber : kLastBackgroundPageNumber);
  }
}

// The value goes before the lower limit: a field refuses a value it
// already reads through its limits, and would go on showing its old one.
void SetPages(CBxDialog& pane, std::initializer_list<std::pair<int, LONG>> pages) {
  for (const auto& [field, page] : pages) {
    SetFieldNumber(pane, field, kValueEditValue, page);
    SetFieldNumber(pane, field, kValueEditLower, 1);
  }
}

// The plane's name the document gives; empty when it names none.
std::u16string PlaneName(IScriptObject* document, char16_t letter) {
  const char16_t text[] = {letter, 0};
  const shared::ScriptArg key = shared::ScriptArg::InitWideString(text);
  const shared::ScriptArg* keys[] = {&key};
  shared::OwnedScriptValue name;
  // A failed call counts as a plane without a name, so the list still gets its entry, with the
  // letter alone.
  if (shared::TryGetPropertyByName(document, u"PlaneName", &name, 1, keys) != shared::kCallDone) {
    return std::u16string();
  }
  shared::CScriptString holder;
  name.ToScriptString(holder);
  return std::u16string(holder.View());
}

}  // namespace

BOOL COpenDetailsDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  Check(*this, kFirstCheck, first != 0);
  Check(*this, kSecondCheck, second != 0);
  Check(*this, kThirdCheck, third != 0);
  // An open keeps the texts the template brings; only a print-style load replaces the caption and
  // the check texts below.
  if (!loadFormatMode) {
    SetItemHelpId(kOwnHelpItem, kOpenHelp);
    return TRUE;
  }
  ::SetWindowTextW(m_hWnd, reinterpret_cast<LPCWSTR>(kLoadFormatCaption));
  const int checks[] = {kFirstCheck, kSecondCheck, kThirdCheck};
  for (size_t i = 0; i < 3; ++i) SetItemText(*this, checks[i], kLoadFormatChecks[i]);
  SetItemHelpId(kOwnHelpItem, kLoadFormatHelp);
  // Screen information and assist lines belong to the normal window mode.
  if (ApplicationViewMode() != kNormalViewMode) {
    EnableItem(*this, kSecondCheck, false);
    EnableItem(*this, kThirdCheck, false);
  }
  return TRUE;
}

void COpenDetailsDialog::OnOK() {
  const BOOL one = Checked(*this, kFirstCheck) ? 1 : 0;
  const BOOL two = Checked(*this, kSecondCheck) ? 1 : 0;
  const BOOL three = Checked(*this, kThirdCheck) ? 1 : 0;
  // Only a print-style load needs a choice; an open with all three checks off is valid. Returning
  // before the base OnOK keeps the pane open.
  if (loadFormatMode && !one && !two && !three) {
    ReportError(kNothingToLoadMessage, kValidationButtons, nullptr);
    FocusItem(*this, kFirstCheck);
    return;
  }
  first = one;
  second = two;
  third = three;
  CBxDialog::OnOK();
}

BOOL CInsertLoadDetailsDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  Check(*this, sourceNormal ? kSourceNormalRadio : kSourceBackgroundRadio, true);
  // The limits depend on the kind of pages, so they are set for the stored kind here and again on
  // each click of a source radio.
  LimitPages(*this, {kFirstPageField, kLastPageField}, sourceNormal != 0);
  SetPages(*this, {{kFirstPageField, firstPage}, {kLastPageField, lastPage}});
  for (int i = 0; i < kPlaneCount; ++i) Check(*this, kPlaneChecks[i], planes[i] != 0);
  Check(*this, destinationNormal ? kDestinationNormalRadio : kDestinationBackgroundRadio, true);
  LimitPages(*this, {kDestinationPageField}, destinationNormal != 0);
  SetPages(*this, {{kDestinationPageField, destinationPage}});
  Check(*this, kSpecifyPlaneCheck, specifyPlane != 0);

  CDocumentProxy document;
  std::vector<std::u16string> entries;
  // Entries go in from A to N, so that list index + 1 is the plane number. The third plane reads
  // "C : Wall" if the document names it Wall, and "C" if it has no name.
  for (int i = 0; i < kPlaneCount; ++i) {
    const char16_t letter = static_cast<char16_t>(u'A' + i);
    const std::u16string name = PlaneName(document.Object(), letter);
    entries.push_back(name.empty() ? std::u16string(1, letter)
                                   : std::u16string(1, letter) + u" : " + name);
  }
  AddListTexts(*this, kDestinationPlaneList, entries);
  // The 1-based plane becomes a 0-based index after clamping: 0 selects A (index 0), and 20
  // selects N (index 13).
  SendToItem(*this, kDestinationPlaneList, CB_SETCURSEL,
             static_cast<WPARAM>(std::clamp(destinationPlane, 1, kPlaneCount) - 1), 0);

  // When the mouse is not offered the check is cleared whatever placeWithMouse holds. A tick left
  // there would disable the destination page controls with no way to free them, and OnOK would
  // store it.
  if (mouseOffered) {
    Check(*this, kMouseCheck, placeWithMouse != 0);
    EnableItem(*this, kMouseCheck, true);
  } else {
    Check(*this, kMouseCheck, false);
    EnableItem(*this, kMouseCheck, false);
  }
  // Reads the mouse and specify checks back from the controls, so it has to come after both are
  // set.
  EnableDestination();
  SetItemHelpId(kOwnHelpItem, mouseOffered ? kMouseOfferedHelp : kInsertHelp);
  return TRUE;
}

// The destination page belongs to the click while placing with the mouse;
// the plane list to the specify check.
void CInsertLoadDetailsDialog::EnableDestination() {
  const bool byMouse = Checked(*this, kMouseCheck);
  for (int id : {kDestinationNormalRadio, kDestinationBackgroundRadio, kDestinationPageField,
                 kDestinationPageLabel}) {
    EnableItem(*this, id, !byMouse);
  }
  EnableItem(*this, kDestinationPlaneList, Checked(*this, kSpecifyPlaneCheck));
}

LRESULT CInsertLoadDetailsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kSourceNormalRadio:
      case kSourceBackgroundRadio:
        // The clicked id gives the kind, so the radios' check states need not be read.
        LimitPages(*this, {kFirstPageField, kLastPageField},
                   LOWORD(wParam) == kSourceNormalRadio);
        break;
      case kDestinationNormalRadio:
      case kDestinationBackgroundRadio:
        LimitPages(*this, {kDestinationPageField}, LOWORD(wParam) == kDestinationNormalRadio);
        break;
      case kMouseCheck:
      case kSpecifyPlaneCheck:
        EnableDestination();
        break;
      default:
        break;
    }
  }
  // Handled clicks are passed on too, so the base class still does its own work for every message.
  return CBxDialog::WindowProc(message, wParam, lParam);
}

void CInsertLoadDetailsDialog::OnOK() {
  // Gathered in a local array first, so that a refusal for want of a plane leaves the planes
  // member unchanged.
  std::array<BOOL, kPlaneCount> chosen{};
  for (int i = 0; i < kPlaneCount; ++i) chosen[i] = Checked(*this, kPlaneChecks[i]) ? 1 : 0;
  if (std::none_of(chosen.begin(), chosen.end(), [](BOOL on) { return on != 0; })) {
    ReportError(kNoPlaneMessage, kValidationButtons, nullptr);
    FocusItem(*this, kPlaneChecks[0]);
    return;
  }
  planes = chosen;
  firstPage = Page(*this, kFirstPageField);
  // A last page before the first is raised to it: 5 to 3 becomes 5 to 5. This uses the firstPage
  // read just above, so the order matters.
  lastPage = std::max<int32_t>(Page(*this, kLastPageField), firstPage);
  sourceNormal = Checked(*this, kSourceNormalRadio) ? 1 : 0;
  placeWithMouse = Checked(*this, kMouseCheck) ? 1 : 0;
  destinationNormal = Checked(*this, kDestinationNormalRadio) ? 1 : 0;
  destinationPage = Page(*this, kDestinationPageField);
  specifyPlane = Checked(*this, kSpecifyPlaneCheck) ? 1 : 0;
  // Back from 0-based index to 1-based plane. Without a selection CB_GETCURSEL answers -1, which
  // gives 0, and the next OnInitDialog clamps that to plane A.
  destinationPlane =
      static_cast<int32_t>(SendToItem(*this, kDestinationPlaneList, CB_GETCURSEL, 0, 0)) + 1;
  CBxDialog::OnOK();
}

BOOL CTextLoadCodeDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  const std::vector<std::u16string> names = TextCodeNames(kTextLoadKind);
  // With no names the list stays empty; OnOK then finds no selection, leaves textCodeName empty
  // and does not touch the record.
  if (names.empty()) return TRUE;
  AddListTexts(*this, kTextCodeList, names);
  NumbersRecord<1> kept(kTextLoadCodeRecord);
  kept.Load();
  // The record holds index + 1, so a kept 3 selects index 2, and 0 or less falls back to the first
  // entry.
  SendToItem(*this, kTextCodeList, CB_SETCURSEL,
             static_cast<WPARAM>(kept.values[0] > 0 ? kept.values[0] - 1 : 0), 0);
  SetItemHelpId(kOwnHelpItem, kTextCodeHelp);
  return TRUE;
}

void CTextLoadCodeDialog::OnOK() {
  const auto index = static_cast<int>(SendToItem(*this, kTextCodeList, CB_GETCURSEL, 0, 0));
  // Cleared first, so that an OK without a selection does not hand back a name from before.
  textCodeName.clear();
  if (index >= 0) {
    // The lookup takes the same kind that filled the list, since the list text is what it searches
    // by.
    textCodeName = LookUpTextCodeName(ListItemText(*this, kTextCodeList, index), kTextLoadKind);
    NumbersRecord<1> kept(kTextLoadCodeRecord);
    kept.values[0] = index + 1;
    kept.Save();
  }
  CBxDialog::OnOK();
}

}  // namespace core
