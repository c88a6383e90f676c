/*
 * Lets the user set up an animated GIF and see it before saving. OnInitDialog loads the document's
 * settings into the members and the fields, and ReadFields later takes the fields back into the
 * members. DrawPreview and ShowPreview work from the members alone, so after an edit ReadFields
 * has to run first. The size, delay and switches go back to the document in OnOK, while
 * ShowDefaultSize stores the page range there at once. settingSize_ marks the dialog's own writes
 * to the size fields, so that their change events do not start FollowRatio again.
 */
#include "AnimatedGifDialog.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include "../app/CoreErrors.h"
#include "../app/SystemHelpers.h"
#include "../commands/WebLinks.h"
#include "../commondialogs/GuardedControlCall.h"
#include "../controls/BWEditValue10.h"
#include "../controls/BuiltInCtrl.h"
#include "../controls/ImageControls.h"
#include "../proxies/AxControlWrapper.h"
#include "../proxies/PageProxies.h"
#include "../proxies/PrintObjectProxies.h"
#include "../proxies/ScriptObjectProxy.h"
#include "bwpre/Errors.h"
#include "win/Files.h"
#include "win/Paths.h"
#include "win/Shell.h"
#include "win/Window.h"
#include "zidu/OleControlContainer.h"
#include "zidu/WaitCursor.h"

namespace core {

namespace {

constexpr DWORD kMostTempPath = 260;
// LastFigurePageNumber(1) answers this for a document without figures.
constexpr int16_t kNoFigurePages = -9;
constexpr int16_t kStartPageQuery = 0;
constexpr int16_t kLastPageQuery = 0;
constexpr int16_t kFigureCheckQuery = 1;
constexpr int kPaperMode = 1;
constexpr int kMinimumAreaMode = 2;
constexpr UINT kPagesMessageButtons = 1;
constexpr LONG kLeastPage = 1;
constexpr LONG kLeastSide = 1;
constexpr LONG kLeastDelay = 0;
// Shell answers up to this one are failures.
constexpr intptr_t kShellFailureLimit = 32;

// Null when the dialog has no window yet or the control is not a native one; callers test the
// answer before using it.
IBxCtrl* PartOf(HWND dialog, UINT id) {
  return dialog ? FindNativeControl(::GetDlgItem(dialog, static_cast<int>(id))) : nullptr;
}

// A page number the document answers; one with bit 15 set (no page) reads
// as page 1.
int16_t PageOrFirst(int16_t page) { return page < 0 ? 1 : page; }

int16_t StartFigurePage() {
  return PageOrFirst(CDocumentProxy().GetStartFigurePageNumber(kStartPageQuery));
}
int16_t LastFigurePage() {
  return PageOrFirst(CDocumentProxy().GetLastFigurePageNumber(kLastPageQuery));
}
// Compares the raw answer, because PageOrFirst would turn the negative mark for "no figures" into
// page 1.
bool DocumentHasNoFigures() {
  return CDocumentProxy().GetLastFigurePageNumber(kFigureCheckQuery) == kNoFigurePages;
}

// The part of the paper inside the margins (in the document's unit), from
// the page setup's style record and the paper of its name; zero when they
// cannot be read.
struct PrintableSize {
  double width = 0;
  double height = 0;
};

// A member of the page setup's style record: false when it has none.
bool StyleMember(const shared::ScriptValue& style, const char16_t* name,
                 shared::OwnedScriptValue& member) {
  const shared::ScriptArg key = shared::ScriptArg::InitWideString(name);
  const shared::ScriptArg* keys[] = {&key};
  return shared::TryGetRecordMember(style, &member, 1, keys) == shared::kRecordRead;
}

// A margin of the style record; a missing one is none.
double StyleMargin(const shared::ScriptValue& style, const char16_t* name) {
  shared::OwnedScriptValue member;
  return StyleMember(style, name, member) ? member.ToReal() : 0;
}

// Takes the margins off the named paper: a width of 210 with margins of 10 and 15 leaves 185.
// Nothing stops margins wider than the paper from giving a negative side, so callers test for
// sides above 0.
PrintableSize PrintablePaperSize() {
  PrintableSize size;
  try {
    const CPageSetupProxy pageSetup;
    if (!pageSetup.Object()) return size;
    shared::OwnedScriptValue style;
    pageSetup.GetTextDrawingStyle(style);
    shared::OwnedScriptValue named;
    if (!StyleMember(style, u"PaperName", named)) return size;
    shared::CScriptString paperName;
    named.ToScriptString(paperName);
    const std::u16string name(paperName.View());
    CPaperInformationsProxy papers;
    CPaperInformationProxy paper(papers.Item(shared::ScriptArg::InitWideString(name.c_str())),
                                 TRUE);
    if (!paper.Object()) return size;
    size.width =
        paper.GetWidth() - StyleMargin(style, u"LeftMargin") - StyleMargin(style, u"RightMargin");
    size.height =
        paper.GetLength() - StyleMargin(style, u"TopMargin") - StyleMargin(style, u"BottomMargin");
  } catch (...) {
    SprClearErrorState();
    // A fresh zero size, since the width may already have been worked out when the height failed.
    return PrintableSize{};
  }
  return size;
}

// Cuts the fraction off and keeps the side within the field's range: 250.9 gives 250, 0.8 gives 1
// and 1200 gives 999.
int16_t ClampSide(double value) {
  const double cut = std::trunc(value);
  // The test is negated so that a NaN, for which every comparison is false, also ends as the least
  // side.
  if (!(cut >= kLeastSide)) return static_cast<int16_t>(kLeastSide);
  return static_cast<int16_t>(std::min<double>(cut, CAnimatedGifDialog::kMostSide));
}

}  // namespace

BEGIN_EVENTSINK_MAP(CAnimatedGifDialog, CBxDialog)
ON_EVENT(CAnimatedGifDialog, CAnimatedGifDialog::kWidthId, kValueEditChanged, OnWidthEdited)
ON_EVENT(CAnimatedGifDialog, CAnimatedGifDialog::kHeightId, kValueEditChanged, OnHeightEdited)
END_EVENTSINK_MAP()

CAnimatedGifDialog::CAnimatedGifDialog() : CBxDialog(kAnimatedGifDialogId) {}

CAnimatedGifDialog::~CAnimatedGifDialog() {
  DeleteFileIfPresent(m_gifPath);
  DeleteFileIfPresent(m_htmlPath);
}

void CAnimatedGifDialog::DeleteFileIfPresent(const std::u16string& path) const {
  if (!path.empty() && BwCanOpenFileForReading(path.c_str())) DeleteFileW(path.c_str());
}

std::string CAnimatedGifDialog::BrowserPageText(int width, int height) {
  // The picture is named without a folder, so the page shows it only while both files lie in the
  // same folder.
  return "<IMG SRC=\"~TmpDrav.gif\" WIDTH=\"" + std::to_string(width) + "\" HEIGHT=\"" +
         std::to_string(height) + "\">";
}

// Answers 0 when the control is missing, which callers cannot tell from a field holding 0.
LONG CAnimatedGifDialog::Field(UINT id) const {
  LONG value = 0;
  if (IBxCtrl* part = PartOf(GetSafeHwnd(), id)) part->GetProperty(kValueEditValue, VT_I4, &value);
  return value;
}

void CAnimatedGifDialog::SetField(UINT id, LONG value) {
  if (IBxCtrl* part = PartOf(GetSafeHwnd(), id)) part->SetProperty(kValueEditValue, VT_I4, value);
}

bool CAnimatedGifDialog::Checked(UINT id) const {
  CBxDlgItem* item = FindItem(id);
  return item && item->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CAnimatedGifDialog::SetChecked(UINT id, bool checked) {
  if (CBxDlgItem* item = FindItem(id))
    item->SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Fills the dialog in a fixed order: document values, temporary path, limits, fields, then the
// preview. When the document cannot be read or the temporary folder is unknown it stops early,
// with the fields not filled and no preview drawn.
BOOL CAnimatedGifDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  try {
    const CDocumentProxy document;
    m_height = document.GetAGifHeight();
    m_width = document.GetAGifWidth();
    m_delay = document.GetAGifDelay();
    m_transparent = document.GetAGifTransparent() ? TRUE : FALSE;
    m_minimumRect = document.GetAGifMinimumRect() ? TRUE : FALSE;
    m_keepRatio = document.GetAGifRatio() ? TRUE : FALSE;
    m_transparentColor = m_transparent ? kTransparentWhite : -1;
    m_firstPage = StartFigurePage();
    m_lastPage = LastFigurePage();
  } catch (...) {
    ReportCaughtError();
    return TRUE;
  }

  char16_t folder[kMostTempPath + 1] = {};
  const DWORD length = GetTempPathW(kMostTempPath, folder);
  // GetTempPathW answers 0 on failure and the size it needs when the buffer is too small, so both
  // cases are caught here. On success the folder ends in a backslash and the name can follow
  // directly.
  if (length == 0 || length > kMostTempPath) return TRUE;
  m_gifPath = std::u16string(folder) + kGifPreviewName;

  // One side of 0 is enough to count as no stored size. The smallest area and the kept ratio are
  // then switched on, and the size itself is worked out further down, once the fields are filled.
  const bool noStoredSize = m_width == 0 || m_height == 0;
  if (noStoredSize) {
    m_minimumRect = TRUE;
    m_keepRatio = TRUE;
  }

  HWND hwnd = GetSafeHwnd();
  // The refresh button is a picture button that shows its text.
  if (IBxCtrl* part = PartOf(hwnd, kRefreshId)) {
    if (auto* refresh = dynamic_cast<CBxImageButton*>(part->Control()))
      refresh->SetButtonStyle(refresh->ButtonStyle() | kBitmapButtonText);
  }
  for (UINT id : {kFirstPageId, kLastPageId}) {
    if (IBxCtrl* part = PartOf(hwnd, id)) {
      part->SetProperty(kValueEditLower, VT_I4, kLeastPage);
      part->SetProperty(kValueEditUpper, VT_I4, kMostPage);
    }
  }
  for (UINT id : {kWidthId, kHeightId}) {
    if (IBxCtrl* part = PartOf(hwnd, id)) {
      part->SetProperty(kValueEditDigits, VT_I4, kSideDigits);
      part->SetProperty(kValueEditLower, VT_I4, kLeastSide);
      part->SetProperty(kValueEditUpper, VT_I4, kMostSide);
    }
  }
  if (IBxCtrl* part = PartOf(hwnd, kDelayId)) {
    part->SetProperty(kValueEditDigits, VT_I4, kDelayDigits);
    part->SetProperty(kValueEditLower, VT_I4, kLeastDelay);
    part->SetProperty(kValueEditUpper, VT_I4, kMostDelay);
  }
  // Keeps change events of these writes away from FollowRatio, which would otherwise work on
  // half-filled fields.
  settingSize_ = true;
  SetField(kFirstPageId, m_firstPage);
  SetField(kLastPageId, m_lastPage);
  SetField(kWidthId, m_width);
  SetField(kHeightId, m_height);
  settingSize_ = false;
  // Has to come before ShowDefaultSize, which looks at this button and not only at its mode to
  // decide on the smallest area.
  SetChecked(kMinimumAreaId, m_minimumRect);
  SetChecked(kPaperSizeId, !m_minimumRect);

  // ShowDefaultSize reads the page fields, so they are set by now. It writes its result only into
  // the fields, so both sides are fetched back for DrawPreview, which uses the members.
  if (noStoredSize) {
    ShowDefaultSize(kMinimumAreaMode);
    m_width = static_cast<int16_t>(Field(kWidthId));
    m_height = static_cast<int16_t>(Field(kHeightId));
  }
  // A stored delay of 0 counts as none and becomes 50.
  if (m_delay == 0) m_delay = kDefaultDelay;
  SetField(kDelayId, m_delay);

  DrawPreview();
  SetChecked(kKeepRatioId, m_keepRatio);
  ShowPreview();
  SetChecked(kTransparentId, m_transparent);
  return TRUE;
}

void CAnimatedGifDialog::DrawPreview() {
  try {
    const CDocumentProxy document;
    // An answer of 0 means that no picture was made. The result is kept for ReadFields, which
    // takes it into account when it judges the pages. Note that the height is passed before the
    // width.
    m_previewFailed = document.SaveGIFAnimation(m_gifPath.c_str(), m_firstPage, m_lastPage,
                                                m_transparent != 0, m_transparentColor,
                                                m_minimumRect != 0, m_height, m_width, m_delay) == 0
                          ? TRUE
                          : FALSE;
  } catch (...) {
    ReportCaughtError();
  }
}

// Does nothing when the picture control was not created; otherwise it hands the control the path
// of the file DrawPreview wrote.
void CAnimatedGifDialog::ShowPreview() {
  COleControlContainer* container = GetControlContainer();
  COleControlSite* site = container ? container->FindItem(kPreviewId) : nullptr;
  if (!site || !site->GetControlDispatch()) return;
  CBWPicture picture;
  if (!picture.AttachControlSite(site->GetControlDispatch())) return;
  RunGuardedControlCall(true, [&] { picture.SetText1(m_gifPath.c_str()); });
}

// Overwrites the members even when it then answers false, so callers must stop on false rather
// than go on with them.
bool CAnimatedGifDialog::ReadFields() {
  m_firstPage = static_cast<int16_t>(Field(kFirstPageId));
  m_lastPage = static_cast<int16_t>(Field(kLastPageId));
  m_width = static_cast<int16_t>(Field(kWidthId));
  m_height = static_cast<int16_t>(Field(kHeightId));
  m_delay = static_cast<int16_t>(Field(kDelayId));
  m_minimumRect = Checked(kMinimumAreaId) ? TRUE : FALSE;
  m_transparent = Checked(kTransparentId) ? TRUE : FALSE;
  m_transparentColor = m_transparent ? kTransparentWhite : 0;
  m_keepRatio = Checked(kKeepRatioId) ? TRUE : FALSE;
  // Pages 7 and 3 become 3 and 7, in the fields too, so that the range tests below can rely on the
  // order.
  if (m_lastPage < m_firstPage) {
    std::swap(m_firstPage, m_lastPage);
    SetField(kFirstPageId, m_firstPage);
    SetField(kLastPageId, m_lastPage);
  }
  try {
    // The range has to overlap the pages with figures, not lie inside them: with figures on pages
    // 2 to 5, a range of 4 to 9 passes, as 4 <= 5 and 9 >= 2. If this fails, or the last preview
    // did, the fields are still accepted as long as the document has figures.
    if (m_firstPage <= LastFigurePage() && m_lastPage >= StartFigurePage() && !m_previewFailed) {
      return true;
    }
    if (!DocumentHasNoFigures()) return true;
  } catch (...) {
    ReportCaughtError();
    return false;
  }
  ReportError(kGifPagesOutsideMessage, kPagesMessageButtons, nullptr);
  if (CBxDlgItem* first = FindItem(kFirstPageId)) first->SetFocus();
  return false;
}

// Starts from the size of the preview box, which stays the answer when there is nothing to measure
// or a call fails. The mode only chooses the paper's size as the source; a checked smallest-area
// button replaces that source below.
void CAnimatedGifDialog::ShowDefaultSize(int mode) {
  RECT box{};
  ::GetClientRect(::GetDlgItem(GetSafeHwnd(), static_cast<int>(kPreviewId)), &box);
  const double boxWidth = box.right - box.left;
  const double boxHeight = box.bottom - box.top;
  const CWaitCursor wait;
  double width = boxWidth;
  double height = boxHeight;
  try {
    const CDocumentProxy document;
    double w = document.GetAGifWidth();
    double h = document.GetAGifHeight();
    if (mode == kPaperMode) {
      const PrintableSize paper = PrintablePaperSize();
      w = paper.width;
      h = paper.height;
    }
    const int16_t first = static_cast<int16_t>(Field(kFirstPageId));
    if ((first >= StartFigurePage() && first <= LastFigurePage()) || !DocumentHasNoFigures()) {
      if (Checked(kMinimumAreaId)) {
        // The page range goes into the document before the smallest size is asked for, and it
        // stays there even if the dialog is cancelled later.
        document.SetAGifStartPage(first);
        document.SetAGifEndPage(static_cast<int16_t>(Field(kLastPageId)));
        w = document.GetAGifMinimumWidth();
        h = document.GetAGifMinimumHeight();
      }
      // A side of 0 has no proportion to keep: the box stands for it.
      if (w > 0 && h > 0) {
        // A picture smaller than the box on both sides keeps its own size and is not enlarged.
        if (boxWidth > w && h < boxHeight) {
          width = w;
          height = h;
        } else {
          // m is the new width, chosen by the longer side. In a box of 200 by 150, a picture of
          // 400 by 100 gets m = 200 and a height of 0.25 * 200 = 50. One of 100 by 400 gets m =
          // 150 * 100 / 400 = 37.5 and a height of 150, and ClampSide later cuts the width to 37.
          const double m = w > h    ? boxWidth
                           : w == h ? std::min(boxWidth, boxHeight)
                                    : boxHeight * w / h;
          height = std::min(std::trunc(h / w * m), boxHeight);
          width = std::min(boxWidth, m);
        }
      }
    }
  } catch (...) {
    ReportCaughtError();
  }
  settingSize_ = true;
  SetField(kWidthId, ClampSide(width));
  SetField(kHeightId, ClampSide(height));
  settingSize_ = false;
}

// The ratio comes from the source size and not from the two fields, so the cut fractions of
// repeated edits do not add up. When the source cannot be read a side stays 0, which FollowRatio
// takes as no ratio.
CAnimatedGifDialog::Proportion CAnimatedGifDialog::RatioBase() const {
  Proportion base;
  if (Checked(kMinimumAreaId)) {
    try {
      const CDocumentProxy document;
      base.width = document.GetAGifMinimumWidth();
      base.height = document.GetAGifMinimumHeight();
    } catch (...) {
      ReportCaughtError();
    }
    return base;
  }
  const PrintableSize paper = PrintablePaperSize();
  base.width = paper.width;
  base.height = paper.height;
  return base;
}

void CAnimatedGifDialog::FollowRatio(bool widthEdited) {
  if (settingSize_ || !Checked(kKeepRatioId)) return;
  const Proportion base = RatioBase();
  // Without both sides there is no ratio: the other field stays.
  if (!(base.width > 0 && base.height > 0)) return;
  // Without the flag, the event of the field written here would change the one the user is typing
  // in. With a base of 400 by 300, a width of 201 gives a height of 150, and following back from
  // 150 would turn the 201 into 200.
  settingSize_ = true;
  if (widthEdited) {
    SetField(kHeightId, ClampSide(Field(kWidthId) * base.height / base.width));
  } else {
    SetField(kWidthId, ClampSide(Field(kHeightId) * base.width / base.height));
  }
  settingSize_ = false;
}

BOOL CAnimatedGifDialog::OnWidthEdited(DISPPARAMS*) {
  FollowRatio(true);
  return TRUE;
}

BOOL CAnimatedGifDialog::OnHeightEdited(DISPPARAMS*) {
  FollowRatio(false);
  return TRUE;
}

// Draws the picture anew before writing the page, so that the sizes in the page's text belong to
// the file it shows.
void CAnimatedGifDialog::CheckInBrowser() {
  if (!ReadFields()) return;
  DrawPreview();
  ShowPreview();
  char16_t folder[kMostTempPath + 1] = {};
  const DWORD length = GetTempPathW(kMostTempPath, folder);
  if (length == 0 || length > kMostTempPath) return;
  m_htmlPath = std::u16string(folder) + kGifBrowserPageName;
  const std::optional<std::string> local = win::LinuxPathFromWindows(m_htmlPath);
  bool written = false;
  // The stream needs the Linux form of the path; a path that has none counts as not written.
  if (local) {
    std::ofstream page(*local, std::ios::binary | std::ios::trunc);
    page << BrowserPageText(m_width, m_height);
    // Flushed before the state is read, so that a write error that only shows when the buffer
    // empties is noticed. The stream closes at the end of this block, before the browser opens the
    // page.
    page.flush();
    written = page.good();
  }
  if (!written) {
    ReportError(kGifPageNotWrittenMessage, kPagesMessageButtons, nullptr);
    return;
  }
  CString browser;
  if (GetHtmlOpenCommand(browser) != 0 && !browser.IsEmpty()) {
    // A browser that cannot be found leaves the page to the program of its
    // type, as when no browser is named; one the shell has no program for
    // was reported already and is not tried again.
    const intptr_t answer = OpenWithShell(static_cast<const char16_t*>(browser), m_htmlPath);
    if (answer > kShellFailureLimit || answer == SE_ERR_NOASSOC) return;
  }
  OpenWithShell(m_htmlPath);
}

// The dialog stays open when the fields are refused or a call to the document fails; in the second
// case the values set before the failure are already stored. The pages and the transparent colour
// are not stored here and remain in the members for the caller.
void CAnimatedGifDialog::OnOK() {
  if (!ReadFields()) return;
  try {
    const CDocumentProxy document;
    document.SetAGifHeight(m_height);
    document.SetAGifWidth(m_width);
    document.SetAGifDelay(m_delay);
    document.SetAGifRatio(m_keepRatio != 0);
    document.SetAGifTransparent(m_transparent != 0);
    document.SetAGifMinimumRect(m_minimumRect != 0);
  } catch (...) {
    ReportCaughtError();
    return;
  }
  EndDialog(IDOK);
}

LRESULT CAnimatedGifDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) DeleteFileIfPresent(m_gifPath);
  // The clicks handled here end with 0 and do not reach the base class; other commands, and
  // WM_DESTROY after its clean-up, do.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kRefreshId: {
        const CWaitCursor wait;
        if (ReadFields()) {
          DrawPreview();
          ShowPreview();
        }
        return 0;
      }
      case kBrowserId:
        CheckInBrowser();
        return 0;
      // Choosing an area replaces both size fields but leaves the preview as it is until the next
      // refresh or browser check.
      case kMinimumAreaId:
        ShowDefaultSize(kMinimumAreaMode);
        return 0;
      case kPaperSizeId:
        ShowDefaultSize(kPaperMode);
        return 0;
      case kKeepRatioId:
        // Switching the ratio on fits the height to the present width; switching it off changes
        // neither field.
        if (Checked(kKeepRatioId)) FollowRatio(true);
        return 0;
      default:
        break;
    }
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

}  // namespace core
