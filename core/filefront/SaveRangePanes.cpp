/*
 * Asks for the page range of a partial save and for relative or absolute figure coordinates.
 * RunSavePageRangePane copies the caller's range into the pane and takes it back only on OK. While
 * the pane is open, the page kind decides the upper limit of both page fields, and a click on
 * either radio adjusts limits and values together.
 */
#include "SaveRangePanes.h"

#include <algorithm>

#include "../app/DialogManager.h"
#include "PaneItems.h"
#include "SaveAsDialog.h"

namespace core {

namespace {

using namespace paneitems;

// Pane 312's items.
constexpr int kNormalRadio = 1000;
constexpr int kBackgroundRadio = 1001;
constexpr int kFirstField = 1002;
constexpr int kLastField = 1003;
constexpr char16_t kPageChoiceCaption[] = u"ﾍﾟｰｼﾞ指定";
constexpr DWORD kPageChoiceHelp = 20223;
constexpr DWORD kPageRangeHelp = 20213;
// Pane 313's items.
constexpr int kRelativeRadio = 1000;
constexpr int kAbsoluteRadio = 1001;
constexpr DWORD kCoordinatesHelp = 20211;

LONG Page(CBxDialog& pane, int field) { return FieldNumber(pane, field, kValueEditValue); }

void SetPage(CBxDialog& pane, int field, LONG page) {
  SetFieldNumber(pane, field, kValueEditValue, page);
}

void SetUpperLimits(CBxDialog& pane, LONG upper) {
  for (int field : {kFirstField, kLastField}) SetFieldNumber(pane, field, kValueEditUpper, upper);
}

// A range whose last page lies before its first ends at its first.
void RaiseLastToFirst(CBxDialog& pane) {
  // First 5 and last 3 become 5 to 5.
  if (Page(pane, kLastField) < Page(pane, kFirstField)) {
    SetPage(pane, kLastField, Page(pane, kFirstField));
  }
}

}  // namespace

BOOL CSavePageRangeDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  // The same pane serves two uses; the mode changes only its caption and help.
  if (mode == kPageChoiceMode) {
    ::SetWindowTextW(m_hWnd, reinterpret_cast<LPCWSTR>(kPageChoiceCaption));
    SetItemHelpId(kOwnHelpItem, kPageChoiceHelp);
  } else {
    SetItemHelpId(kOwnHelpItem, kPageRangeHelp);
  }
  const bool normal = pageKind == kNormalPageKind;
  Check(*this, normal ? kNormalRadio : kBackgroundRadio, true);
  SetUpperLimits(*this, normal ? kLastNormalPageNumber : kLastBackgroundPageNumber);
  // The values go before the lower limit: a field refuses a value it
  // already reads through its limits, and would go on showing its old one.
  SetPage(*this, kFirstField, firstPage);
  SetPage(*this, kLastField, lastPage);
  for (int field : {kFirstField, kLastField}) SetFieldNumber(*this, field, kValueEditLower, 1);
  return TRUE;
}

// The order differs by radio. Normal pages set the limit before the values are compared;
// background pages cut the values down first and lower the limit last, so that no field holds a
// page above its new limit. The click then still goes to the base class.
LRESULT CSavePageRangeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == kNormalRadio) {
      SetUpperLimits(*this, kLastNormalPageNumber);
      RaiseLastToFirst(*this);
    } else if (LOWORD(wParam) == kBackgroundRadio) {
      for (int field : {kFirstField, kLastField}) {
        SetPage(*this, field, std::min<LONG>(Page(*this, field), kLastBackgroundPageNumber));
      }
      RaiseLastToFirst(*this);
      SetUpperLimits(*this, kLastBackgroundPageNumber);
    }
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

void CSavePageRangeDialog::OnOK() {
  firstPage = Page(*this, kFirstField);
  lastPage = Page(*this, kLastField);
  // A reversed range typed without a radio click ends up here. Unlike RaiseLastToFirst this lowers
  // the first page: 5 to 3 becomes 3 to 3.
  if (lastPage < firstPage) firstPage = lastPage;
  pageKind = Checked(*this, kNormalRadio) ? kNormalPageKind : kBackgroundPageKind;
  CBxDialog::OnOK();
}

BOOL CSaveFigureCoordinatesDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  // Each opening starts on relative, whatever coordinates held before.
  Check(*this, kRelativeRadio, true);
  Check(*this, kAbsoluteRadio, false);
  SetItemHelpId(kOwnHelpItem, kCoordinatesHelp);
  return TRUE;
}

void CSaveFigureCoordinatesDialog::OnOK() {
  // 0 is relative, 1 absolute.
  coordinates = Checked(*this, kRelativeRadio) ? 0 : 1;
  CBxDialog::OnOK();
}

int RunSavePageRangePane(int32_t mode, SavePageRange& range) {
  CSavePageRangeDialog pane;
  pane.mode = mode;
  pane.pageKind = range.pageKind;
  pane.firstPage = range.firstPage;
  pane.lastPage = range.lastPage;
  const int answer = RunDialogById(kSavePageRangePaneId, &pane, nullptr);
  // Any other answer leaves the caller's range untouched.
  if (answer == IDOK) range = SavePageRange{pane.pageKind, pane.firstPage, pane.lastPage};
  return answer;
}

}  // namespace core
