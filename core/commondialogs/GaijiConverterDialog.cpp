/*
 * Runs the converter's dialog: the chosen kind sets labels, messages and file types, and OnConvert
 * checks the fields before it hands them to the outside control. The control is reached through
 * control_, which OnInitDialog creates, so no handler that uses it may run earlier. The control
 * holds the total and the step of a conversion; OnProgress reads both back on each event and moves
 * the bar. The two registration dialogs run modally on top of this one.
 */
#include "GaijiConverterDialog.h"

#include <algorithm>

#include "FileAccess.h"
#include "GaijiControls.h"
#include "GaijiDialogParts.h"
#include "GaijiNames.h"
#include "GaijiRegistrationDialogs.h"
#include "PathUtilities.h"
#include "outside/GaijiControlMembers.h"
#include "win/Dialog.h"
#include "win/ProgressBar.h"
#include "win/Text.h"

IMPLEMENT_DYNAMIC(CGaijiConverterDialog, CBxDialog)

BEGIN_MESSAGE_MAP(CGaijiConverterDialog, CBxDialog)
ON_BN_CLICKED(CGaijiConverterDialog::kFullWidthId, OnKind)
ON_BN_CLICKED(CGaijiConverterDialog::kHalfWidthId, OnKind)
ON_BN_CLICKED(CGaijiConverterDialog::kSourcePickId, OnPickSource)
ON_BN_CLICKED(CGaijiConverterDialog::kOutputPickId, OnPickOutput)
ON_BN_CLICKED(CGaijiConverterDialog::kConvertId, OnConvert)
ON_BN_CLICKED(CGaijiConverterDialog::kStandardRegistrationId, OnStandardRegistration)
ON_BN_CLICKED(CGaijiConverterDialog::kExtendedRegistrationId, OnExtendedRegistration)
ON_BN_CLICKED(CGaijiConverterDialog::kEndId, OnEnd)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CGaijiConverterDialog, CBxDialog)
ON_EVENT(CGaijiConverterDialog, CGaijiConverterDialog::kConverterId, outside::kConverterProgress,
         OnProgress)
END_EVENTSINK_MAP()

namespace {

// What each progress event of the converter moves the bar by: the
// control counts a hundred units of work per full-width character and one
// per half-width character.
constexpr long kHalfWidthStep = 1;
// Makes one event count for one full-width character: with 20 of them the total is 2000 and each
// event moves the bar by 100.
constexpr long kFullWidthStep = 100;

// The order must match DotSizeOfItem, which computes the size from the item's index and not from
// its text: index 2 is 24 dots, (2 + 1) x 8.
constexpr const char16_t* kDotSizeTexts[core::gaiji::kDotSizeItems] = {
    u"最大", u"16ドット", u"24ドット", u"32ドット", u"40ドット", u"48ドット"};

using core::gaiji::FileExists;
using core::gaiji::Refused;
using core::gaiji::ResourceText;
using core::gaiji::ShowMessage;

}  // namespace

CGaijiConverterDialog::CGaijiConverterDialog(CWnd* parent) : CBxDialog(kTemplateId, parent) {}

// Defined here because the header only declares CxbwGijCVCtrlWrap, and the unique_ptr needs the
// complete type to delete it.
CGaijiConverterDialog::~CGaijiConverterDialog() = default;

BOOL CGaijiConverterDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  // The wrapper is created even when the dialog has no such control; it is then unbound and its
  // calls give their fallbacks, so control_ itself is not null afterwards.
  control_ = std::make_unique<CxbwGijCVCtrlWrap>(::GetDlgItem(m_hWnd, kConverterId));
  SendTo(kFullWidthId, BM_SETCHECK, BST_CHECKED, 0);
  SendTo(kHalfWidthId, BM_SETCHECK, BST_UNCHECKED, 0);
  for (const char16_t* text : kDotSizeTexts) {
    SendTo(kDotSizeId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  SendTo(kDotSizeId, CB_SETCURSEL, 0, 0);
  // Setting a check by message sends no click notification, so the labels and buttons are brought
  // in line with the initial kind by hand.
  OnKind();
  return TRUE;
}

// The half-width button alone decides the kind. If it is missing, SendTo gives 0, which reads as
// unchecked and so as full-width.
bool CGaijiConverterDialog::HalfWidth() {
  return SendTo(kHalfWidthId, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Only for messages that come in pairs: kSourceMissing, 0x0401028C, becomes 0x0401028D for
// half-width. kConfirmFaceName and kConverted are shown without it, since kConfirmFaceName + 1 is
// already kConvertFailed.
uint32_t CGaijiConverterDialog::ForKind(uint32_t fullWidthMessage) {
  return HalfWidth() ? fullWidthMessage + 1 : fullWidthMessage;
}

LRESULT CGaijiConverterDialog::SendTo(UINT id, UINT message, WPARAM wParam, LPARAM lParam) {
  CBxDlgItem* item = FindItem(id);
  return item ? item->SendMessage(message, wParam, lParam) : 0;
}

std::u16string CGaijiConverterDialog::Text(UINT id) { return core::gaiji::FieldText(*this, id); }

void CGaijiConverterDialog::SetText(UINT id, const std::u16string& text) {
  core::gaiji::SetFieldText(*this, id, text);
}

void CGaijiConverterDialog::SetLabel(UINT id, const std::u16string& text) {
  if (CBxDlgItem* item = FindItem(id)) item->SetWindowText(text.c_str());
}

void CGaijiConverterDialog::FocusField(UINT id, bool select) {
  CBxDlgItem* item = FindItem(id);
  if (!item) return;
  item->SetFocus();
  if (select) ::SendMessageW(::GetDlgItem(m_hWnd, static_cast<int>(id)), EM_SETSEL, 0, -1);
}

void CGaijiConverterDialog::OnKind() {
  const bool half = HalfWidth();
  for (UINT id : {kStandardRegistrationId, kExtendedRegistrationId}) {
    if (CBxDlgItem* button = FindItem(id)) button->EnableWindow(!half);
  }
  SetLabel(kSourceLabelId, ResourceText(half ? kHalfWidthSourceLabel : kFullWidthSourceLabel));
  SetLabel(kOutputLabelId, ResourceText(half ? kHalfWidthOutputLabel : kFullWidthOutputLabel));
}

void CGaijiConverterDialog::OnPickSource() {
  core::gaiji::PickFileInto(*this, kSourceId, core::gaiji::kSourcePicker);
}

// The two output pickers differ in extension and title but share one record path, so both kinds
// continue from the same kept state.
void CGaijiConverterDialog::OnPickOutput() {
  core::gaiji::PickFileInto(*this, kOutputId,
                            HalfWidth() ? core::gaiji::kHalfWidthOutputPicker
                                        : core::gaiji::kFullWidthOutputPicker);
}

// Checks in a fixed order and stops at the first refusal, before the control has been given
// anything. Names are normalised first because the face name, the existence checks and the control
// all work on the normalised paths.
void CGaijiConverterDialog::OnConvert() {
  using namespace core::gaiji;
  const bool half = HalfWidth();
  // Read once, so that relative source and output names are resolved against the same folder.
  const std::string folder = core::paths::ProcessCurrentFolder();
  const std::u16string source = NormalizeGaijiFileName(Text(kSourceId), kSourceExtension, folder);
  // Written back before the check, so the field shows the full path that is used, or becomes empty
  // when the text cannot name a file.
  SetText(kSourceId, source);
  if (source.empty()) {
    ShowMessage(ForKind(kNoSource));
    FocusField(kSourceId, false);
    return;
  }
  const std::u16string output =
      NormalizeGaijiFileName(Text(kOutputId), OutputExtension(half), folder);
  SetText(kOutputId, output);
  if (output.empty()) {
    ShowMessage(ForKind(kNoOutput));
    FocusField(kOutputId, true);
    return;
  }
  const FaceNameProposal face =
      ProposeFaceName(Text(kFaceNameId), source, half, ResourceText(kFacePrefixString));
  // Asked only for a derived name. On agreement the name goes into the field, so the next
  // conversion finds it typed and does not ask again; on refusal the field stays empty.
  if (face.derived && Refused(ShowMessage(kConfirmFaceName, face.name))) {
    FocusField(kFaceNameId, false);
    return;
  }
  SetText(kFaceNameId, face.name);
  if (!FileExists(source)) {
    ShowMessage(ForKind(kSourceMissing));
    FocusField(kSourceId, false);
    return;
  }
  // Only the folder has to exist, as the output file itself is about to be created.
  if (!core::files::FolderExists(core::paths::GetFolderPart(win::WideToAnsiLenient(output)))) {
    ShowMessage(ForKind(kFolderMissing));
    FocusField(kOutputId, false);
    return;
  }
  bool exists = false;
  // Full-width checks three files, so an old .TTF or .EUF beside a new .TTE name also brings up
  // the question, which is asked once for all of them.
  for (const std::u16string& file : ConvertedFiles(output, half)) exists = exists || FileExists(file);
  if (exists && Refused(ShowMessage(ForKind(kOutputExists)))) {
    FocusField(kOutputId, false);
    return;
  }
  // The settings go in before Total is read for the bar's range and before Convert starts.
  control_->SetSourceFile(source);
  control_->SetOutputFile(output);
  control_->SetFaceName(face.name);
  control_->SetHalfWidth(half ? 1 : 0);
  control_->SetDotSize(DotSizeOfItem(static_cast<int>(SendTo(kDotSizeId, CB_GETCURSEL, 0, 0))));
  // A total below zero from the control is taken as no work to show.
  SendTo(kProgressId, PBM_SETRANGE32, 0, std::max<long>(control_->Total(), 0));
  SendTo(kProgressId, PBM_SETPOS, 0, 0);
  // Must precede Convert, since OnProgress asks the control for this step at each event.
  control_->SetStep(half ? kHalfWidthStep : kFullWidthStep);
  if (control_->Convert() != 0) {
    ShowMessage(ForKind(kConvertFailed));
  } else {
    ShowMessage(kConverted, control_->DoneText());
  }
  // Empties the bar after a failure as well as after a success.
  SendTo(kProgressId, PBM_SETPOS, 0, 0);
}

// Takes no arguments from the event: total and step come from the control, the position from the
// bar itself.
BOOL CGaijiConverterDialog::OnProgress(DISPPARAMS*) {
  const long total = std::max<long>(control_->Total(), 0);
  const long step = control_->Step();
  const long position = static_cast<long>(SendTo(kProgressId, PBM_GETPOS, 0, 0));
  // Never beyond the total, also for a step that would wrap; a step that
  // is not forward moves nothing.
  if (step <= 0) return TRUE;
  // Comparing with the remaining distance avoids an addition that could overflow. With total 1000
  // and step 100, position 300 goes to 400, while 950 goes to 1000.
  const long next = step < total - position ? position + step : total;
  SendTo(kProgressId, PBM_SETPOS, static_cast<WPARAM>(next), 0);
  return TRUE;
}

void CGaijiConverterDialog::OnStandardRegistration() {
  // The output field is passed as it stands; after a conversion it holds the full path of the new
  // font, ready to be registered.
  CGaijiStandardRegistrationDialog registration(Text(kOutputId), this);
  registration.DoModal();
}

void CGaijiConverterDialog::OnExtendedRegistration() {
  CGaijiExtendedRegistrationDialog registration(this);
  registration.DoModal();
}

void CGaijiConverterDialog::OnEnd() { CBxDialog::OnOK(); }
