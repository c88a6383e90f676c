#include "shell/DravCustomIF.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "files/AutoBackup.h"
#include "shell/ComponentIds.h"
#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "shell/PagePictureServices.h"
#include "view/EditPane.h"
#include "figures/FigureRecordTool.h"
#include "objectmodel/PageSetup.h"
#include "view/PaneDefaults.h"
#include "edit/PictureFrameCommands.h"
#include "edit/ReplaceFiguresCommand.h"
#include "edit/ReplaceTextCommand.h"
#include "interaction/SelectionManager.h"
#include "shell/SettingsRecords.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "bwpre/Value.h"
#include "shared/ByteOrder.h"
#include "win/PointerHandles.h"
#include "win/Timer.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CDravCustomIF, CCmdTarget)

BEGIN_INTERFACE_MAP(CDravCustomIF, CCmdTarget)
INTERFACE_PART(CDravCustomIF, IID_IDocumentAccess, DocumentAccess)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(CDravCustomIF, DocumentAccess)

namespace {

COleObjectFactory customIFFactory(CLSID_DravCustomIF, RUNTIME_CLASS(CDravCustomIF), FALSE,
                                  kDravCustomIFProgId);

// The codes of GetByCode and SetByCode besides the settings records.
enum AccessCode : LONG {
  kCodeHostScriptObject = 1,
  kCodeEnterBusy = 2,
  kCodeLeaveBusy = 3,
  kCodeNotBusy = 4,
  kCodeIdleTime = 5,
  kCodeHostNotifyOn = 6,
  kCodeHostNotifyOff = 7,
  kCodeTextFrameStyle = 8,
  kCodeCoreRecord = 9,
  kCodePageSetup = 10,
  kCodeHideCommandLine = 31,
  kCodeBeginExternalDialog = 32,
  kCodeEndExternalDialog = 33,
  kCodeKeptPointer = 44,
};

// The codes of ExecuteByCode.
enum ExecuteCode : LONG {
  kExecuteNothing1 = 35,
  kExecuteNothing2 = 36,
  kExecutePageGif = 37,
  kExecutePageDib = 38,
  kExecutePagePicture = 39,
  kExecuteSelectionPicture = 41,
  kExecuteReplaceWithPicture = 42,
  kExecuteBackgroundColour = 43,
  kExecuteToggleRepeatMode = 45,
  kExecutePastePicture = 46,
};

[[noreturn]] void RaiseNotConnected() { ThrowDocumentError(kErrNotConnected); }

void StoreLong(void* out, LONG value) { shared::PutI32LE(static_cast<uint8_t*>(out), value); }

// The picture of codes 37 to 39: what the first argument's record asks for.
struct PageRequest {
  uint32_t flags;
  SIZE size;
  FDMRECT area;
  // Whether the record names a rectangle; an empty one draws the page.
  bool HasArea() const { return area.right > area.left && area.bottom > area.top; }
};

PageRequest ReadPageRequest(const void* record) {
  const auto* r = static_cast<const uint8_t*>(record);
  return PageRequest{shared::ReadU32LE(r), SIZE{shared::ReadI32LE(r + 4), shared::ReadI32LE(r + 8)},
                     FDMRECT{shared::ReadI32LE(r + 12), shared::ReadI32LE(r + 16),
                             shared::ReadI32LE(r + 20), shared::ReadI32LE(r + 24)}};
}

// The current page of the active document as a picture (1 = the first
// normal page); raises 0x20209B9 when it cannot be drawn.
void RenderCurrentPage(const PageRequest& request, PagePicture* picture) {
  CDravDoc* document = TheDravApp().GetActiveDocument();
  CEditPane* pane = document ? document->GetPicturePane() : nullptr;
  if (!pane) RaiseNotConnected();
  SIZE size = request.size;
  const int page = pane->GetCurrentPage() - document->GetBackPageCount();
  if (!document->RenderPagePicture(request.flags, &size, picture, page,
                                   request.HasArea() ? &request.area : nullptr, 0)) {
    RaiseNotConnected();
  }
}

// Copies bytes into a block the caller frees with free().
void HandOver(const std::vector<uint8_t>& bytes, PictureOut* out) {
  if (bytes.empty()) RaiseNotConnected();
  void* copy = std::malloc(bytes.size());
  if (!copy) RaiseNotConnected();
  std::memcpy(copy, bytes.data(), bytes.size());
  out->data = copy;
  out->size = static_cast<uint32_t>(bytes.size());
}

// Codes 37 to 39: the page picture as GIF bytes, as a packed DIB, or as it
// is (the graphics library's bitmap handed over).
void ExecutePagePicture(LONG code, const void* first, void* second) {
  if (!first || !second) RaiseNotConnected();
  auto* out = static_cast<PictureOut*>(second);
  *out = PictureOut{nullptr, 0};
  PagePicture picture;
  RenderCurrentPage(ReadPageRequest(first), &picture);
  if (code == kExecutePagePicture) {
    out->data = picture.Release();
    out->size = sizeof(uint32_t);
    return;
  }
  std::vector<uint8_t> dib;
  if (!RenderPageToDib(picture, &dib, nullptr)) RaiseNotConnected();
  if (code == kExecutePageDib) {
    HandOver(dib, out);
    return;
  }
  std::vector<uint8_t> gif;
  if (ConvertDibToGif(dib.data(), static_cast<uint32_t>(dib.size()), &gif) == 0) {
    RaiseNotConnected();
  }
  HandOver(gif, out);
}

}  // namespace

CDravCustomIF::CDravCustomIF() { AfxOleLockApp(); }
CDravCustomIF::~CDravCustomIF() { AfxOleUnlockApp(); }

CDravControlApp& CDravCustomIF::App() { return TheDravApp(); }

LONG CDravCustomIF::IdleSeconds() { return GetIdleSeconds(); }

HRESULT CDravCustomIF::GetByCode(LONG code, void* out) {
  CDravControlApp& app = App();
  switch (code) {
    case kCodeHostScriptObject: {
      if (!out) return S_OK;
      IScriptObject* object = app.GetHostScriptObject();
      if (object) object->AddRef();
      *static_cast<IScriptObject**>(out) = object;
      return S_OK;
    }
    case kCodeEnterBusy:
      ProhibitAutoBackup();
      return S_OK;
    case kCodeLeaveBusy:
      ReleaseAutoBackup();
      return S_OK;
    case kCodeNotBusy:
      if (out) StoreLong(out, GetAutoBackupBusyCount() == 0 ? 1 : 0);
      return S_OK;
    case kCodeIdleTime:
      if (out) StoreLong(out, IdleSeconds());
      return S_OK;
    case kCodeTextFrameStyle:
    case kCodeCoreRecord: {
      SettingsTextRecords* records = app.GetSettingsTextRecords();
      if (!out || !records) return S_OK;
      if (code == kCodeTextFrameStyle) RefreshTextFrameStyleRecord(app, *records);
      *static_cast<uint8_t**>(out) =
          code == kCodeTextFrameStyle ? records->TextFrameStyle() : records->CoreRecord();
      return S_OK;
    }
    case kCodePageSetup:
      return GetPageSetupBlock(out);
    default:
      break;
  }
  constexpr auto kGet = SettingsRecordExchange::Direction::kGet;
  if (!IsSettingsRecordCode(code, kGet)) return E_FAIL;
  if (out) ExchangeSettingsRecord(app, code, static_cast<uint8_t*>(out), kGet);
  return S_OK;
}

HRESULT CDravCustomIF::SetByCode(LONG code, void* in) {
  CDravControlApp& app = App();
  const auto* record = static_cast<const uint8_t*>(in);
  switch (code) {
    case kCodeHostScriptObject:
      app.SetHostScriptObject(static_cast<IScriptObject*>(in));
      return S_OK;
    case kCodeEnterBusy:
      ProhibitAutoBackup();
      return S_OK;
    case kCodeLeaveBusy:
      ReleaseAutoBackup();
      return S_OK;
    case kCodeHostNotifyOn:
      SetHostNotifyMode(true, record ? shared::ReadI32LE(record) : GetHostNotifyValue());
      return S_OK;
    case kCodeHostNotifyOff:
      SetHostNotifyMode(false);
      return S_OK;
    case kCodeTextFrameStyle:
    case kCodeCoreRecord: {
      SettingsTextRecords* records = app.GetSettingsTextRecords();
      if (!record || !records) return S_OK;
      if (code == kCodeTextFrameStyle) {
        records->SetTextFrameStyle(record);
      } else {
        records->SetCoreRecord(record);
      }
      return S_OK;
    }
    case kCodePageSetup:
      return SetPageSetupBlock(in);
    case kCodeHideCommandLine:
      if (record) SetHideCommandLine(shared::ReadI32LE(record));
      return S_OK;
    case kCodeBeginExternalDialog:
    case kCodeEndExternalDialog:
      // A dialog of the core takes the text editor's caret away while it is
      // open and gives it back when it closes.
      if (CDravDoc* document = app.GetActiveDocument()) {
        document->ShowTextCaret(code == kCodeEndExternalDialog);
      }
      return S_OK;
    case kCodeKeptPointer:
      return S_OK;
    default:
      break;
  }
  constexpr auto kSet = SettingsRecordExchange::Direction::kSet;
  if (!IsSettingsRecordCode(code, kSet)) return E_FAIL;
  if (in) ExchangeSettingsRecord(app, code, static_cast<uint8_t*>(in), kSet);
  return S_OK;
}

// The core's copy of the text-frame style defaults follows the live
// text-frame style once the application has made one.
void CDravCustomIF::RefreshTextFrameStyleRecord(CDravControlApp& app,
                                                SettingsTextRecords& records) {
  if (const CTextFrameStyle* style = app.FindTextFrameStyle()) {
    records.RefreshTextFrameStyle(style->m_values);
  }
}

// The page setup new documents start from, handed to the core as a binary
// run-time value. With an active document that document's page setup
// becomes the kept block first; 0 with nothing written while none is kept
// (or the block cannot be made).
HRESULT CDravCustomIF::GetPageSetupBlock(void* out) {
  if (!out) return S_OK;
  CDravControlApp& app = App();
  if (CDravDoc* document = app.GetActiveDocument()) {
    CPageSetup::Block local{};
    document->GetPageSetup()->WriteBlock(local);
    CDravControlApp::PageSetupBlock* kept = app.MakePageSetupBlock();
    if (!kept) return S_OK;
    *kept = local;
  }
  const CDravControlApp::PageSetupBlock* block = app.GetPageSetupBlock();
  if (!block) return S_OK;
  SprValueFromBytes(static_cast<SprValue*>(out), block->data(),
                    static_cast<uint32_t>(block->size()));
  return S_OK;
}

// The core hands the block over as a binary run-time value: its bytes, up
// to the block's size, replace the block (a shorter value leaves the rest
// zero); a value of another type leaves the block cleared.
HRESULT CDravCustomIF::SetPageSetupBlock(const void* in) {
  if (!in) return S_OK;
  CDravControlApp::PageSetupBlock* block = App().MakePageSetupBlock();
  if (!block) return S_OK;
  block->fill(0);
  const auto* value = static_cast<const SprValue*>(in);
  if (SprTypeOf(value->tag) != SprTypeOf(kSprOwnedBinaryTag) || !value->payload.binary.data) {
    return S_OK;
  }
  const size_t count = std::min<size_t>(value->payload.binary.length, block->size());
  std::memcpy(block->data(), value->payload.binary.data, count);
  return S_OK;
}

CDravDoc* CDravCustomIF::RequireActiveDocument() {
  CDravDoc* document = App().GetActiveDocument();
  if (!document || !document->GetSelectionManager()) RaiseNotConnected();
  return document;
}

void CDravCustomIF::RunOnSelection(CEditCommand& command, void* record) {
  CSelectionManager* selection = command.GetDocument()->GetSelectionManager();
  selection->ExecuteCommand(command, record);
  // The manager's run answers 1 also when the command refused its targets;
  // the command's result word tells whether the selection was replaced.
  if (command.GetResult() != 1) RaiseNotConnected();
}

HRESULT CDravCustomIF::ExecuteByCode(LONG code, void* first, void* second) {
  CDravControlApp& app = App();
  switch (code) {
    case kExecuteNothing1:
    case kExecuteNothing2:
      return 1;
    case kExecutePageDib:
    case kExecutePageGif:
    case kExecutePagePicture:
      ExecutePagePicture(code, first, second);
      return 1;
    case kExecuteSelectionPicture: {
      // b receives a packed DIB the caller frees with free(); null for an
      // empty selection.
      if (!second) RaiseNotConnected();
      void** out = static_cast<void**>(second);
      *out = nullptr;
      CDravDoc* document = RequireActiveDocument();
      FigureRecordTool tool(document->FigureStore());
      tool.Bind(document);
      std::vector<uint8_t> dib;
      if (!tool.RenderSelectionPicture(&dib)) RaiseNotConnected();
      if (dib.empty()) return 1;
      void* copy = std::malloc(dib.size());
      if (!copy) RaiseNotConnected();
      std::memcpy(copy, dib.data(), dib.size());
      *out = copy;
      return 1;
    }
    case kExecuteReplaceWithPicture: {
      // a is a packed DIB the caller keeps.
      if (!first) RaiseNotConnected();
      CReplaceWithPictureCommand command(RequireActiveDocument(), static_cast<uint8_t*>(first));
      RunOnSelection(command, nullptr);
      return 1;
    }
    case kExecutePastePicture: {
      if (!first) RaiseNotConnected();
      CPastePictureCommand command(RequireActiveDocument(), static_cast<uint8_t*>(first));
      command.Paste();
      return 1;
    }
    case kExecuteBackgroundColour: {
      if (!second) RaiseNotConnected();
      CDravDoc* document = app.GetActiveDocument();
      CDravView* view = document ? document->GetActiveView() : nullptr;
      CEditPane* pane = view ? view->GetFocusPane() : nullptr;
      StoreLong(second, pane ? static_cast<LONG>(pane->GetBackgroundColor())
                             : PaneViewDefaults(app.Settings().paneDefaults).BackColour());
      return 1;
    }
    case kExecuteToggleRepeatMode: {
      int32_t& word = app.MutableSettings().repeatModeWord;
      word = word == 0 ? kRepeatModeOn : 0;
      return 1;
    }
    default:
      RaiseNotConnected();
  }
}

HRESULT CDravCustomIF::ReplaceWithImage(LONG first, LONG second) {
  // The path comes as the handle of the caller's text.
  const auto* path = static_cast<const char16_t*>(BwPointerFromHandle(static_cast<DWORD>(first)));
  CReplaceWithImageCommand command(RequireActiveDocument(), path ? path : u"", second);
  RunOnSelection(command, nullptr);
  return S_OK;
}

HRESULT CDravCustomIF::ReplaceWithReference(LONG number, LONG option) {
  CReplaceWithReferenceCommand command(RequireActiveDocument(), number - 1, option);
  RunOnSelection(command, nullptr);
  return S_OK;
}

HRESULT CDravCustomIF::ReplaceWithText(void* record) {
  CReplaceTextCommand command(RequireActiveDocument());
  RunOnSelection(command, record);
  return S_OK;
}

HRESULT CDravCustomIF::ReplaceWithFigure(LONG, LONG kind) {
  std::unique_ptr<CReplaceWithShapeCommand> command =
      CreateShapeReplacement(RequireActiveDocument(), kind);
  if (!command) RaiseNotConnected();
  RunOnSelection(*command, nullptr);
  return S_OK;
}

HRESULT CDravCustomIF::ReplaceWithPart(LONG, LONG option) {
  CDravDoc* document = RequireActiveDocument();
  // The host transfers the part onto the first page of the document's
  // work page set just before.
  constexpr int kPartPage = 1;
  CReplaceWithPartCommand command(document, document->GetWorkPageSet(), kPartPage, option);
  RunOnSelection(command, nullptr);
  CDravView* view = App().GetActiveView();
  if (view && view->GetSafeHwnd()) {
    PostMessageW(view->GetSafeHwnd(), WM_COMMAND, kAfterPartReplaceCommand, 0);
  }
  return S_OK;
}

// The interface part: each call runs under the component library's module
// state.
#define DOCUMENT_ACCESS_ENTRY(call)              \
  METHOD_PROLOGUE(CDravCustomIF, DocumentAccess) \
  AFX_MANAGE_STATE(AfxGetStaticModuleState());   \
  return pThis->call;

HRESULT CDravCustomIF::XDocumentAccess::GetByCode(LONG code, void* out){DOCUMENT_ACCESS_ENTRY(
    GetByCode(code, out))} HRESULT CDravCustomIF::XDocumentAccess::SetByCode(LONG code, void* in){
    DOCUMENT_ACCESS_ENTRY(SetByCode(code, in))} HRESULT
    CDravCustomIF::XDocumentAccess::ExecuteByCode(LONG code, void* first, void* second){
        DOCUMENT_ACCESS_ENTRY(ExecuteByCode(code, first, second))} HRESULT
    CDravCustomIF::XDocumentAccess::ReplaceWithImage(LONG first, LONG second){
        DOCUMENT_ACCESS_ENTRY(ReplaceWithImage(first, second))} HRESULT
    CDravCustomIF::XDocumentAccess::ReplaceWithReference(LONG number, LONG option){
        DOCUMENT_ACCESS_ENTRY(ReplaceWithReference(number, option))} HRESULT
    CDravCustomIF::XDocumentAccess::ReplaceWithText(void* record){
        DOCUMENT_ACCESS_ENTRY(ReplaceWithText(record))} HRESULT
    CDravCustomIF::XDocumentAccess::ReplaceWithFigure(LONG first, LONG kind){
        DOCUMENT_ACCESS_ENTRY(ReplaceWithFigure(first, kind))} HRESULT
    CDravCustomIF::XDocumentAccess::ReplaceWithPart(LONG first, LONG option) {
  DOCUMENT_ACCESS_ENTRY(ReplaceWithPart(first, option))
}
