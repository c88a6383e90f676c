/*
 * Keeps the slide show settings, runs the show on the document's view and stores the settings in
 * two file formats. The setters only store a value, and some raise m_reshowPending; ApplyNow later
 * carries the changes to a running show. Bind has to come first, since EnterSlideMode,
 * ExitSlideMode and ApplyNow give up without a document. m_inSlideMode and m_pView describe the
 * running show and are changed by entering and leaving it. Mouse strokes are passed to the marker
 * in one input mode only.
 */
#include "objectmodel/SlideSetup.h"

#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/SlideDocument.h"
#include "objectmodel/SlideSetupMembers.h"
#include "shared/Binding.h"
#include "shared/ByteOrder.h"

IMPLEMENT_DYNCREATE(CSlideSetup, CCmdTarget)

BEGIN_INTERFACE_MAP(CSlideSetup, CCmdTarget)
INTERFACE_PART(CSlideSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CSlideSetup::CSlideSetup()
    : m_xScript(this, &SlideSetupMemberTable()),
      effect_(shared::CreateBoundObject<CSlideEffect>()),
      background_(shared::CreateBoundObject<CSlideBackground>()),
      marker_(shared::CreateBoundObject<CSlideMarker>()) {}
CSlideSetup::~CSlideSetup() = default;

// The effect and the marker are replaced by new objects, while the background object stays and is
// attached to the new document. References taken earlier from GetEffect or GetMarker must not be
// used after this call.
void CSlideSetup::Bind(CDravDoc* document) {
  m_inSlideMode = false;
  m_reshowPending = false;
  m_playState = 0;
  m_values = Values{};
  m_pView = nullptr;
  m_pDocument = document;
  effect_.reset(shared::CreateBoundObject<CSlideEffect>());
  marker_.reset(shared::CreateBoundObject<CSlideMarker>());
  background_->Attach(document);
}

// With m_pDocument null, entering, leaving and applying all return early, so a setup that outlives
// its document no longer reaches for it.
void CSlideSetup::LetGoOfDocument() {
  m_pDocument = nullptr;
  background_->LetGoOfDocument();
}

namespace {

// The page given to EnterSlideMode is a 15-bit number.
constexpr int16_t kSlidePageSignBit = static_cast<int16_t>(0x8000);
constexpr int kWaitGuidanceOn = 1;
constexpr int kWaitGuidanceOff = 0;

// Offsets of the slide record's head.
constexpr size_t kSlideHeadInputMode = 4;
constexpr size_t kSlideHeadDisplayType = 8;
constexpr size_t kSlideHeadClickChangeable = 12;
constexpr size_t kSlideHeadRunAnimation = 16;
constexpr size_t kSlideHeadBaseColorWhite = 20;

// Offsets of the compact record, counted from its head's start.
constexpr size_t kCompactLength = 2;
constexpr size_t kCompactOne = 6;
constexpr size_t kCompactPenWidth = 10;
constexpr size_t kCompactColour = 12;
constexpr size_t kCompactBackground = 18;
constexpr size_t kCompactBackgroundAgain = 20;
constexpr size_t kCompactBaseColorWhite = 22;
constexpr size_t kCompactHasEffect = 24;
constexpr size_t kCompactEffect = 42;

// The pen size class of a pen width read from the compact record.
int32_t PenSizeClassOfWidth(int32_t width) {
  constexpr int32_t kSmallPenWidthLimit = 2;
  constexpr int32_t kMiddlePenWidthLimit = 7;
  // Width 2 gives class 1, 3 and 7 give class 2, and 8 gives class 3. These limits have to agree
  // with those in CSlideMarker::SetPenWidth, which sets the index again from the same width.
  if (width <= kSmallPenWidthLimit) return 1;
  if (width <= kMiddlePenWidthLimit) return 2;
  return 3;
}

bool IsSlideSetupChoice(int32_t value) { return value == 1 || value == 2; }

constexpr int32_t kSlideMarkerInputMode = 1;

}  // namespace

bool CSlideSetup::SetInputMode(int32_t mode) {
  if (!IsSlideSetupChoice(mode)) return false;
  m_values.inputMode = mode;
  return true;
}

bool CSlideSetup::SetDisplayType(int32_t type) {
  if (!IsSlideSetupChoice(type)) return false;
  m_values.displayType = type;
  // Raised without comparing with the old value, so setting the current type again is a way to
  // have the slide shown again.
  m_reshowPending = true;
  return true;
}

void CSlideSetup::SetBaseColorWhite(bool white) {
  const int32_t flag = white ? 1 : 0;
  // Compares the normalised flag, so a repeated value leaves m_reshowPending as it was.
  if (flag == m_values.baseColorWhite) return;
  m_values.baseColorWhite = flag;
  m_reshowPending = true;
}

bool CSlideSetup::BeginMarkerStroke(HWND pane, UINT keys, int x, int y) {
  // The same test guards all three stroke calls; false tells the pane that the marker did not take
  // the message.
  if (m_values.inputMode != kSlideMarkerInputMode) return false;
  marker_->BeginStroke(pane, keys, x, y);
  return true;
}

bool CSlideSetup::ContinueMarkerStroke(HWND pane, UINT keys, int x, int y) {
  if (m_values.inputMode != kSlideMarkerInputMode) return false;
  marker_->ContinueStroke(pane, keys, x, y);
  return true;
}

bool CSlideSetup::EndMarkerStroke(HWND pane) {
  if (m_values.inputMode != kSlideMarkerInputMode) return false;
  marker_->EndStroke(pane);
  return true;
}

// The flag is set before the view switches, as the show's mouse mode asks
// for it while the view starts the show; a switch that fails takes it back
// and forgets the view, so the next start is not refused for a show that
// never ran.
bool CSlideSetup::EnterSlideMode(int16_t page) {
  // A negative page has bit 15 set and is refused, as is a second start during a show.
  if ((page & kSlidePageSignBit) != 0 || m_inSlideMode || !m_pDocument) return false;
  ISlideDocument& document = SlideDocumentOf(m_pDocument);
  CDravView* view = document.GetSlideShowView();
  if (!view) return false;
  m_inSlideMode = true;
  m_pView = view;
  // Page numbers start at 1 and the back pages come before them: with 2 back pages, page 3 becomes
  // slot 5, and page 0 counts as page 1 and becomes slot 3.
  const int slot = (page != 0 ? page : 1) + document.GetSlideBackPageCount();
  try {
    document.FireSlideWaitGuidance(kWaitGuidanceOn);
    document.SwitchSlideShow(view, true, slot);
  } catch (...) {
    m_inSlideMode = false;
    m_pView = nullptr;
    document.FireSlideWaitGuidance(kWaitGuidanceOff);
    throw;
  }
  document.FireSlideWaitGuidance(kWaitGuidanceOff);
  document.SwitchSlideInputMode(page != 0 ? kSlideInputModeAtPage : kSlideInputModeFromStart);
  return true;
}

bool CSlideSetup::ExitSlideMode(bool restoreMode) {
  if (!m_inSlideMode || !m_pDocument || !m_pView) return false;
  ISlideDocument& document = SlideDocumentOf(m_pDocument);
  CDravView* view = m_pView;
  // Cleared before the view switches, so a nested call to ExitSlideMode during the switch returns
  // false instead of leaving twice.
  m_inSlideMode = false;
  try {
    document.FireSlideWaitGuidance(kWaitGuidanceOn);
    document.SwitchSlideShow(view, false, 0);
    background_->Release();
  } catch (...) {
    document.FireSlideWaitGuidance(kWaitGuidanceOff);
    throw;
  }
  document.FireSlideWaitGuidance(kWaitGuidanceOff);
  document.WithdrawSlideUpdateCode(kSlideUpdateCode);
  document.FireSlideRepeat();
  // The caller is already changing the input mode, so only the view is forgotten here.
  if (!restoreMode) {
    m_pView = nullptr;
    return true;
  }
  if (document.IsSlideHostNotifyMode()) {
    document.SwitchSlideInputMode(document.GetSlidePreviousInputMode());
  } else {
    document.PostSlideViewCommand(view, kSlideShowEndedCommand);
  }
  m_pView = nullptr;
  return true;
}

void CSlideSetup::ApplyNow() {
  if (!m_pDocument) return;
  ISlideDocument& document = SlideDocumentOf(m_pDocument);
  CDravView* view = document.GetSlideShowView();
  if (m_inSlideMode && view) {
    // Without a slide background the base is white whatever the setting says; baseColorWhite
    // decides only for the other kinds.
    const bool white =
        background_->GetKind() == CSlideBackground::kNone || m_values.baseColorWhite != 0;
    document.SetSlideBaseColour(view, white);
    // A request raised outside the show is not lost: it waits for the first ApplyNow during one.
    // The flag is cleared before the call, so a request raised while the slide is being shown
    // again is kept.
    if (m_reshowPending) {
      m_reshowPending = false;
      document.ShowSlideAgain(view);
    }
    document.RepaintActivePaneKeepingBackground();
  }
  document.MarkSlideSetupModified();
}

std::vector<uint8_t> CSlideSetup::WriteSlideRecord() {
  std::vector<uint8_t> bytes(kSlideRecordHeadBytes);
  uint8_t* head = bytes.data();
  shared::PutU32BE(head, kSlideRecordHeadBytes);
  shared::PutU32BE(head + kSlideHeadInputMode, static_cast<uint32_t>(m_values.inputMode));
  shared::PutU32BE(head + kSlideHeadDisplayType, static_cast<uint32_t>(m_values.displayType));
  shared::PutU32BE(head + kSlideHeadClickChangeable,
                   static_cast<uint32_t>(m_values.clickChangeable));
  shared::PutU32BE(head + kSlideHeadRunAnimation, static_cast<uint32_t>(m_values.runAnimation));
  shared::PutU32BE(head + kSlideHeadBaseColorWhite, static_cast<uint32_t>(m_values.baseColorWhite));
  // ReadSlideRecord finds each part by adding up the lengths of those before it, so this order
  // must match the order there. The marker starts at byte 24 and, being 28 bytes long, the effect
  // at byte 52.
  for (const std::vector<uint8_t>& part :
       {marker_->Write(), effect_->Write(), background_->Write()}) {
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

// The parts are read into copies first, so that a record that breaks off
// changes nothing.
uint32_t CSlideSetup::ReadSlideRecord(const uint8_t* bytes, size_t available) {
  if (available < kSlideRecordHeadBytes || shared::ReadU32BE(bytes) != kSlideRecordHeadBytes) {
    return 0;
  }
  size_t used = kSlideRecordHeadBytes;
  HeldObject<CSlideMarker> marker(shared::CreateBoundObject<CSlideMarker>());
  const uint32_t markerBytes = marker->Read(bytes + used, available - used);
  if (markerBytes == 0) return 0;
  used += markerBytes;
  HeldObject<CSlideEffect> effect(shared::CreateBoundObject<CSlideEffect>());
  const uint32_t effectBytes = effect->Read(bytes + used, available - used);
  if (effectBytes == 0) return 0;
  used += effectBytes;
  // The background is read into the live object, unlike the other two parts. It comes last, so
  // when it fails the values, the marker and the effect are still the old ones. Its result is
  // signed, and zero or less means failure.
  const int32_t backgroundBytes = background_->Read(bytes + used, available - used);
  if (backgroundBytes <= 0) return 0;
  used += static_cast<size_t>(backgroundBytes);
  m_values.inputMode = static_cast<int32_t>(shared::ReadU32BE(bytes + kSlideHeadInputMode));
  m_values.displayType = static_cast<int32_t>(shared::ReadU32BE(bytes + kSlideHeadDisplayType));
  m_values.clickChangeable =
      static_cast<int32_t>(shared::ReadU32BE(bytes + kSlideHeadClickChangeable));
  m_values.runAnimation = static_cast<int32_t>(shared::ReadU32BE(bytes + kSlideHeadRunAnimation));
  m_values.baseColorWhite =
      static_cast<int32_t>(shared::ReadU32BE(bytes + kSlideHeadBaseColorWhite));
  // From here on nothing can refuse the record, so the copies take the place of the current parts.
  marker_ = std::move(marker);
  effect_ = std::move(effect);
  return static_cast<uint32_t>(used);
}

std::vector<uint8_t> CSlideSetup::WriteCompactRecord() const {
  int32_t oldEffect = 0;
  // An effect without an older coding gives up the whole record; callers must expect an empty
  // vector.
  if (effect_->ConvertToOld(&oldEffect) == 0) return {};
  std::vector<uint8_t> bytes(kCompactRecordBytes, 0);
  uint8_t* b = bytes.data();
  shared::PutU16LE(b, kCompactRecordKind);
  shared::PutU32LE(b + kCompactLength, kCompactRecordBytes);
  shared::PutU16LE(b + kCompactOne, 1);
  shared::PutU16LE(b + kCompactPenWidth, static_cast<uint16_t>(marker_->GetPenWidth()));
  shared::PutU32LE(b + kCompactColour, marker_->GetColour());
  // The compact record counts background kinds from one lower: kind 1 is stored as 0, and
  // ReadCompactRecord adds the 1 again. The value is written twice, but only the first copy is
  // read back.
  const auto background = static_cast<uint16_t>(background_->GetKind() - 1);
  shared::PutU16LE(b + kCompactBackground, background);
  shared::PutU16LE(b + kCompactBackgroundAgain, background);
  shared::PutU16LE(b + kCompactBaseColorWhite, static_cast<uint16_t>(m_values.baseColorWhite));
  shared::PutU16LE(b + kCompactHasEffect, effect_->GetIndex() != 0 ? 1 : 0);
  shared::PutU32LE(b + kCompactEffect, static_cast<uint32_t>(oldEffect));
  return bytes;
}

uint32_t CSlideSetup::ReadCompactRecord(const uint8_t* body, size_t available) {
  const size_t bodyBytes = kCompactRecordBytes - kCompactHeadBytes;
  if (available < bodyBytes) return 0;
  // The offsets count from the head, which the caller has read already.
  auto at = [body](size_t offset) { return body + (offset - kCompactHeadBytes); };
  // For example, offset 22 of the record is body + 16, since the 6 bytes of the head are not in
  // body.
  m_values.baseColorWhite = shared::ReadI16LE(at(kCompactBaseColorWhite));
  const int32_t width = shared::ReadI16LE(at(kCompactPenWidth));
  marker_->SetType(CSlideMarker::kPen);
  // The class goes first as a fallback for a negative width: -3 gives class 1 and so width 1, and
  // SetPenWidth then refuses -3 and leaves that standing. For any other width SetPenWidth replaces
  // the class's width with the exact one.
  marker_->SetPenSizeIndex(PenSizeClassOfWidth(width));
  marker_->SetPenWidth(width);
  marker_->SetColour(shared::ReadU32LE(at(kCompactColour)));
  effect_->ConvertFromOld(static_cast<int32_t>(shared::ReadU32LE(at(kCompactEffect))));
  background_->SetKind(shared::ReadI16LE(at(kCompactBackground)) + 1);
  return static_cast<uint32_t>(bodyBytes);
}

void CSlideSetup::CopySettingsFrom(const CSlideSetup& source) {
  if (&source == this) return;
  m_values = source.m_values;
  // The effect and the marker are copied through their own records, so a setting missing from
  // Write would not reach the new document. The background is copied setting by setting instead,
  // and a new one has to be added below.
  const std::vector<uint8_t> effect = source.GetEffect().Write();
  effect_->Read(effect.data(), effect.size());
  const std::vector<uint8_t> marker = source.GetMarker().Write();
  marker_->Read(marker.data(), marker.size());
  const CSlideBackground& from = source.GetBackground();
  background_->SetKind(from.GetKind());
  background_->SetColour(from.GetColour());
  background_->SetArrangement(from.GetArrangement());
  background_->SetPath(from.GetPath().c_str());
  if (background_->GetGradation()) background_->GetGradation()->CopyFrom(from.GetGradation());
}

CSlideSetup* CreateSlideSetupObject(CDravDoc* document) {
  CSlideSetup* object = shared::CreateBoundObject<CSlideSetup>();
  // Binding comes before the object is handed out, so the caller gets a setup that already knows
  // its document.
  object->Bind(document);
  return object;
}
