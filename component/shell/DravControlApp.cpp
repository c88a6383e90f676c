/*
 * Starts and stops the drawing component and holds what its documents and views share.
 * InitInstance runs InitComponent, which makes resources in a fixed order and stops at the first
 * essential one that fails; ExitInstance runs ReleaseComponent, which takes them down again. In
 * between, getters create shared attribute objects on first use, keep them in slots of the
 * application object and hand out the same pointer afterwards. A document that becomes active
 * passes through SetActiveDocument, which commits the old document's text editing, rebinds the
 * coordinate window and summarises the new selection. A document that goes away must pass through
 * UnbindSharedObjects, because the shared objects outlive it. Most of the smaller setters write
 * into the one settings record first and then pass the change to a live window or editor, if there
 * is one.
 */
#include "shell/DravControlApp.h"

#include <algorithm>
#include <new>

#include "objectmodel/attributes/ArrowStyle.h"
#include "files/AutoBackup.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/CharStyle.h"
#include "shell/CoordinateWindow.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "shell/QiraSearchLibrary.h"
#include "interaction/SelectionSummary.h"
#include "objectmodel/SlideSetup.h"
#include "objectmodel/attributes/StringSetup.h"
#include "text/TextFrameEditor.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "text/TextSearchEngine.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "byname/HelperLibraryTable.h"
#include "win/Modules.h"

namespace {

// The single instance behind TheDravApp(). Being a global, it is constructed before InitInstance
// runs, so its constructor must not rely on the module handle or on any resource.
CDravControlApp theApp;

// The cursor table: index to cursor resource number.
constexpr std::array<WORD, kCursorCount> kCursorResources = {
    226, 294, 297, 298, 299, 325, 326, 324, 322, 323, 273, 227, 245, 246, 518, 280, 281, 282,
    333, 358, 340, 332, 360, 296, 355, 327, 228, 240, 361, 362, 283, 330, 305, 306, 317, 318,
    231, 301, 302, 310, 319, 244, 341, 311, 321, 316, 315, 314, 232, 233, 234, 235, 236, 328,
    329, 300, 334, 356, 241, 495, 517, 516, 303, 304, 343, 344, 364, 366, 367, 368, 369, 370,
    371, 372, 373, 455, 453, 454, 456, 499, 493, 505, 506, 507, 508, 509,
};

// The system colours the views paint with, in the order of the snapshot.
constexpr std::array<int, kSystemColourCount> kSnapshotColours = {
    COLOR_3DDKSHADOW,     COLOR_BTNSHADOW,       COLOR_BTNFACE,       COLOR_BTNHIGHLIGHT,
    COLOR_BTNTEXT,        COLOR_ACTIVEBORDER,    COLOR_ACTIVECAPTION, COLOR_APPWORKSPACE,
    COLOR_INACTIVEBORDER, COLOR_INACTIVECAPTION, COLOR_WINDOW,        COLOR_WINDOWFRAME,
    COLOR_3DLIGHT,
};

// The position here is the index GetPatternBrush takes: bitmap 224 gives brush 0 and bitmap 225
// brush 1.
constexpr std::array<UINT, 2> kPatternBitmaps = {224, 225};
constexpr COLORREF kWhite = 0xFFFFFF;

// The input-mode type the activation treats specially: placing a special
// figure, which starts afresh in the newly active document.
constexpr int kInputModeSpecialFigure = 51;

// The names sit in consecutive string resources, so slot i of the format table reads string 138 +
// i: Csv, value 8 of the enumeration, reads string 146. Enumeration and string resources have to
// change together.
constexpr UINT kFirstClipboardFormatName = 138;
// Counts the terminating null, so a name can have at most 127 characters. LoadStringW cuts a
// longer one, which would then be registered under a different name.
constexpr int kMaxFormatName = 128;

// The shared borders: the commands each serves and the line style it
// starts with (0: the border's own default).
struct SharedBorderKind {
  // Both ends of the range belong to it.
  int firstCommand;
  int lastCommand;
  int16_t lineStyle;
};
// Because 0 means "leave the border's own style", an entry of the table cannot ask for line style
// 0 itself.
constexpr int16_t kKeepLineStyle = 0;
// Entry i describes slot i of the application's border array, so the two must have the same
// length. The ranges do not overlap, which makes the order of entries 1 to 4 irrelevant to the
// search; entry 0 has to stay first as the fallback.
constexpr std::array<SharedBorderKind, 5> kSharedBorders = {{
    {0, 0, kKeepLineStyle},  // every command not below
    {400, 406, kKeepLineStyle},
    {410, 416, -1},
    {420, 426, 1},
    {227, 227, 1},
}};

// Maps a command to its slot in the border table. Command 413 lies in 410 to 416 and gives 2;
// command 407 lies between two ranges and gives 0. The search begins at 1 because entry 0 is the
// fallback and its range of 0 to 0 is not meant to be matched.
size_t SharedBorderIndex(int command) {
  for (size_t i = 1; i < kSharedBorders.size(); ++i) {
    if (command >= kSharedBorders[i].firstCommand && command <= kSharedBorders[i].lastCommand) {
      return i;
    }
  }
  return 0;
}

// The status boxes' zoom icon.
constexpr WORD kZoomBitmap = 375;

// The spelling is part of the contract. Windows gives the same message number only to modules that
// register the identical string, so a changed letter here would yield a number that others using
// this string do not share.
const char16_t kMouseEnteredMessage[] = u"BW_WM_MOSUE_ENTERED";
const char16_t kMouseExitedMessage[] = u"BW_WM_MOUSE_EXITED";
const char16_t kReturnInputMacroMessage[] = u"BW_WM_RETURN_INPUTMACRO";

// The view command that starts the next operation.
constexpr WORD kNextOperationCommand = 32781;
// The coordinate window's class: redraw on horizontal and vertical size
// changes, double clicks.
constexpr UINT kCoordinateClassStyle = 0x23;

}  // namespace

CDravControlApp& TheDravApp() { return theApp; }

CDravControlApp::CDravControlApp() = default;

CDravControlApp::~CDravControlApp() = default;

BOOL CDravControlApp::InitInstance() {
  if (!CWinApp::InitInstance()) return FALSE;
  // A component that could not make all of its resources still loads; its
  // users meet null handles.
  InitComponent(m_hInstance);
  return TRUE;
}

// The component's resources go before the base class ends the application.
int CDravControlApp::ExitInstance() {
  ReleaseComponent();
  return CWinApp::ExitInstance();
}

// Puts the state of an earlier run back to its starting values, then makes the resources. A false
// answer means that the steps after the failed one did not run: after a failed graphics context,
// for instance, there are no brushes or cursors, no mouse hook and no registered messages, and the
// message numbers keep the values they had.
bool CDravControlApp::InitComponent(HINSTANCE instance) {
  hostScriptObject_ = nullptr;
  activeDocument_ = nullptr;
  activeView_ = nullptr;
  busyMarker_.reset();
  copyChangeAttributes_ = 0;
  settings_ = kInitialSettings;
  measureValues_ = {};

  graphicsContext_ = GciCreateContext(nullptr);
  if (!graphicsContext_) return false;

  drawingViewDefaults_ = kDrawingViewDefaults;
  // The non-throwing allocation turns a lack of memory into a false answer. Users of these records
  // test for null, as GetSettingsTextBuffer and SharedTextFrameStyle do.
  settingsTextRecords_.reset(new (std::nothrow) SettingsTextRecords);
  if (!settingsTextRecords_) return false;

  TakeSystemColours();
  if (!BuildHandleImages(instance, handleImages_)) return false;
  mouseState_ = kInitialMouseState;
  if (!MakeBrushesAndCursors(instance)) return false;

  ResetHostSwitches();
  hostCursorVisible_ = kInitialHostNotifyState.cursorVisible;
  ResetHelperLibraries();

  mouseEnteredMessage_ = RegisterWindowMessageW(kMouseEnteredMessage);
  mouseExitedMessage_ = RegisterWindowMessageW(kMouseExitedMessage);
  // The hook goes in after the entered and exited messages have their numbers, so that no mouse
  // event can be reported with a number that is still 0.
  InstallMouseHook();
  returnInputMacroMessage_ = RegisterWindowMessageW(kReturnInputMacroMessage);
  itemStateMessage_ = RegisterWindowMessageW(kOleUtlItemStateMessage);
  return true;
}

void CDravControlApp::TakeSystemColours() {
  RefreshSystemColours();
  RefreshScrollBarHeight();
}

// Entry i of the cache belongs to entry i of kSnapshotColours; GetSystemColour relies on that
// pairing. Until the next call the cache keeps the old colours, even if the user changes the
// system's.
void CDravControlApp::RefreshSystemColours() {
  for (size_t i = 0; i < kSnapshotColours.size(); ++i) {
    systemColours_[i] = GetSysColor(kSnapshotColours[i]);
  }
}

COLORREF CDravControlApp::GetSystemColour(int colorIndex) const {
  for (size_t i = 0; i < kSnapshotColours.size(); ++i) {
    if (kSnapshotColours[i] == colorIndex) return systemColours_[i];
  }
  // 0 is also the value of black, so a caller cannot tell a colour outside the snapshot from a
  // black one.
  return 0;
}

bool CDravControlApp::MakeBrushesAndCursors(HINSTANCE instance) {
  HDC desktop = GetDC(nullptr);
  if (!desktop) return false;
  for (size_t i = 0; i < kPatternBitmaps.size(); ++i) {
    HBITMAP pattern = LoadBitmapW(instance, MAKEINTRESOURCEW(kPatternBitmaps[i]));
    // A bitmap that cannot be loaded or turned into a brush is replaced by plain white, so
    // painting goes on without the pattern. The brush keeps its own copy of the pattern, which is
    // why the bitmap can be deleted right after.
    patternBrushes_[i] = pattern ? CreatePatternBrush(pattern) : nullptr;
    if (!patternBrushes_[i]) patternBrushes_[i] = CreateSolidBrush(kWhite);
    if (pattern) DeleteObject(pattern);
  }
  whitePen_ = CreatePen(PS_SOLID, 1, kWhite);
  // A zoom bitmap that is already loaded is kept, since loading over it would lose the only handle
  // to it.
  if (!zoomBitmap_) zoomBitmap_ = LoadBitmapW(instance, MAKEINTRESOURCEW(kZoomBitmap));
  for (size_t i = 0; i < kCursorResources.size(); ++i) {
    cursors_[i] = LoadCursorW(instance, MAKEINTRESOURCEW(kCursorResources[i]));
  }
  ReleaseDC(nullptr, desktop);
  // Only the brushes and the pen decide the answer. A cursor or zoom bitmap that could not be
  // loaded stays null and does not stop the start-up.
  return patternBrushes_[0] && patternBrushes_[1] && whitePen_;
}

// Safe to run more than once: every step clears what it frees.
CBorder* CDravControlApp::GetBorderSet(int command) {
  // For command 413 the index is 2, so the border made here gets set number 3 and line style -1.
  // Commands 410 to 416 all receive this same object, and a change made through one of them shows
  // in the others.
  const size_t index = SharedBorderIndex(command);
  CBorder*& border = borders_[index];
  if (!border) {
    border = CreateBorderObject(nullptr);
    // Set numbers count from 1, one above the slot's index.
    border->m_setNumber = static_cast<int16_t>(index + 1);
    if (kSharedBorders[index].lineStyle != kKeepLineStyle) {
      border->m_lineStyle = kSharedBorders[index].lineStyle;
    }
  }
  return border;
}

namespace {

// Made on first request and released at shutdown.
template <typename T, typename Document>
T* SharedObject(T*& slot, T* (*create)(Document*)) {
  // The null argument makes the object without a document. The slot is taken by reference so that
  // the new pointer is remembered and the next call returns the same object.
  if (!slot) slot = create(nullptr);
  return slot;
}

// Gives the object back through ExternalRelease instead of deleting it. Clearing the slot makes a
// second release harmless and lets a later getter make a new object.
template <typename T>
void ReleaseSharedObject(T*& slot) {
  if (slot) slot->ExternalRelease();
  slot = nullptr;
}

}  // namespace

CInputSetup* CDravControlApp::GetInputSetup() {
  if (!inputSetup_) {
    inputSetup_ = CreateInputSetupObject(nullptr);
    // The stored word is copied only when the object is made. A later change of
    // settings_.inputSetupWord does not reach an existing input setup through this getter.
    inputSetup_->m_inputSetupWord = settings_.inputSetupWord;
  }
  return inputSetup_;
}

CEditSetup* CDravControlApp::GetEditSetup() {
  return SharedObject(editSetup_, CreateEditSetupObject);
}

CDotAppearance* CDravControlApp::GetDotAppearance() {
  return SharedObject(dotAppearance_, CreateDotAppearanceObject);
}

CArrowStyle* CDravControlApp::GetArrowStyle() {
  return SharedObject(arrowStyle_, CreateArrowStyleObject);
}

CArrowStyle* CDravControlApp::GetChangeArrowStyle() {
  return SharedObject(changeArrowStyle_, CreateArrowStyleObject);
}

CMLineSetup* CDravControlApp::GetMLineSetup() {
  return SharedObject(mlineSetup_, CreateMLineSetupObject);
}

CInterior* CDravControlApp::GetInterior() { return SharedObject(interior_, CreateInteriorObject); }

CInterior* CDravControlApp::GetChangeInterior() {
  return SharedObject(changeInterior_, CreateInteriorObject);
}

CInterior* CDravControlApp::GetSearchInterior() {
  return SharedObject(searchInterior_, CreateInteriorObject);
}

CInterior* CDravControlApp::GetReplaceInterior() {
  return SharedObject(replaceInterior_, CreateInteriorObject);
}

CDotAppearance* CDravControlApp::GetChangeDotAppearance() {
  return SharedObject(changeDotAppearance_, CreateDotAppearanceObject);
}

CBorder* CDravControlApp::GetChangeBorder() {
  return SharedObject(changeBorder_, CreateBorderObject);
}

CMLineSetup* CDravControlApp::GetChangeMLineSetup() {
  if (!changeMLineSetup_) {
    changeMLineSetup_ = CreateMLineSetupObject(nullptr);
    // Done only at creation, so values set on the object later survive further calls.
    changeMLineSetup_->ResetToUnset();
  }
  return changeMLineSetup_;
}

CMLineSetup* CDravControlApp::GetAtrMLineSetup() {
  return SharedObject(atrMLineSetup_, CreateMLineSetupObject);
}

CBorder* CDravControlApp::GetSearchBorder() {
  return SharedObject(searchBorder_, CreateBorderObject);
}

CBorder* CDravControlApp::GetReplaceBorder() {
  return SharedObject(replaceBorder_, CreateBorderObject);
}

CDotAppearance* CDravControlApp::GetSearchDotAppearance() {
  return SharedObject(searchDotAppearance_, CreateDotAppearanceObject);
}

CDotAppearance* CDravControlApp::GetReplaceDotAppearance() {
  return SharedObject(replaceDotAppearance_, CreateDotAppearanceObject);
}

CCharStyle* CDravControlApp::GetCharStyle() {
  return SharedObject(charStyle_, CreateCharStyleObject);
}

CCharStyle* CDravControlApp::GetChangeCharStyle() {
  return SharedObject(changeCharStyle_, CreateCharStyleObject);
}

// Serves both text-frame style slots. The defaults are taken once, when the style is made; without
// the settings records, after a start that stopped early, the style keeps the values it was
// created with.
CTextFrameStyle* CDravControlApp::SharedTextFrameStyle(CTextFrameStyle*& slot) {
  if (!slot) {
    slot = CreateTextFrameStyleObject(nullptr);
    if (settingsTextRecords_) slot->TakeDefaults(settingsTextRecords_->TextFrameStyleDefaults());
  }
  return slot;
}

CTextFrameStyle* CDravControlApp::GetTextFrameStyle() {
  return SharedTextFrameStyle(textFrameStyle_);
}

CTextFrameStyle* CDravControlApp::GetChangeTextFrameStyle() {
  return SharedTextFrameStyle(changeTextFrameStyle_);
}

// The string setup is made with its search engine, which the text-frame
// editor's search commands use, searching through the fuzzy-search library.
CStringSetup* CDravControlApp::GetStringSetup() {
  if (!stringSetup_) {
    stringSetup_ = CreateStringSetupObject(nullptr);
    // The setup owns its engine, while the search library is only passed by address.
    stringSetup_->m_searchEngine = std::make_unique<TextSearchEngine>(&TheQiraSearchLibrary());
  }
  return stringSetup_;
}

CSlideSetup* CDravControlApp::GetSlideSetupTemplate() {
  return SharedObject(slideSetupTemplate_, CreateSlideSetupObject);
}

namespace {

// Touches an object only if it is bound to the document that is leaving; one that has since been
// bound to another document keeps its binding.
template <typename T>
void UnbindFrom(T* object, const CDravDoc* document) {
  if (object && object->m_pDocument == document) object->m_pDocument = nullptr;
}

// An interior lets go together with its pattern and gradation, a border
// with its user line style.
void UnbindFrom(CInterior* interior, const CDravDoc* document) {
  if (interior && interior->m_pDocument == document) interior->SetDocument(nullptr);
}

void UnbindFrom(CBorder* border, const CDravDoc* document) {
  if (border && border->m_pDocument == document) border->SetDocument(nullptr);
}

}  // namespace

// The shared objects stay alive and only lose their document pointer. A new shared slot has to be
// added both to this list and to ReleaseSharedObjects. The active-document pointer is not changed
// here; ExchangeActiveDocument serves that purpose.
void CDravControlApp::UnbindSharedObjects(const CDravDoc* document) {
  // Overload resolution picks the cleaning for each pointer: interiors and borders go to their own
  // functions, which call SetDocument, and the other types to the template, which clears the
  // member directly.
  auto unbind = [document](auto*... objects) { (UnbindFrom(objects, document), ...); };
  unbind(editSetup_, inputSetup_, mlineSetup_, arrowStyle_, changeArrowStyle_, dotAppearance_,
         changeDotAppearance_, changeBorder_, changeMLineSetup_, atrMLineSetup_,
         slideSetupTemplate_, searchBorder_, replaceBorder_, searchDotAppearance_,
         replaceDotAppearance_, charStyle_, changeCharStyle_, textFrameStyle_,
         changeTextFrameStyle_, stringSetup_, interior_, changeInterior_, searchInterior_,
         replaceInterior_);
  for (CBorder* border : borders_) UnbindFrom(border, document);
  if (coordinateWindow_ && coordinateWindow_->GetDocument() == document) {
    coordinateWindow_->Bind(nullptr);
  }
}

CDravControlApp::PageSetupBlock* CDravControlApp::MakePageSetupBlock() {
  // A new block starts as all zeros, and an existing one is returned with its contents untouched.
  // The pointer stays owned by the application and is valid until ReleaseComponent.
  if (!pageSetupBlock_) pageSetupBlock_.reset(new (std::nothrow) PageSetupBlock{});
  return pageSetupBlock_.get();
}

// In the order the shutdown deletes them.
void CDravControlApp::ReleaseSharedObjects() {
  ReleaseSharedObject(editSetup_);
  ReleaseSharedObject(inputSetup_);
  for (CBorder*& border : borders_) ReleaseSharedObject(border);
  ReleaseSharedObject(mlineSetup_);
  ReleaseSharedObject(arrowStyle_);
  ReleaseSharedObject(changeArrowStyle_);
  ReleaseSharedObject(charStyle_);
  ReleaseSharedObject(changeCharStyle_);
  ReleaseSharedObject(textFrameStyle_);
  ReleaseSharedObject(changeTextFrameStyle_);
  ReleaseSharedObject(stringSetup_);
  ReleaseSharedObject(dotAppearance_);
  ReleaseSharedObject(interior_);
  ReleaseSharedObject(changeDotAppearance_);
  ReleaseSharedObject(changeBorder_);
  ReleaseSharedObject(changeMLineSetup_);
  ReleaseSharedObject(atrMLineSetup_);
  ReleaseSharedObject(changeInterior_);
  ReleaseSharedObject(slideSetupTemplate_);
  ReleaseSharedObject(searchBorder_);
  ReleaseSharedObject(replaceBorder_);
  ReleaseSharedObject(searchInterior_);
  ReleaseSharedObject(replaceInterior_);
  ReleaseSharedObject(searchDotAppearance_);
  ReleaseSharedObject(replaceDotAppearance_);
}

// Also has to cope with a start that stopped half-way, so the handles deleted here are tested
// first. They are set to null afterwards, because the application object itself lives on and may
// be started again.
void CDravControlApp::ReleaseComponent() {
  ReleaseSharedObjects();
  if (graphicsContext_) GciDestroyContext(graphicsContext_);
  graphicsContext_ = nullptr;
  FreeHandleImages(handleImages_);
  settingsTextRecords_.reset();
  pageSetupBlock_.reset();
  FreeHelperLibraries();
  RemoveMouseHook();
  DestroyCoordinateWindow();
  for (HBRUSH& brush : patternBrushes_) {
    if (brush) DeleteObject(brush);
    brush = nullptr;
  }
  if (whitePen_) DeleteObject(whitePen_);
  whitePen_ = nullptr;
  if (zoomBitmap_) DeleteObject(zoomBitmap_);
  zoomBitmap_ = nullptr;
  // Each load made its own cursor object: the component gives them back, so
  // that loading and unloading the library leaves nothing behind.
  for (HCURSOR& cursor : cursors_) {
    if (cursor) DestroyCursor(cursor);
    cursor = nullptr;
  }
  // Ending an open busy bracket also lifts its hold on the automatic backup, which would otherwise
  // outlast the component.
  if (busyMarker_) EndBusy();
  // A component started again registers its formats again, as a library
  // loaded anew would.
  clipboardFormats_.fill(0);
  clipboardFormatsRegistered_ = false;
}

HCURSOR CDravControlApp::GetCursorAt(size_t index) const {
  return index < cursors_.size() ? cursors_[index] : nullptr;
}

// The position found in the resource table is the index of the loaded cursor: resource 294 stands
// at position 1 and gives cursors_[1]. Null means either an id outside the table or a cursor that
// could not be loaded.
HCURSOR CDravControlApp::GetCursorOfResource(WORD id) const {
  const auto found = std::find(kCursorResources.begin(), kCursorResources.end(), id);
  return found == kCursorResources.end() ? nullptr : GetCursorAt(found - kCursorResources.begin());
}

BYTE* CDravControlApp::GetSettingsTextBuffer(size_t index) const {
  return settingsTextRecords_ ? settingsTextRecords_->Buffer(index) : nullptr;
}

int CDravControlApp::SetActiveDocument(CDravDoc* document) {
  if (document == activeDocument_) return 0;
  // The commit comes before the pointer changes, so the old document still counts as the active
  // one while it finishes its editing. Passing null takes this path too, then unbinds the
  // coordinate window and answers 0.
  EndTextEditingOf(activeDocument_);
  activeDocument_ = document;
  if (coordinateWindow_) coordinateWindow_->Bind(document);
  if (!document) return 0;
  CSelectionSummary summary;
  summary.Init(document, nullptr, 1);
  // The summary is built for its effects as well as for its result, so it also runs when the
  // special-figure branch below gives a different answer.
  const int result = summary.Build();
  if (document->GetInputModeType() == kInputModeSpecialFigure) {
    // Comes before SetInputMode because the input setup is shared by all documents and could still
    // carry the mark left by the previous one. GetInputSetup makes the object if nobody has asked
    // for it yet.
    GetInputSetup()->ForgetSpecialFigureModeApplied();
    return document->SetInputMode(kInputModeSpecialFigure);
  }
  return result;
}

// A document that loses the activation while editing a text frame commits
// the editing first, so that no frame stays open in a document the user
// left and the text typed so far is kept.
void CDravControlApp::EndTextEditingOf(CDravDoc* document) {
  if (document) document->CommitTextEditingOnDeactivate();
}

// Not const, because the first read replaces the stored form kSelectMethodStoredWide by
// kSelectMethodWide in the settings. Code that reads Settings() directly can still meet the stored
// form before that.
short CDravControlApp::GetSelectMethod() {
  if (settings_.selectMethod == kSelectMethodStoredWide) settings_.selectMethod = kSelectMethodWide;
  return settings_.selectMethod;
}

void CDravControlApp::SetSelectMethod(short method) { settings_.selectMethod = method; }

int CDravControlApp::SetSelectContinueKey(int key) {
  // A refused key gives the same answer as a missing text editor, so the result does not tell
  // whether the key was accepted.
  if (key != kShiftKeyFlag && key != kCtrlKeyFlag) return kCtrlKeyFlag;
  settings_.continueSelectionKey = key;
  // The two keys stay different: 4 as the continue key makes 8 the other one, and 8 makes it 4.
  settings_.otherModifierKey = key == kShiftKeyFlag ? kCtrlKeyFlag : kShiftKeyFlag;
  CTextFrameEditor* editor = activeDocument_ ? activeDocument_->GetTextEditor() : nullptr;
  return editor ? editor->OnSelectContinueKeyChanged(key) : kCtrlKeyFlag;
}

void CDravControlApp::SetRememberedPoint(POINT point) {
  // The leading 1 sets this record apart from the cleared state, so that a point at 0, 0 still
  // counts as remembered. ClearRememberedPoint puts the whole initial record back.
  settings_.rememberedPoint = {1, point.x, point.y};
}

void CDravControlApp::ClearRememberedPoint() {
  settings_.rememberedPoint = kInitialSettings.rememberedPoint;
}

void CDravControlApp::SetPaneDefaults(const std::array<int32_t, 12>& defaults) {
  // Stored first, since TakeUnsetCursorShape reads the shape from the stored block.
  settings_.paneDefaults = defaults;
  TakeUnsetCursorShape();
}

HostNotifyState CDravControlApp::GetHostNotifyState() const {
  return HostNotifyState{.notifyMode = IsHostNotifyMode(),
                         .notifyValue = GetHostNotifyValue(),
                         .cursorVisible = hostCursorVisible_,
                         .settingsCode31Value = GetHideCommandLine()};
}

// Fills in a shape only while none is set, so a shape chosen earlier survives new pane defaults.
// The 32-bit word is cut to its low 16 bits.
void CDravControlApp::TakeUnsetCursorShape() {
  if (settings_.cursorShape != kCursorShapeNotSet) return;
  settings_.cursorShape =
      static_cast<uint16_t>(settings_.paneDefaults[kPaneDefaultCursorShapeWord]);
}

// Takes the whole record and replaces only a custom scale outside the limits; the limits
// themselves are accepted.
void CDravControlApp::SetCoordinateDefaults(const CoordinateDefaults& defaults) {
  coordinateDefaults_ = defaults;
  if (defaults.customScale < kMinCustomScale || defaults.customScale > kMaxCustomScale) {
    coordinateDefaults_.customScale = kFallbackCustomScale;
  }
}

// The bracket does not nest: a second BeginBusy does nothing, and the first EndBusy ends the state
// however many calls came before. This keeps each ProhibitAutoBackup paired with one
// ReleaseAutoBackup.
void CDravControlApp::BeginBusy() {
  if (busyMarker_) return;
  busyMarker_ = std::make_unique<BusyMarker>();
  ProhibitAutoBackup();
}

void CDravControlApp::EndBusy() {
  // An EndBusy without an open bracket must not release a hold that this object did not take.
  if (!busyMarker_) return;
  ReleaseAutoBackup();
  busyMarker_.reset();
}

// Can be called repeatedly and retries only the slots that are still 0. If string 140 cannot be
// loaded, slot 2 stays 0, the other formats are registered and the answer is false; the next call
// tries slot 2 alone.
bool CDravControlApp::RegisterClipboardFormats() {
  if (clipboardFormatsRegistered_) return true;
  bool all = true;
  for (size_t i = 0; i < clipboardFormats_.size(); ++i) {
    if (clipboardFormats_[i] != 0) continue;
    WCHAR name[kMaxFormatName] = {};
    const UINT id = kFirstClipboardFormatName + static_cast<UINT>(i);
    if (LoadStringW(m_hInstance, id, name, kMaxFormatName) > 0) {
      clipboardFormats_[i] = RegisterClipboardFormatW(name);
    }
    all = all && clipboardFormats_[i] != 0;
  }
  clipboardFormatsRegistered_ = all;
  return all;
}

// Answers 0 for a format that has not been registered, so RegisterClipboardFormats has to run
// first.
UINT CDravControlApp::GetClipboardFormat(DravClipboardFormat format) const {
  return clipboardFormats_[static_cast<size_t>(format)];
}

// True means that the command was queued, not that it was carried out: PostMessageW returns before
// the view handles it.
bool CDravControlApp::PostNextOperation() {
  if (!settings_.editContinue || !activeView_ || !activeView_->m_hWnd) return false;
  return PostMessageW(activeView_->m_hWnd, WM_COMMAND, MAKEWPARAM(kNextOperationCommand, 0), 0) !=
         FALSE;
}

void CDravControlApp::ShowCoordinateWindow(int32_t value) {
  if (value == settings_.coordinateWindowShown) return;
  // Records the request, not its success. The window may still fail to be created, which is why
  // the methods that pass values on also test for the object and its handle.
  settings_.coordinateWindowShown = value;
  if (!value) {
    DestroyCoordinateWindow();
    return;
  }
  if (!coordinateWindow_) coordinateWindow_ = std::make_unique<CCoordinateWindow>(this);
  // The class is registered once and the flag remembers it until DestroyCoordinateWindow; creating
  // the window depends on it.
  if (!coordinateClassRegistered_) {
    WNDCLASSW wc{};
    wc.style = kCoordinateClassStyle;
    wc.lpfnWndProc = CCoordinateWindow::WindowProc;
    wc.hInstance = m_hInstance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = CCoordinateWindow::kClassName;
    coordinateClassRegistered_ = RegisterClassW(&wc) != 0;
  }
  coordinateWindow_->Bind(activeDocument_);
  if (coordinateWindow_->Create(settings_.coordinateWindowRect,
                                settings_.coordinateWindowTitleShown != 0, nullptr, m_hInstance)) {
    // The title, the simple mode and showing the window need an existing window, so they wait for
    // a successful Create.
    UpdateCoordinateWindowTitle(activeDocument_);
    // The setting is kept as "not simple".
    coordinateWindow_->SetSimple(settings_.simpleCoordinateDisplay == 0);
    // Shows the window without activating it, so the keyboard focus stays where the user is
    // working.
    ShowWindow(coordinateWindow_->GetHwnd(), SW_SHOWNOACTIVATE);
  }
}

void CDravControlApp::SetSimpleCoordinate(int32_t value) {
  // With value 5 the setting becomes 0 and the window gets true. ShowCoordinateWindow turns the
  // setting back with its comparison to 0, so both places have to keep the same sense.
  settings_.simpleCoordinateDisplay = value ? 0 : 1;
  if (coordinateWindow_) coordinateWindow_->SetSimple(value != 0);
}

void CDravControlApp::SetCoordinateWindowCaption(int32_t value) {
  constexpr DWORD kCaptionStyles = WS_CAPTION | WS_SYSMENU;
  // Without a window only the setting changes, and the next ShowCoordinateWindow passes it to
  // Create.
  HWND hwnd = coordinateWindow_ ? coordinateWindow_->GetHwnd() : nullptr;
  if (hwnd) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    if (value) {
      style |= kCaptionStyles;
      exStyle |= CCoordinateWindow::kExStyle;
    } else {
      style &= ~kCaptionStyles;
      exStyle &= ~WS_EX_TOOLWINDOW;
    }
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
    SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    // Windows keeps using the old frame after a style change until SWP_FRAMECHANGED makes it
    // compute the frame again. The zeros for position and size are ignored because of the other
    // flags.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  settings_.coordinateWindowTitleShown = value;
}

void CDravControlApp::SetCoordinateFontSize(int16_t size) {
  if (size == settings_.coordinateWindowFontSize) return;
  // Kept even when there is no window, so that a window made later can use it.
  settings_.coordinateWindowFontSize = size;
  if (!coordinateWindow_ || !coordinateWindow_->GetHwnd()) return;
  coordinateWindow_->RefreshFont();
  // The layout follows the font refresh, since it has to fit the text at its new size.
  coordinateWindow_->LayoutForMode(coordinateWindow_->GetMode());
}

// Closes the window, unregisters its class and deletes the object; the
// window is no longer shown.
void CDravControlApp::DestroyCoordinateWindow() {
  if (coordinateWindow_) coordinateWindow_->Close();
  coordinateWindow_.reset();
  // A class cannot be unregistered while a window of it exists, so this has to follow Close and
  // the deletion of the object.
  if (coordinateClassRegistered_) UnregisterClassW(CCoordinateWindow::kClassName, m_hInstance);
  coordinateClassRegistered_ = false;
  settings_.coordinateWindowShown = 0;
}

void CDravControlApp::NotifyCoordinateWindow(int32_t value) {
  // The shown setting alone is not enough, as it can be set while the window could not be created.
  if (!IsCoordinateWindowShown() || !coordinateWindow_ || !coordinateWindow_->GetHwnd()) return;
  coordinateWindow_->TakeValue(value);
}

void CDravControlApp::ShowCoordinateValue(const uint8_t* record, int pointsOrState, uint32_t keys) {
  if (!record || !IsCoordinateWindowShown() || !coordinateWindow_ ||
      !coordinateWindow_->GetHwnd()) {
    return;
  }
  coordinateWindow_->TakeRecord(record, pointsOrState, keys);
}

void CDravControlApp::ClearCoordinateValue() {
  if (!IsCoordinateWindowShown() || !coordinateWindow_ || !coordinateWindow_->GetHwnd()) return;
  coordinateWindow_->EndRecord();
}

void CDravControlApp::UpdateCoordinateWindow(CEditPane* pane, int32_t x, int32_t y) {
  if (!IsCoordinateWindowShown() || !coordinateWindow_ || !coordinateWindow_->GetHwnd()) return;
  // Points from panes of other views are dropped, so moving the mouse over an inactive view does
  // not overwrite the coordinates of the active one.
  if (!pane || !activeView_ || pane->GetViewControl() != activeView_) return;
  coordinateWindow_->TakePoint(x, y);
}
