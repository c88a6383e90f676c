#include "shell/DravDoc.h"

#include <algorithm>
#include <cmath>

#include "objectmodel/attributes/Border.h"
#include "shell/ComponentIds.h"
#include "shell/services/DocumentError.h"
#include "shell/DocumentUnits.h"
#include "shell/DravControlApp.h"
#include "shell/DravDocMembers.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "interaction/DropTargetHelper.h"
#include "edit/EditStateBlock.h"
#include "edit/SelectionGrayout.h"
#include "geometry/FigureMeasure.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/MouseMode.h"
#include "shell/OleOperationStates.h"
#include "objectmodel/PageSetup.h"
#include "objectmodel/Range.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionSummary.h"
#include "objectmodel/SlideSetup.h"
#include "text/TextFrameEditor.h"
#include "edit/UndoManager.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmOptions.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwmisc32/MiscBlock.h"
#include "bwpre/AutomationObject.h"
#include "bwpre/Errors.h"
#include "shell/resources/resource.h"
#include "ruzare/PrinterDialog.h"
#include "zidu/OleFactory.h"
#include "view/EditPane.h"
#include "shell/DocumentMacroCommands.h"
#include "files/DravDocMacrosSite.h"
#include "commands/CommandMethodContext.h"
#include "files/DocFileTool.h"
#include "files/DravDocFile.h"
#include "files/FigureEditRecord.h"

IMPLEMENT_DYNCREATE(CDravDoc, COleUtlDoc)

namespace {

constexpr int kInputModeSelect = 1;
// The store option a document's store is opened with.
constexpr int kDocumentStoreOption = 1;
// The numbered selection modes.
constexpr int kFirstSelectionModeType = 23;
constexpr int kLastSelectionModeType = 43;
constexpr int kCurrentSelection = 0;
constexpr size_t kModeBufferBytes = 10;
constexpr SIZE kNaturalExtentHimetric{DocumentExtents::kNaturalHimetric,
                                      DocumentExtents::kNaturalHimetric};

constexpr int32_t kMillimetreScale = 40;
constexpr int32_t kInchScale = 1016;
constexpr size_t kMaxUnitNameUnits = 9;

// Application unit words that name the inch and the custom unit.
constexpr uint16_t kAppUnitInch = 2;
constexpr uint16_t kAppUnitCustom = 3;

constexpr uint32_t kTableHeaderBytes = 16;
constexpr int32_t kMaxWorkSpaceLength = 48000;
constexpr uint16_t kBackPageInputPlanes = 8192;
constexpr uint16_t kPageInputPlanes = 1;

DocumentUserUnit UnitFromApplication(uint16_t word) {
  if (word == kAppUnitInch) return DocumentUserUnit::kInch;
  if (word == kAppUnitCustom) return DocumentUserUnit::kCustom;
  return DocumentUserUnit::kMillimetre;
}

FDMPAGESET* AsStorePageSet(shared::PageSetRecord* pageSet) {
  static_assert(sizeof(FDMPAGESET) == sizeof(shared::PageSetRecord));
  return reinterpret_cast<FDMPAGESET*>(pageSet);
}

}  // namespace

BEGIN_INTERFACE_MAP(CDravDoc, COleUtlDoc)
INTERFACE_PART(CDravDoc, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CDravDoc::CDravDoc() : m_xScript(this, &DravDocDescriptor()), app_(&TheDravApp()) {
  app_->NoteDocumentCreated();
  m_sizeExtent = kNaturalExtentHimetric;
  app_->TakeUnsetCursorShape();
}

// The document is the application's active one while it tears down, so
// that what its objects do on release works on it; the activation's own
// steps (ending another document's text editing, the selection summary)
// do not run for a document that is going away.
CDravDoc::~CDravDoc() {
  CDravDoc* previous = app_->ExchangeActiveDocument(this);
  ReleaseData();
  app_->UnbindSharedObjects(this);
  app_->ExchangeActiveDocument(previous == this ? nullptr : previous);
  if (controlSite_) controlSite_->Release();
}

// The document's data is made when the container first gives the control
// its site. A document error cannot leave through the container's call: it
// goes back as an automation error with the run time's result code.
void CDravDoc::OnSetClientSite() {
  if (!HasCustomAmbientSite()) hostedByApplication_ = 0;
  if (controlSite_) controlSite_->Release();
  controlSite_ = nullptr;
  controlSiteQueried_ = false;
  try {
    InitializeData();
  } catch (const CSprException& e) {
    ThrowError(static_cast<SCODE>(e.Result()), u"");
  }
}

COleUtlView* CDravDoc::CreateEditView() {
  if (!CanCreateEditView()) AfxThrowOleException(E_UNEXPECTED);
  auto* view = static_cast<CDravView*>(RUNTIME_CLASS(CDravView)->CreateObject());
  if (!view) AfxThrowMemoryException();
  if (CDravItemContainer* items = GetItemContainer()) items->DeactivateActiveItem();
  if (!view->AttachToDocument(this)) {
    view->InternalRelease();
    AfxThrowOleException(E_FAIL);
  }
  if (app_->GetActiveDocument() == this && selection_) selection_->HideSelection();
  CTextFrameEditor::RefreshCommandStates(this);
  if (figureEditExecution_ == 1) {
    PostUpdateCode(kFigureEditEnterCode);
    CancelUpdateCode(kFigureEditLeaveCode);
  } else {
    PostUpdateCode(kFigureEditLeaveCode);
    CancelUpdateCode(kFigureEditEnterCode);
  }
  return view;
}

HRESULT CDravDoc::InitNewStorage(IStorage* storage) {
  HRESULT hr = COleUtlDoc::InitNewStorage(storage);
  if (FAILED(hr)) return hr;
  InitializeData();
  if (IsRunEmbedded()) {
    PostUpdateCode(GetContainerFlag26() ? kEmbeddedFullEditingCode : kEmbeddedCode);
  }
  return S_OK;
}

void CDravDoc::SetMacroHolder(std::unique_ptr<CDravDocMacrosSite> holder) {
  macros_ = std::move(holder);
  // The holder asks about older macros through the document's inquiry.
  if (macros_) macros_->SetInquiry([this](int32_t message) { return FireInquire(message, 1, 1); });
}

bool CDravDoc::AreMacrosDirty() const { return macros_ && macros_->IsDirty(); }

bool CDravDoc::HasContent() {
  const auto named = [](const auto& names) {
    return std::any_of(names.begin(), names.end(), [](const auto& n) { return !n.empty(); });
  };
  // Pages of older documents carry names of their own.
  const bool pageNamed =
      std::any_of(planeSettings_.begin(), planeSettings_.end(), [](const PagePlaneSettings& page) {
        return page.GetName() && !page.GetName()->empty();
      });
  return (macros_ && macros_->GetCount() > 0) || HasFigures() || GetAssistLineCount() != 0 ||
         GetViewObjectCount() != 0 || named(memberState_.planeNames) ||
         named(memberState_.backPageNames) || pageNamed;
}

int CDravDoc::InitializeData() {
  if (dataInitialised_) return 0;
  ApplyDataDefaults();
  CreateData();
  dataInitialised_ = true;
  CreateItemContainerOnce();
  const SIZE pixels = HimetricToScreenPixels(extents_.natural);
  extents_.display = pixels;
  extents_.baseZoom = pixels;
  extents_.editArea = pixels;
  ClearModified(true);
  return 0;
}

void CDravDoc::ApplyDataDefaults() {
  zoomBase_ = kZoomBase;
  pages_ = kNewDocumentPages;
  backPages_ = kNewDocumentBackPages;
  coordinates_ = DocumentCoordinateState{};
  inputMode_ = 0;
  previousInputMode_ = 0;
  ownsPageSet_ = true;
  lastInputPoint_ = {kPageOrigin, kPageOrigin};
  lastInputCompanion_ = {kPageOrigin - 1, kPageOrigin - 1};
}

// Builds the document's objects in order; when a step fails, what was built
// is released again (ReleaseCreatedData) and the error passed on.
void CDravDoc::CreateData() {
  try {
    file_ = std::make_unique<CDravDocFile>(this);
    file_->Reset(1);
    fileTool_ = std::make_unique<CDocFileTool>(this);
    store_ = CreateFigureStore();
    if (!store_) ThrowDocumentError(kErrNotConnected);
    FdmSetStoreOption(store_, kDocumentStoreOption, 1);
    CreatePageSet(&pageSet_, pages_, backPages_);
    InitNewDocumentState();
    overlays_ = std::make_unique<CModeOverlayManager>(this);
    selection_ = CreateSelectionManager();
    // The manager's own failure (0x2020BC2) is, to the document's creator,
    // a document that could not be made, as is a manager without its
    // selection overlay.
    BOOL ready = FALSE;
    try {
      ready = selection_->Initialize();
    } catch (const CSprException&) {
      ThrowDocumentError(kErrNotConnected);
    }
    if (!ready) ThrowDocumentError(kErrNotConnected);
    undo_ = CreateUndoManager();
    if (!undo_->CreateLists()) ThrowDocumentError(kErrNotConnected);
    CreateMacroCommands();
    modeBuffer_ = std::make_unique<uint8_t[]>(kModeBufferBytes);
    SetInputMode(kInputModeSelect);
    editState_ = std::make_unique<EditStateBlock>();
    if (!InitEditState(*editState_)) ThrowDocumentError(kErrNotConnected);
  } catch (...) {
    ReleaseCreatedData();
    throw;
  }
}

HFDM CDravDoc::CreateFigureStore() { return FdmCreateStore(); }

std::unique_ptr<CSelectionManager> CDravDoc::CreateSelectionManager() {
  return std::make_unique<CSelectionManager>(this);
}

std::unique_ptr<CUndoManager> CDravDoc::CreateUndoManager() {
  return std::make_unique<CUndoManager>(this);
}

bool CDravDoc::InitEditState(EditStateBlock& block) { return block.Init(this, undo_.get(), true); }

// What a failed data creation built goes in this order: file object, file
// tool, store, page set, overlay list, selection manager, undo manager, mode
// buffer, text-frame editor, edit state block. The installed mode works on
// the selection, the overlays and the undo manager, so it ends before any
// of them goes. What the new-document state made (page setup, tables,
// slide setup) stays for the destructor.
void CDravDoc::ReleaseCreatedData() {
  EndInputMode();
  file_.reset();
  fileTool_.reset();
  ReleaseMacroCommands();
  if (store_) FdmDestroyStore(store_);
  store_ = nullptr;
  FreePageSet(&pageSet_);
  // The selection manager releases its overlays through the overlay
  // manager, so it goes first.
  selection_.reset();
  if (overlays_) overlays_->RemoveAll();
  overlays_.reset();
  undo_.reset();
  modeBuffer_.reset();
  textEditor_.reset();
  if (editState_) editState_->Release();
  editState_.reset();
}

void CDravDoc::ReleaseData() {
  EndInputMode();
  if (editState_) editState_->Release();
  editState_.reset();
  textEditor_.reset();
  selection_.reset();
  if (overlays_) overlays_->RemoveAll();
  overlays_.reset();
  ReleaseMacroCommands();
  undo_.reset();
  dropHandler_.reset();
  modeBuffer_.reset();
  codeQueue_.Drain([](uint32_t) {});
  planeSettings_.clear();
  if (ownsPageSet_) FreePageSet(&pageSet_);
  if (scratchCreated_) FreePageSet(&scratchPageSet_);
  scratchCreated_ = false;
  // The work page set is the scratch page set, freed above.
  memberState_.workPageSetCreated = false;
  for (uint32_t* table : {&assistLineTable_, &viewObjectTable_}) {
    if (*table) MiscBlockFree(*table);
    *table = 0;
  }
  ReleaseSubObjects();
  if (renderingView_ && store_) FdmCloseView(store_, renderingView_);
  renderingView_ = 0;
  if (store_) FdmDestroyStore(store_);
  store_ = nullptr;
  fileTool_.reset();
  figureEdit_.reset();
  file_.reset();
  if (itemContainer_) itemContainer_->Detach();
  itemContainer_.reset();
}

int CDravDoc::CreatePageSet(shared::PageSetRecord* pageSet, int pages, int backPages) {
  if (!FdmCreatePageSet(store_, AsStorePageSet(pageSet), pages + backPages + 2, backPages)) {
    ThrowDocumentError(kErrNotConnected);
  }
  if (pageSet == &pageSet_) PostUpdateCode(kEmptyDocumentCode);
  return 1;
}

// The page set parts controls are handed (WorkWMM) is the scratch page set
// the part pastes (2051, 2052) and the reference commands read: a part a
// control loads there is the part they place.
const shared::PageSetRecord& CDravDoc::GetWorkPageSet() {
  GetScratchPageSet(&memberState_.workPageSet, 0);
  memberState_.workPageSetCreated = true;
  return memberState_.workPageSet;
}

int CDravDoc::FreePageSet(shared::PageSetRecord* pageSet) {
  if (store_) FdmRefreshPageInfo(store_, AsStorePageSet(pageSet));
  int result = 1;
  for (uint32_t& block : pageSet->blocks) {
    if (block) result = MiscBlockFree(block);
    block = 0;
  }
  return result;
}

// The state every new document starts from: the application's coordinate
// system, its page setup (or the built-in one) and slide setup, the print
// style, the per-page plane settings and the emptied tables.
bool CDravDoc::InitNewDocumentState(bool unconditional) {
  if (!unconditional && loadedState_ != 0) return true;
  const CoordinateDefaults& defaults = app_->GetCoordinateDefaults();
  coordinates_.originX = defaults.originX;
  coordinates_.originY = defaults.originY;
  coordinates_.xReversed = defaults.xDirection != 1;
  coordinates_.yReversed = defaults.yDirection != 1;
  coordinates_.unit = UnitFromApplication(defaults.unit);
  coordinates_.customScale = defaults.customScale;
  coordinates_.unitSubMode = defaults.unitSubMode;
  coordinates_.secondScale = 1200;
  std::u16string name(defaults.customUnitName.View());
  coordinates_.unitName = name.substr(0, kMaxUnitNameUnits);

  CPageSetup* pageSetup = GetPageSetup();
  if (const CDravControlApp::PageSetupBlock* block = app_->GetPageSetupBlock()) {
    pageSetup->ReadBlock(*block);
  } else {
    pageSetup->ResetToDefaults();
  }

  const bool fullMargins = (!IsInplaceServer() && !IsRunEmbedded()) || GetContainerFlag26();
  printStyle_ = NewDocumentPrintStyle(fullMargins);
  pageSetup->RefreshPrinterArea(pageSetup->m_values.paper);
  TakeWorkSpaceLengths(app_->Settings().newDocumentWorkSpaceLengths);
  UpdateUnitDigits();
  perPagePlaneSettings_ = app_->Settings().pageRegistration != 0 ? 1 : 0;
  memberState_.pageRegist = perPagePlaneSettings_;
  ResetPagePlaneSettings();
  const bool viewObjects = ResetTable(&viewObjectTable_);
  const bool assistLines = ResetTable(&assistLineTable_);
  GetSlideSetup()->CopySettingsFrom(*app_->GetSlideSetupTemplate());
  return viewObjects && assistLines;
}

// Empties a table's block (making it when there is none) and writes the
// zero header; false when the block cannot be made or take the header.
// The application's work-space lengths are taken only when every one lies
// in 0 to 48000 document units (12 m).
void CDravDoc::TakeWorkSpaceLengths(const std::array<int32_t, 4>& lengths) {
  const bool valid = std::all_of(lengths.begin(), lengths.end(), [](int32_t length) {
    return length >= 0 && length <= kMaxWorkSpaceLength;
  });
  if (valid) workSpaceLengths_ = lengths;
}

bool CDravDoc::ResetTable(uint32_t* block) {
  if (*block) {
    MiscBlockClear(*block);
  } else {
    *block = MiscBlockCreate(0, 1);
    if (!*block) return false;
  }
  if (block == &viewObjectTable_ && app_->GetActiveDocument() == this) {
    PostUpdateCode(kViewObjectsCode);
  }
  const uint8_t header[kTableHeaderBytes] = {};
  return MiscBlockInsert(*block, 0, kTableHeaderBytes, header) == kTableHeaderBytes;
}

void CDravDoc::ResetPagePlaneSettings() {
  planeSettings_.assign(backPages_ + pages_, PagePlaneSettings{});
  for (int i = 0; i < backPages_; ++i) planeSettings_[i].SetInputPlane(kBackPageInputPlanes);
  for (int i = backPages_; i < backPages_ + pages_; ++i) {
    planeSettings_[i].SetInputPlane(kPageInputPlanes);
  }
  extraPlaneSettings_ = PagePlaneSettings{};
  extraPlaneSettings_.SetInputPlane(kPageInputPlanes);
  // Adopted after the defaults are set, so that setting them reaches no pane.
  for (PagePlaneSettings& settings : planeSettings_) settings.document = this;
  extraPlaneSettings_.document = this;
}

int32_t CDravDoc::UnitScale(int unit, bool reversed) const {
  const int chosen = unit == -1 ? static_cast<int>(coordinates_.unit) : unit;
  int32_t scale = kMillimetreScale;
  if (chosen == static_cast<int>(DocumentUserUnit::kInch)) scale = kInchScale;
  if (chosen == static_cast<int>(DocumentUserUnit::kCustom)) {
    scale = static_cast<int32_t>(coordinates_.customScale);
  }
  return reversed ? -scale : scale;
}

int32_t CDravDoc::GetUnitScaleX(int unit) const { return UnitScale(unit, coordinates_.xReversed); }
int32_t CDravDoc::GetUnitScaleY(int unit) const { return UnitScale(unit, coordinates_.yReversed); }

double CDravDoc::ToUserXReal(int32_t x) const {
  const double scale = GetUnitScaleX();
  if (!coordinates_.xReversed)
    return (double(x) - (double(coordinates_.originX) + kPageOrigin)) / scale;
  return (double(x) - kPageOrigin + coordinates_.originX - GetPageWidth()) / scale;
}

double CDravDoc::ToUserYReal(int32_t y) const {
  const double scale = GetUnitScaleY();
  if (!coordinates_.yReversed)
    return (double(y) - (double(coordinates_.originY) + kPageOrigin)) / scale;
  return (double(y) - kPageOrigin + coordinates_.originY - GetPageHeight()) / scale;
}

double CDravDoc::FromUserXReal(double value) const {
  const bool reversed = coordinates_.xReversed;
  return GetUnitScaleX() * value + kPageOrigin + (reversed ? GetPageWidth() : 0) +
         coordinates_.originX * (reversed ? -1.0 : 1.0);
}

double CDravDoc::FromUserYReal(double value) const {
  const bool reversed = coordinates_.yReversed;
  return GetUnitScaleY() * value + kPageOrigin + (reversed ? GetPageHeight() : 0) +
         coordinates_.originY * (reversed ? -1.0 : 1.0);
}

int32_t CDravDoc::FromUserX(double value) const { return RoundToInt32(FromUserXReal(value)); }
int32_t CDravDoc::FromUserY(double value) const { return RoundToInt32(FromUserYReal(value)); }

double CDravDoc::LengthToUser(int32_t length) const {
  return length / std::fabs(static_cast<double>(GetUnitScaleX()));
}

double CDravDoc::LengthFromUser(double length) const {
  return length * std::fabs(static_cast<double>(GetUnitScaleX()));
}

// Millimetres show 4, 4 and 1 digits, inches 3, 3 and 2; a custom unit
// shows as many integer digits as the page's longest length needs (at most
// 4) and the decimals that are left of five places.
void CDravDoc::UpdateUnitDigits() {
  uint16_t* digits = coordinates_.digits;
  switch (coordinates_.unit) {
    case DocumentUserUnit::kMillimetre:
      digits[0] = 4, digits[1] = 4, digits[2] = 1;
      return;
    case DocumentUserUnit::kInch:
      digits[0] = 3, digits[1] = 3, digits[2] = 2;
      return;
    case DocumentUserUnit::kCustom:
      break;
  }
  int shown = 0;
  int places = 0;
  ScaleDigits(std::max<int32_t>(1, static_cast<int32_t>(coordinates_.customScale)), &shown,
              &places);
  digits[0] = digits[1] = static_cast<uint16_t>(shown);
  digits[2] = static_cast<uint16_t>(places);
}

void CDravDoc::OnUnitChanged() {
  if (inputMode_ == kMeasureInputMode) CFigureMeasure(this).ShowValues();
}

CDravView* CDravDoc::ViewWithWindow() const {
  CDravView* view = GetActiveView();
  return view && view->m_hWnd ? view : nullptr;
}

void CDravDoc::PostUpdateCode(uint32_t code) {
  if (CDravView* view = ViewWithWindow()) {
    view->ProhibitOperation(code);
    return;
  }
  codeQueue_.Post(code);
}

void CDravDoc::CancelUpdateCode(uint32_t code) {
  if (CDravView* view = ViewWithWindow()) {
    view->AllowOperation(code);
    return;
  }
  codeQueue_.Cancel(code);
}

void CDravDoc::NotifyEditModeChange() {
  auto selectionMode = [](int type) {
    return type >= kFirstSelectionModeType && type <= kLastSelectionModeType;
  };
  if (app_->GetActiveDocument() == this && selection_ &&
      (selectionMode(inputMode_) || selectionMode(previousInputMode_))) {
    noticeFlags_ |= kNoticeSelectionForEditMode;
    NotifySelectionChanged(selection_->GetSelectionCount(kCurrentSelection));
  }
  FireEvent(kEventChangeEditMode, VTS_I2 VTS_I2, static_cast<short>(GetEditMode()),
            static_cast<short>(lastReportedEditMode_));
}

int CDravDoc::NotifySelectionChanged(int count) {
  // Without a view window the states wait for the view's focus, which
  // refreshes all of them (RefreshAllCommandStates).
  if (ViewWithWindow()) UpdateCommandStates();
  CSelectionSummary summary;
  summary.Init(this, nullptr, 1);
  return summary.NotifySelect(count);
}

void CDravDoc::UpdateCommandStates() {
  UpdateFrameOperationStates(this);
  const auto* editor = dynamic_cast<const CTextFrameEditor*>(mode_.get());
  CTextFrameEditor::RefreshCommandStates(this, editor && editor->IsOpen());
  if (CUndoManager* undo = GetUndoManager()) undo->UpdateCommandStates();
  UpdateSelectionGrayout(this);
}

// Called when the view takes the focus or is activated with its pane.
void CDravDoc::RefreshAllCommandStates() {
  UpdateCommandStates();
  UpdateLinkOperationStates(this);
  UpdateItemOperationStates(GetActiveView());
  RestoreReplaceEditGrayout(this);
}

void CDravDoc::SetFigureEditExecution(int32_t value) {
  figureEditExecution_ = value;
  if (value == 1) {
    if (!figureEdit_) figureEdit_ = std::make_unique<FigureEditRecord>(NewFigureEditRecord());
    PostUpdateCode(kFigureEditEnterCode);
    CancelUpdateCode(kFigureEditLeaveCode);
    return;
  }
  figureEdit_.reset();
  CancelUpdateCode(kFigureEditEnterCode);
  PostUpdateCode(kFigureEditLeaveCode);
}

void CDravDoc::SetTextEditor(std::unique_ptr<CTextFrameEditor> editor) {
  textEditor_ = std::move(editor);
}

CDravControlApp* CDravDoc::GetApp() const {
  if (!app_) ThrowDocumentError(kErrNotConnected);
  return app_;
}

void CDravDoc::SetModified() {
  modified_ = true;
  if (!editMarkLatch_) {
    editMarkLatch_ = true;
    if (!IsInplaceServer() && !IsRunEmbedded() && editMarkEnabled_) {
      FireEvent(kEventEditMark, VTS_BOOL, TRUE);
    }
  }
  if (IsRunEmbedded() && GetContainerFlag26()) SetModifiedFlag(true);
  notBackedUp_ = true;
}

void CDravDoc::SetModifiedAndNoteUndo() {
  if (undo_) undo_->MarkSavePoint(0);
  const bool wasModified = modified_;
  SetModified();
  modified_ = wasModified;
}

void CDravDoc::PutSaved(bool saved) {
  if (saved) {
    ClearModified(false);
  } else {
    SetModifiedAndNoteUndo();
  }
}

// A view leaves the document's list when it is deleted, so the list tells
// whether the pointer still names a live view.
CDravView* CDravDoc::GetActiveView() const {
  for (POSITION p = GetFirstViewPosition(); p;) {
    if (GetNextView(p) == activeView_) return activeView_;
  }
  return nullptr;
}

void CDravDoc::ClearModified(bool keepUndo) {
  modified_ = false;
  editMarkLatch_ = false;
  if (!keepUndo && undo_) undo_->MarkSavePoint(1);
  if (IsRunEmbedded() || IsInplaceServer() || !editMarkEnabled_) return;
  CDravView* view = GetActiveView();
  if (view && view->GetShownPage() != 0) {
    FireEvent(kEventEditMark, VTS_BOOL, FALSE);
  }
}

LONG CDravDoc::GetCustomAmbientLong(DISPID id) {
  VARIANT value;
  if (!GetCustomAmbient(id, &value)) return 0;
  VARIANT converted;
  VariantInit(&converted);
  LONG answer = 0;
  if (SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_I4))) answer = converted.lVal;
  VariantClear(&value);
  return answer;
}

IDispatch* CDravDoc::GetCustomAmbientObject(DISPID id) {
  VARIANT value;
  if (!GetCustomAmbient(id, &value)) return nullptr;
  IDispatch* object = nullptr;
  if (value.vt == VT_DISPATCH && value.pdispVal) {
    object = value.pdispVal;
    object->AddRef();
  } else if (value.vt == VT_UNKNOWN && value.punkVal) {
    value.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object));
  }
  VariantClear(&value);
  return object;
}

IDispatch* CDravDoc::GetHostDispatch() {
  if (HasCustomAmbientSite()) return GetCustomAmbientObject(kBwAmbientHostObject);
  return GetExtendedControl();
}

IScriptObject* GetHostDispatchObject(CDravDoc* document) {
  IDispatch* container = document ? document->GetHostDispatch() : nullptr;
  if (!container) return nullptr;
  IScriptObject* object = SprObjectFromDispatch(container);
  container->Release();
  return object;
}

bool CDravDoc::GetHostObjectValue(shared::ScriptValue* value) {
  value->SetEmpty();
  IScriptObject* object = GetHostDispatchObject(this);
  if (!object) return false;
  value->InitObject(object, shared::kInitObjectOwner);
  return true;
}

CBorder* CDravDoc::GetBorder(int kind) {
  constexpr int kDefaultCommand = 100;
  CBorder* border = GetApp()->GetBorderSet(kind == 1 ? kDefaultCommand : GetEditMode());
  border->SetDocument(this);
  return border;
}

bool CDravDoc::AmbientFlag(DISPID id) { return GetCustomAmbientLong(id) != 0; }

bool CDravDoc::IsHostedByApplication() {
  if (hostedByApplication_ == kUnknown) {
    hostedByApplication_ = AmbientFlag(kBwAmbientHostedByApplication) ? 1 : 0;
  }
  return hostedByApplication_ == 1;
}

bool CDravDoc::IsRunEmbedded() {
  if (!GetClientSite() || IsRunLinked()) return false;
  if (runEmbedded_ == kUnknown) runEmbedded_ = AmbientFlag(kBwAmbientEmbedded) ? 1 : 0;
  return runEmbedded_ == 1;
}

// Linked: a container bound a link item of the document.
bool CDravDoc::IsRunLinked() const { return GetClientSite() && IsLinked(); }

bool CDravDoc::IsInplaceServer() { return AmbientFlag(kBwAmbientInplaceServer); }

bool CDravDoc::GetContainerFlag23() { return AmbientFlag(kBwAmbientFlag23); }

bool CDravDoc::GetContainerFlag26() {
  if (fullEditing_ != 1) fullEditing_ = AmbientFlag(kBwAmbientFullEditing) ? 1 : 0;
  return fullEditing_ == 1;
}

void CDravDoc::SetContainerFlag26(bool flag) { fullEditing_ = flag ? 1 : 0; }

int CDravDoc::StockPrinterInformation() {
  return PRN_PrinterDialog(&GetPageSetup()->m_values.paper, kPrinterDialogSetUp);
}

DWORD CDravDoc::GetMiscStatus() const { return kDravDocMiscStatus; }
const CLSID& CDravDoc::GetClassID() const { return CLSID_DravDoc; }
const IID& CDravDoc::GetEventIID() const { return IID_DDravDocEvents; }
const GUID& CDravDoc::GetTypeLibID() const { return kDravTypeLibId; }

namespace {

// Registers the document control as an ActiveX control with its type library.
class CDravDocFactory : public COleObjectFactory {
 public:
  CDravDocFactory()
      : COleObjectFactory(CLSID_DravDoc, RUNTIME_CLASS(CDravDoc), FALSE, kDravDocProgId) {}

  BOOL UpdateRegistry(BOOL bRegister) override {
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_strProgID);
    return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_strProgID,
                                      IDS_DRAV_TYPENAME, IDB_DRAV_TOOLBOX, 0, kDravDocMiscStatus,
                                      kDravTypeLibId, kDravTypeLibMajor, kDravTypeLibMinor);
  }
};

CDravDocFactory docFactory;

}  // namespace
