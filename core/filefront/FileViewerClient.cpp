/*
 * Connects the process to an outside COM viewer and answers its requests for file previews. Events
 * arrive at the nested Events sink, which takes over their texts and calls the client's virtual
 * handlers. A batch runs from begin through its requests to end: begin adds one document, the
 * requests load into it in turn, and end closes it. A request checks the file's kind and password,
 * then copies fixed resources or loads the file and captures its page. DeliverPreview adds the
 * file's texts and passes everything to the viewer, so a connection must exist first.
 */
#include "FileViewerClient.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "../app/AutoMacros.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/ObjectAccessors.h"
#include "../app/ObjectCreation.h"
#include "../commands/DocumentCommands.h"
#include "../commondialogs/FileAccess.h"
#include "../framework/ResourceModules.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/DrawingAidProxies.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentOpenPath.h"
#include "FileHelpers.h"
#include "ReplaceEditing.h"
#include "bwpre/Errors.h"
#include "com/ComApi.h"
#include "com/ConnectionPoint.h"
#include "win/ByteOrder.h"
#include "win/PackedDib.h"
#include "win/Text.h"
#include "zidu/ModuleState.h"

namespace core::filefront {

namespace {

using shared::ScriptArg;

// The file's kind must name the product, and the load style must read it.
constexpr char kProductWord[] = "Dravik";
constexpr char kLoadKindSet[] = "DravikV11.0Load";
constexpr float kAnyVersion = -1;
// The current document's "Load": every plane of the file, form 0, not
// forced, load mode 1.
constexpr char16_t kAllPlanes[] = u"ABCDEFGHIJKLMN";
constexpr int32_t kLoadMode = 1;
// ConvertUnit_Point*'s target: points.
constexpr int16_t kToPoints = 1;
// The component's page capture: begin, end, the packed DIB of the page
// and its GIF picture. The request record starts with the flags and the
// size; the rest (the area) stays empty, which draws the whole page.
constexpr LONG kCaptureBegin = 35;
constexpr LONG kCaptureEnd = 36;
constexpr LONG kCapturePageGif = 37;
constexpr LONG kCapturePageDib = 38;
// In order the flags, width and height, which RequestRecord stores at offsets 0, 4 and 8.
constexpr uint32_t kBitmapRequest[] = {129, 120, 120};
constexpr uint32_t kPictureFlags = 18;
// The side of the GIF picture, in points, at the scale PictureScale gives.
constexpr double kPictureSide = 150;
// The component method run after a capture.
constexpr int32_t kAfterCaptureMethod = 2012;
// The picture block's leading byte count.
constexpr size_t kCountBytes = 4;
// The password check's answer from which a file counts as protected.
constexpr int32_t kProtectedCheck = 1;

// Returns the pointer by reference, so that making the client and clearing it after release both
// act on the same slot.
CFileViewerClient*& TheClient() {
  static CFileViewerClient* client = nullptr;
  return client;
}

std::string Multibyte(const std::u16string& text) {
  std::string out;
  ToMultibyte(text, &out);
  return out;
}

// Text that cannot be converted becomes empty, so a bad title or date does not stop a preview.
std::u16string Wide(const std::string& text) {
  return win::AnsiToWide(text).value_or(std::u16string());
}

// Allocates a new BSTR for each call, which passes to the viewer with the argument. The copy ends
// at the first null character.
BSTR Bstr(const std::u16string& text) { return SysAllocString(text.c_str()); }

// A BSTR the viewer hands over (an event's text, a text out), freed when
// read.
class EventText {
 public:
  // Takes over the BSTR. Copying is deleted because two holders would free the same text twice; a
  // null text is harmless, as SysFreeString accepts it.
  explicit EventText(BSTR text) : text_(text) {}
  ~EventText() { SysFreeString(text_); }
  EventText(const EventText&) = delete;
  EventText& operator=(const EventText&) = delete;
  bool IsNull() const { return text_ == nullptr; }
  std::u16string Text() const { return std::u16string(com::BstrView(text_)); }

 private:
  BSTR text_;
};

// A copy of bytes in a task-memory block; null when memory runs out.
void* TaskCopy(const void* bytes, size_t count) {
  void* block = CoTaskMemAlloc(count);
  if (block) std::memcpy(block, bytes, count);
  return block;
}

// The picture block {n, n bytes} made from n bytes of GIF data.
void* TaskPicture(const void* gif, size_t count) {
  // The count covers the GIF bytes alone, not itself: 3 bytes of data give a block of 7, starting
  // 03 00 00 00.
  auto* block = static_cast<uint8_t*>(CoTaskMemAlloc(kCountBytes + count));
  if (!block) return nullptr;
  win::PutU32LE(block, static_cast<uint32_t>(count));
  std::memcpy(block + kCountBytes, gif, count);
  return block;
}

// A resource of the core's modules and its size; null when missing.
const void* CoreResource(WORD type, WORD id, DWORD* size) {
  HMODULE module = FindResourceModule(type, id);
  HRSRC found =
      module ? FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type)) : nullptr;
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  *size = found ? SizeofResource(module, found) : 0;
  // The pointer leads into the loaded module and is not to be freed. ProtectedPreview therefore
  // copies the bytes before giving them away.
  return loaded ? LockResource(loaded) : nullptr;
}

// Whether the helper's open file carries a password: its "HasPassword", or
// else the document utility's check of its file without a password.
bool IsPasswordProtected(IScriptObject* helper) {
  // A true answer settles it at once. False and an unreadable property both lead on to the
  // utility's check, which needs the file's full name.
  if (TryReadBoolean(helper, u"HasPassword").value_or(false)) return true;
  shared::CScriptString fullName;
  TryReadText(helper, u"FullName", fullName);
  CScriptObjectProxy utility(CreateDocumentUtility());
  shared::OwnedScriptValue answer;
  TryCallWith(utility.Object(), u"CheckPasswordBXW",
              {ScriptArg::InitString(fullName), ScriptArg::InitWideString(u"")}, &answer);
  return answer.Type() != shared::ScriptType::Empty && answer.ToLong() >= kProtectedCheck;
}

// The page capture's request record for ExecuteByCode.
std::array<uint8_t, kPictureRequestRecordBytes> RequestRecord(uint32_t flags, int32_t width,
                                                              int32_t height) {
  std::array<uint8_t, kPictureRequestRecordBytes> record{};
  win::PutU32LE(record.data(), flags);
  win::PutI32LE(record.data() + 4, width);
  win::PutI32LE(record.data() + 8, height);
  return record;
}

// The two malloc blocks of a capture, freed unless handed on.
struct Capture {
  PictureOut bitmap{nullptr, 0};
  PictureOut picture{nullptr, 0};
  ~Capture() {
    std::free(bitmap.data);
    std::free(picture.data);
  }
};

// Leaves replace editing and restores the component after a capture.
void EndCaptureSession() {
  // Undoes the suppression that LoadedPreview sets before loading. Both outcomes of the capture
  // come through here, so the setting does not outlast the file.
  SetAutoMacroSuppressed(false);
  LeaveReplaceEditingCommand(kLeaveReplaceEditingCommand);
  ExecuteCommandNumber(kAfterCaptureMethod);
}

}  // namespace

// Gives the percentage that brings the longer side to 150 points, with the fraction cut off: 595
// by 842 gives 150 / 842 * 100 = 17.8, so 17. A page of 300 by 200 gives 50, and one smaller than
// 150 is enlarged. Without a positive side the answer is 0, which also avoids the division by
// zero.
int PictureScale(double width, double height) {
  // The larger side; a square page takes the width.
  const double side = height > width ? height : width;
  if (side <= 0) return 0;
  return static_cast<int>(kPictureSide / side * 100);
}

// clang-format off
BEGIN_INTERFACE_MAP(CFileViewerClientBase, CCmdTarget)
INTERFACE_PART(CFileViewerClientBase, IID_IFileViewerEvents, Events)
END_INTERFACE_MAP()
// clang-format on

IMPLEMENT_INTERFACE_PART_UNKNOWN(CFileViewerClientBase, Events)

CFileViewerClientBase::CFileViewerClientBase() = default;

// Unadvise needs the viewer to find the connection point, so it has to come before the release.
CFileViewerClientBase::~CFileViewerClientBase() {
  Unadvise();
  if (viewer_) viewer_->Release();
}

// Keeps a viewer that already exists, so a client that was disconnected merely advises again. TRUE
// speaks for the viewer alone: Advise reports no result, and a failure there leaves the cookie at
// 0.
BOOL CFileViewerClientBase::CreateViewer() {
  if (!viewer_) {
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(outside::kFileViewerProgId, &clsid))) return FALSE;
    void* viewer = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IFileViewer, &viewer))) {
      return FALSE;
    }
    viewer_ = static_cast<IFileViewer*>(viewer);
  }
  Advise();
  return TRUE;
}

// A cookie of 0 means not advised. The test makes repeated calls harmless and prevents a second
// connection whose cookie would overwrite the first, which could then no longer be ended.
void CFileViewerClientBase::Advise() {
  if (cookie_ != 0 || !viewer_) return;
  void* container = nullptr;
  if (FAILED(viewer_->QueryInterface(IID_IConnectionPointContainer, &container))) return;
  IConnectionPoint* point = nullptr;
  if (SUCCEEDED(static_cast<IConnectionPointContainer*>(container)->FindConnectionPoint(
          IID_IFileViewerEvents, &point))) {
    if (FAILED(point->Advise(&m_xEvents, &cookie_))) cookie_ = 0;
    // The connection point and its container are references obtained just for this call; the
    // lasting link is the cookie.
    point->Release();
  }
  static_cast<IConnectionPointContainer*>(container)->Release();
}

void CFileViewerClientBase::Unadvise() {
  if (cookie_ == 0 || !viewer_) return;
  void* container = nullptr;
  if (SUCCEEDED(viewer_->QueryInterface(IID_IConnectionPointContainer, &container))) {
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(static_cast<IConnectionPointContainer*>(container)->FindConnectionPoint(
            IID_IFileViewerEvents, &point))) {
      point->Unadvise(cookie_);
      point->Release();
    }
    static_cast<IConnectionPointContainer*>(container)->Release();
  }
  // Cleared even when the connection point could not be reached, so that a later Advise is not
  // held back by an old cookie.
  cookie_ = 0;
}

HRESULT CFileViewerClientBase::Initialize(HINSTANCE instance) {
  return viewer_ ? viewer_->Initialize(instance) : E_FAIL;
}

HRESULT CFileViewerClientBase::CreateCollection(const std::u16string& folder,
                                                const std::u16string& name,
                                                const std::u16string& pattern, LONG first,
                                                LONG second) {
  // Tested before the BSTRs are made, since without a viewer nobody would take them over. The
  // wrappers below keep the same order through their conditional expressions.
  if (!viewer_) return E_FAIL;
  return viewer_->CreateCollection(Bstr(folder), Bstr(name), Bstr(pattern), first, second);
}

HRESULT CFileViewerClientBase::UpdateCollection(const std::u16string& path,
                                                const std::u16string& pattern) {
  return viewer_ ? viewer_->UpdateCollection(Bstr(path), Bstr(pattern)) : E_FAIL;
}

HRESULT CFileViewerClientBase::CheckCollection(const std::u16string& path,
                                               const std::u16string& pattern) {
  return viewer_ ? viewer_->CheckCollection(Bstr(path), Bstr(pattern)) : E_FAIL;
}

HRESULT CFileViewerClientBase::Reserved6(const std::u16string& first,
                                         const std::u16string& second) {
  return viewer_ ? viewer_->Reserved6(Bstr(first), Bstr(second)) : E_FAIL;
}

HRESULT CFileViewerClientBase::Reserved7(const std::u16string& first,
                                         const std::u16string& second) {
  return viewer_ ? viewer_->Reserved7(Bstr(first), Bstr(second)) : E_FAIL;
}

HRESULT CFileViewerClientBase::Reserved8(const std::u16string& first, const std::u16string& second,
                                         const std::u16string& third) {
  return viewer_ ? viewer_->Reserved8(Bstr(first), Bstr(second), Bstr(third)) : E_FAIL;
}

std::u16string CFileViewerClientBase::Reserved10(const std::u16string& text, LONG first,
                                                 LONG second) {
  if (!viewer_) return std::u16string();
  // The call's HRESULT is not looked at; the answer is taken from the text out, which EventText
  // frees after the copy is made.
  BSTR out = nullptr;
  viewer_->Reserved10(Bstr(text), first, second, &out);
  const EventText answer(out);
  return answer.Text();
}

HRESULT CFileViewerClientBase::Reserved11(const std::u16string& text) {
  return viewer_ ? viewer_->Reserved11(Bstr(text)) : E_FAIL;
}

HRESULT CFileViewerClientBase::Reserved12(const std::u16string& text) {
  return viewer_ ? viewer_->Reserved12(Bstr(text)) : E_FAIL;
}

// Nothing goes to a viewer from here. The override in CFileViewerClient does that, and
// DeliverPreview reaches it through the virtual call.
HRESULT CFileViewerClientBase::SetPreview(const std::u16string&, const std::u16string&,
                                          const std::u16string&, const std::u16string&, void*,
                                          void*, LONG, LONG) {
  return S_FALSE;
}

HRESULT CFileViewerClientBase::OnBeginPreviews() { return S_OK; }
HRESULT CFileViewerClientBase::OnRequestPreview(const std::u16string&) { return E_FAIL; }
void CFileViewerClientBase::OnEndPreviews() {}
void CFileViewerClientBase::OnTextNotice(const std::u16string&) {}
HRESULT CFileViewerClientBase::OnStatusNotice(LONG, const std::u16string&) { return S_OK; }
HRESULT CFileViewerClientBase::OnQueryNotice(const std::u16string&) { return S_OK; }

// The sink is an object nested in the client. METHOD_PROLOGUE works out pThis, the surrounding
// client, and the virtual call then reaches the derived handler.
HRESULT CFileViewerClientBase::XEvents::BeginPreviews() {
  METHOD_PROLOGUE(CFileViewerClientBase, Events)
  return pThis->OnBeginPreviews();
}

HRESULT CFileViewerClientBase::XEvents::RequestPreview(BSTR path) {
  METHOD_PROLOGUE(CFileViewerClientBase, Events)
  const EventText text(path);
  // A null path is refused before the handler runs, so it does not add to the client's failure
  // count.
  if (text.IsNull()) return E_FAIL;
  return pThis->OnRequestPreview(text.Text());
}

HRESULT CFileViewerClientBase::XEvents::EndPreviews() {
  METHOD_PROLOGUE(CFileViewerClientBase, Events)
  pThis->OnEndPreviews();
  return S_OK;
}

HRESULT CFileViewerClientBase::XEvents::TextNotice(BSTR text) {
  METHOD_PROLOGUE(CFileViewerClientBase, Events)
  const EventText notice(text);
  pThis->OnTextNotice(notice.Text());
  return S_OK;
}

HRESULT CFileViewerClientBase::XEvents::StatusNotice(LONG number, BSTR text) {
  METHOD_PROLOGUE(CFileViewerClientBase, Events)
  const EventText notice(text);
  pThis->OnStatusNotice(number, notice.Text());
  // The viewer gets its own number back as the result, whatever the handler answered: a notice
  // with number 5 returns 5.
  return number;
}

// The result is a BOOL carried in an HRESULT, so SUCCEEDED cannot tell yes from no: TRUE is 1 and
// FALSE is 0, both success codes. S_OK from the handler, itself 0, must be turned into TRUE.
HRESULT CFileViewerClientBase::XEvents::QueryNotice(BSTR text) {
  METHOD_PROLOGUE(CFileViewerClientBase, Events)
  const EventText notice(text);
  if (notice.IsNull()) return TRUE;
  return pThis->OnQueryNotice(notice.Text()) == S_OK ? TRUE : FALSE;
}

// The notice text is emptied even on a live connection, so NoticeText afterwards speaks of the
// current use. When no viewer can be made, connected_ stays false and the next call tries again.
void CFileViewerClient::Connect() {
  noticeText_.clear();
  if (connected_) return;
  if (!CreateViewer()) return;
  connected_ = true;
}

void CFileViewerClient::Disconnect() {
  if (!connected_) return;
  Unadvise();
  connected_ = false;
}

HRESULT CFileViewerClient::SetPreview(const std::u16string& path, const std::u16string& updater,
                                      const std::u16string& title, const std::u16string& date,
                                      void* bitmap, void* picture, LONG width, LONG height) {
  // The blocks belong to this method from the call on, so without a viewer to take them they are
  // freed here. Callers must not free them after a failure.
  if (!Viewer()) {
    CoTaskMemFree(bitmap);
    CoTaskMemFree(picture);
    return E_FAIL;
  }
  return Viewer()->SetPreview(Bstr(path), Bstr(updater), Bstr(title), Bstr(date), bitmap, picture,
                              width, height);
}

void CFileViewerClient::OnTextNotice(const std::u16string& text) { noticeText_ = text; }

HRESULT CFileViewerClient::OnStatusNotice(LONG, const std::u16string&) { return S_OK; }

HRESULT CFileViewerClient::OnBeginPreviews() {
  // Closes a document left over from a batch that had no end event, before the proxy is filled
  // anew.
  ClosePreviewDocument();
  failures_ = 0;
  // Previews are always drawn in a document of their own: loading a file
  // into the user's current document would replace its contents.
  CScriptObjectProxy documents(u"Documents");
  // The palettes put away stay so while the previews' document is open.
  SetPreviewSessionActive(true);
  // A count that cannot be read is treated as 0, so the window state is set in that case as well.
  // This has to happen before the new document is added.
  if (TryReadLong(documents.Object(), u"Count").value_or(0) == 0) {
    CScriptObjectProxy windows(u"Windows");
    TryPutLong(windows.Object(), u"WindowState", 1);
  }
  try {
    previewDocument_.InitFromObject(CallAdd(documents.Object(), {}), TRUE);
  } catch (...) {
    // The proxy stays null after a failure and the batch still begins. LoadedPreview then refuses
    // each file, while protected files can still get their fixed picture, which needs no document.
    SprClearErrorState();
  }
  return S_OK;
}

void CFileViewerClient::OnEndPreviews() {
  // The document goes while the session still keeps the palettes away:
  // its closing's events must not bring them back during a build.
  ClosePreviewDocument();
  SetPreviewSessionActive(false);
}

void CFileViewerClient::ClosePreviewDocument() {
  if (previewDocument_.IsNull()) return;
  // Marked saved first, so that closing it never asks the user.
  TryPutBoolean(previewDocument_.Object(), u"Saved", true);
  TryCallWith(previewDocument_.Object(), u"Close", {ScriptArg::InitLong(1)});
  // Leaves the proxy null, which makes a second call do nothing; begin and end can therefore both
  // call this method.
  previewDocument_.ReleaseObject();
}

// Filters in steps: the kind must name the product, the load style must list it, and the helper
// must be able to open the file. Each refusal counts one failure; after that the chosen preview
// method does its own counting.
HRESULT CFileViewerClient::OnRequestPreview(const std::u16string& path) {
  const std::string file = Multibyte(path);
  if (!files::IsFileKindVersion(kProductWord, file, kAnyVersion, kAnyVersion) ||
      !files::IsFileKindListed(kLoadKindSet, file)) {
    ++failures_;
    return E_FAIL;
  }
  uint32_t error = 0;
  IScriptObject* helper = OpenWithHelper(path, &error, 0, 0);
  if (!helper) {
    ++failures_;
    return E_FAIL;
  }
  const bool isProtected = IsPasswordProtected(helper);
  // The password question has to be answered while the helper is still open. It is closed before
  // the drawing component loads the same file.
  CloseAndReleaseHelper(helper);
  // A protected file is never loaded: its preview is the fixed picture.
  return isProtected ? ProtectedPreview(path) : LoadedPreview(path);
}

HRESULT CFileViewerClient::ProtectedPreview(const std::u16string& path) {
  DWORD bitmapSize = 0, pictureSize = 0;
  const void* bitmapResource = CoreResource(kResourceTypeBitmap, kProtectedBitmapId, &bitmapSize);
  const void* pictureResource =
      CoreResource(kPictureResourceType, kProtectedPictureId, &pictureSize);
  // Both resources are copied only as far as they reach.
  const size_t bitmapBytes = bitmapResource && bitmapSize >= sizeof(BITMAPINFOHEADER)
                                 ? win::PackedDibSize(bitmapResource)
                                 : 0;
  // The resource's leading count gives the length to copy: a count of 1000 makes 1004 bytes. A
  // resource of 1004 bytes or more passes the test below, one of 1003 does not. The size test in
  // front ensures that the count itself can be read.
  const size_t pictureBytes =
      pictureResource && pictureSize >= kCountBytes
          ? kCountBytes + win::ReadU32LE(static_cast<const uint8_t*>(pictureResource))
          : 0;
  void* bitmap = bitmapBytes != 0 && bitmapBytes <= bitmapSize
                     ? TaskCopy(bitmapResource, bitmapBytes)
                     : nullptr;
  void* picture = pictureBytes != 0 && pictureBytes <= pictureSize
                      ? TaskCopy(pictureResource, pictureBytes)
                      : nullptr;
  // The viewer gets both pictures or none. Whichever copy was made is freed, and CoTaskMemFree
  // accepts null for the other.
  if (!bitmap || !picture) {
    CoTaskMemFree(bitmap);
    CoTaskMemFree(picture);
    ++failures_;
    return S_FALSE;
  }
  const HRESULT hr =
      DeliverPreview(path, bitmap, picture, kProtectedPreviewWidth, kProtectedPreviewHeight);
  // Success codes other than S_OK, such as S_FALSE, count as failures too.
  if (hr != S_OK) ++failures_;
  return hr;
}

// Works in three stages: load the file and measure its page, capture the page, then copy the
// captures and deliver them. Each early return adds one to the failure count.
HRESULT CFileViewerClient::LoadedPreview(const std::u16string& path) {
  // Without a document of its own the file is not loaded at all.
  if (previewDocument_.IsNull()) {
    ++failures_;
    return E_FAIL;
  }
  double width = 0;
  double height = 0;
  // Set before the load so that it covers both load and capture. Each way out from here on must
  // lift it, either directly or through EndCaptureSession.
  SetAutoMacroSuppressed(true);
  try {
    CDocumentProxy document(previewDocument_.Object(), FALSE);
    CallMethodVarArgs(
        document.Object(), u"Load",
        {ScriptArg::InitWideString(path.c_str()), ScriptArg::InitWideString(u""),
         ScriptArg::InitWideString(kAllPlanes), ScriptArg::InitMissing(),
         ScriptArg::InitBool(false), ScriptArg::InitBool(false), ScriptArg::InitLong(kLoadMode)});
    CCoordinateUnitProxy unit;
    unit.InitFromObject(document.GetObjectProperty(u"CoordinateUnit"), TRUE);
    // The paper's edges come in the document's own unit, so the unit in force is read first and
    // each edge is converted from it to points.
    const int16_t mode = unit.GetMode();
    // Each edge loses its fraction before the sides are taken: left 10.6 and right 605.9 become 10
    // and 605, a width of 595 rather than 595.3.
    const auto left =
        static_cast<int32_t>(unit.ConvertUnit_PointX(document.GetPaperLeft(), mode, kToPoints));
    const auto top =
        static_cast<int32_t>(unit.ConvertUnit_PointY(document.GetPaperTop(), mode, kToPoints));
    const auto right =
        static_cast<int32_t>(unit.ConvertUnit_PointX(document.GetPaperRight(), mode, kToPoints));
    const auto bottom =
        static_cast<int32_t>(unit.ConvertUnit_PointY(document.GetPaperBottom(), mode, kToPoints));
    // The absolute value makes the sides independent of the direction of the axes: top 842 with
    // bottom 0 and top 0 with bottom 842 both give a height of 842.
    width = std::abs(right - left);
    height = std::abs(top - bottom);
  } catch (...) {
    SprClearErrorState();
    // The capture has not begun at this point, so lifting the suppression is enough and
    // EndCaptureSession is not called.
    SetAutoMacroSuppressed(false);
    ++failures_;
    return E_FAIL;
  }
  // Declared outside the try block so that the blocks outlive it for the copying below. The
  // destructor frees them on every return, also when just one was filled.
  Capture capture;
  int32_t begin = 1;
  try {
    DocumentAccessExecuteByCode(kCaptureBegin, &begin, nullptr);
    auto bitmapRequest = RequestRecord(kBitmapRequest[0], static_cast<int32_t>(kBitmapRequest[1]),
                                       static_cast<int32_t>(kBitmapRequest[2]));
    DocumentAccessExecuteByCode(kCapturePageDib, bitmapRequest.data(), &capture.bitmap);
    // The same scale serves both directions, which keeps the page's proportions. A page of 595 by
    // 842 sends 17 and 17.
    const int scale = PictureScale(width, height);
    auto pictureRequest = RequestRecord(kPictureFlags, scale, scale);
    DocumentAccessExecuteByCode(kCapturePageGif, pictureRequest.data(), &capture.picture);
    DocumentAccessExecuteByCode(kCaptureEnd, nullptr, nullptr);
  } catch (...) {
    SprClearErrorState();
    DocumentAccessExecuteByCode(kCaptureEnd, nullptr, nullptr);
    EndCaptureSession();
    // The batch's document stays for the next files (the next load
    // replaces its contents); the batch's end closes it.
    ++failures_;
    return E_FAIL;
  }
  EndCaptureSession();
  // The component's blocks must hold what they claim.
  const bool whole = capture.bitmap.data && capture.picture.data &&
                     capture.bitmap.size >= sizeof(BITMAPINFOHEADER) &&
                     win::PackedDibSize(capture.bitmap.data) != 0 &&
                     win::PackedDibSize(capture.bitmap.data) <= capture.bitmap.size;
  // Nothing has been copied yet, so returning is enough: Capture frees what the component
  // delivered.
  if (!whole) {
    ++failures_;
    return E_FAIL;
  }
  // The component's blocks come from malloc, whereas the viewer's side uses task memory, so they
  // are copied and not handed on. The length is the one the bitmap's header implies; further bytes
  // in the block are left behind.
  void* bitmap = TaskCopy(capture.bitmap.data, win::PackedDibSize(capture.bitmap.data));
  void* picture = TaskPicture(capture.picture.data, capture.picture.size);
  if (!bitmap || !picture) {
    CoTaskMemFree(bitmap);
    CoTaskMemFree(picture);
    ++failures_;
    return E_FAIL;
  }
  // The page size goes out in hundredths of a point: 595 by 842 becomes 59500 by 84200.
  const HRESULT hr = DeliverPreview(path, bitmap, picture, static_cast<LONG>(width * 100),
                                    static_cast<LONG>(height * 100));
  if (hr != S_OK) ++failures_;
  return hr;
}

HRESULT CFileViewerClient::DeliverPreview(const std::u16string& path, void* bitmap, void* picture,
                                          LONG width, LONG height) {
  std::string title, updater, date;
  // The file information is read and returned as multibyte text, hence the conversions both ways.
  // It is delivered as title, updater, date, but SetPreview takes the updater before the title;
  // swapping them would compile without complaint.
  ReadFileInformation(Multibyte(path), nullptr, &title, &updater, &date);
  return SetPreview(path, Wide(updater), Wide(title), Wide(date), bitmap, picture, width, height);
}

CFileViewerClient* ConnectedFileViewerClient() {
  CFileViewerClient*& client = TheClient();
  if (!client) client = new CFileViewerClient();
  // Initialize runs just on the call that makes the connection, so a live client is returned
  // untouched. If connecting fails, the client object stays in its slot for the next attempt.
  if (client->Connected()) return client;
  client->Connect();
  if (!client->Connected()) return nullptr;
  client->Initialize(AfxGetInstanceHandle());
  return client;
}

void ReleaseFileViewerClient() {
  CFileViewerClient*& client = TheClient();
  if (!client) return;
  // Disconnecting first ends the viewer's calls into the sink while the client still exists.
  // InternalRelease then gives up the reference held since creation, and the emptied slot lets a
  // later request make a new client.
  client->Disconnect();
  client->InternalRelease();
  client = nullptr;
}

}  // namespace core::filefront
