// The drawing component's one application object: the program-wide settings,
// the cursors, handle images, brushes and registered messages every document
// and view shares, the thread mouse hook that tells windows when the mouse
// enters and leaves them, the component's clipboard formats and which
// document and view are active.
#pragma once

#include <array>
#include <memory>
#include <utility>

#include "shell/AppSettings.h"
#include "shell/HandleImages.h"
#include "shell/SettingsTextRecords.h"
#include "bwgci/GciContext.h"
#include "bwpre/ScriptObject.h"
#include "shared/SettingsBlocks.h"
#include "win/Windows.h"
#include "zidu/OleDataObject.h"
#include "zidu/WinApp.h"

class CArrowStyle;
class CBorder;
class CCharStyle;
class CCoordinateWindow;
class CDotAppearance;
class CDravDoc;
class CEditSetup;
class CInputSetup;
class CInterior;
class CMLineSetup;
class CDravView;
class CEditPane;
class CSlideSetup;
class CStringSetup;
class CTextFrameStyle;

// The component's own clipboard formats, in the order of their names'
// string resources.
enum class DravClipboardFormat {
  NativeDocumentCurrent,
  NativeDocument,
  FrameData,
  DocumentClass,
  PhotoRetouchImage,
  NativeText,
  RichText,
  WordProcessorObject,
  Csv,
};
inline constexpr size_t kDravClipboardFormatCount = 9;

// The measure values every document shares: the current and the total
// length (document units) and area (square document units), all 0 when the
// component starts.
struct MeasureValues {
  int32_t currentLength = 0;
  int32_t totalLength = 0;
  double currentArea = 0;
  double totalArea = 0;
};

inline constexpr size_t kCursorCount = 86;
inline constexpr size_t kSystemColourCount = 13;

class CDravControlApp : public CWinApp {
 public:
  CDravControlApp();
  ~CDravControlApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  bool InitComponent(HINSTANCE instance);

  // Makes document the active one: the previously active document ends its
  // text editing, the new one's selection is summarised (its result is the
  // answer) and a special-figure placement mode is built afresh (that
  // switch's answer); 0 for null or the document already active.
  int SetActiveDocument(CDravDoc* document);
  CDravDoc* GetActiveDocument() const { return activeDocument_; }
  // Makes document the active one without the activation's steps and
  // answers the one that was active (a document tearing itself down).
  CDravDoc* ExchangeActiveDocument(CDravDoc* document) {
    return std::exchange(activeDocument_, document);
  }
  // The view that last received the focus; a view clears it when it goes.
  CDravView* GetActiveView() const { return activeView_; }
  void SetActiveView(CDravView* view) { activeView_ = view; }
  // The pane under the mouse (CDravDoc::SetMousePane keeps it here); a pane
  // clears it when it goes.
  CEditPane* GetMousePane() const { return mousePane_; }
  void SetMousePane(CEditPane* pane) { mousePane_ = pane; }
  // The core's command server object, borrowed without a reference.
  IScriptObject* GetHostScriptObject() const { return hostScriptObject_; }
  void SetHostScriptObject(IScriptObject* object) { hostScriptObject_ = object; }

  // Settings.
  const ProgramSettings& Settings() const { return settings_; }
  short GetSelectMethod();
  void SetSelectMethod(short method);
  // Whether a newly drawn figure becomes the selection.
  void SetSelectAfterDraw(int32_t value) { settings_.selectAfterDraw = value; }
  // 4 (Shift) or 8 (Ctrl) becomes the continue-selection key and the other
  // the second key; the answer is the active document's text editor's to
  // that notice, or 8 without one. Other keys change nothing and answer 8.
  int SetSelectContinueKey(int key);
  bool IsSimpleDragOn() const { return settings_.simpleDrag != 0; }
  void SetSimpleDrag(int32_t on) { settings_.simpleDrag = on; }
  int16_t GetSnapAngle() const { return settings_.snapAngle; }
  void SetSnapAngle(int16_t on) { settings_.snapAngle = on; }
  int32_t GetSnapAngleDegree() const { return settings_.snapAngleDegree; }
  void SetSnapAngleDegree(int32_t degrees) { settings_.snapAngleDegree = degrees; }
  int GetAutoRedraw() const { return settings_.autoRedraw; }
  void SetAutoRedraw(int32_t on) { settings_.autoRedraw = on; }
  bool IsTransparentView() const { return settings_.transparentView != 0; }
  bool IsDisplayLocked() const { return settings_.displayLock != 0; }
  bool IsCoordinateWindowShown() const { return settings_.coordinateWindowShown != 0; }
  void SetRememberedPoint(POINT point);
  void ClearRememberedPoint();
  // Replaces the first pane-default block; an unset cursor shape takes its
  // tenth word.
  void SetPaneDefaults(const std::array<int32_t, 12>& defaults);
  // Called when a document is created: an unset cursor shape takes the
  // tenth word of the first pane-default block.
  void TakeUnsetCursorShape();
  const CoordinateDefaults& GetCoordinateDefaults() const { return coordinateDefaults_; }
  // Out-of-range custom scales are replaced (see AppSettings.h).
  void SetCoordinateDefaults(const CoordinateDefaults& defaults);
  const DrawingViewDefaults& GetDrawingViewDefaults() const { return drawingViewDefaults_; }
  // The host-notify switches are the program-wide ones the document access
  // object turns (DravEvents.h); only the cursor state is the application's.
  HostNotifyState GetHostNotifyState() const;
  const MouseStateBlock& GetMouseState() const { return mouseState_; }
  MeasureValues& GetMeasureValues() { return measureValues_; }
  // The program-wide page-turn option (0 or 2, a numbered command method
  // sets it): while nonzero, turning a page shows the new page's top-left
  // corner and Ctrl keeps the scroll position, else the other way round.
  int16_t GetPageTurnOption() const { return pageTurnOption_; }
  void SetPageTurnOption(int16_t option) { pageTurnOption_ = option; }
  // The colours of the paper and of the desk around it.
  COLORREF GetPaperColour() const { return paperColour_; }
  COLORREF GetDeskColour() const { return deskColour_; }
  // The colour of the shadow the page casts on the desk.
  static constexpr COLORREF kDefaultShadowColour = 0x404040;
  COLORREF GetShadowColour() const { return shadowColour_; }

  // The shared border of an input command (400-406, 410-416, 420-426 and
  // 227 have one each, every other command the default one), made on first
  // request and kept until shutdown.
  CBorder* GetBorderSet(int command);

  // Shared drawing resources (null where start-up could not make them).
  HGCI GetGraphicsContext() const { return graphicsContext_; }
  HCURSOR GetCursorAt(size_t index) const;
  // The cursor made from the component's cursor resource id; null for one
  // the component does not load.
  HCURSOR GetCursorOfResource(WORD id) const;
  const HandleImages& GetHandleImages() const { return handleImages_; }
  HBRUSH GetPatternBrush(size_t index) const { return patternBrushes_[index]; }
  HPEN GetWhitePen() const { return whitePen_; }
  // The zoom icon the panes' status boxes show (14 x 14, light grey
  // 0xC0C0C0 transparent); null when it could not be loaded.
  HBITMAP GetZoomBitmap() const { return zoomBitmap_; }
  // The cached colour of a system colour (COLOR_BTNFACE, ...) as the last
  // snapshot took it; 0 for one the snapshot does not hold.
  COLORREF GetSystemColour(int colorIndex) const;
  int GetScrollBarHeight() const { return scrollBarHeight_; }
  // Read the cached system colours and the scroll-bar height again (the
  // container tells of a change).
  void RefreshSystemColours();
  void RefreshScrollBarHeight() { scrollBarHeight_ = GetSystemMetrics(SM_CYHSCROLL); }
  // Each start-up text buffer of the settings records of codes 8 and 9.
  BYTE* GetSettingsTextBuffer(size_t index) const;

  // What the core's settings records exchange (the document access
  // object): the settings themselves, the shared attribute objects (made
  // on first request, kept until shutdown; the Find forms do not make
  // them), the copies of the records with texts and the page-setup block new
  // documents start from (made on first set; null when it cannot be).
  static constexpr size_t kPageSetupBlockBytes = shared::settings::PageSetupBlock::kSize;
  using PageSetupBlock = std::array<uint8_t, kPageSetupBlockBytes>;
  ProgramSettings& MutableSettings() { return settings_; }
  CInputSetup* GetInputSetup();
  CInputSetup* FindInputSetup() const { return inputSetup_; }
  CEditSetup* GetEditSetup();
  CEditSetup* FindEditSetup() const { return editSetup_; }
  CDotAppearance* GetDotAppearance();
  CArrowStyle* GetArrowStyle();
  CArrowStyle* GetChangeArrowStyle();
  CMLineSetup* GetMLineSetup();
  CMLineSetup* FindMLineSetup() const { return mlineSetup_; }
  // The change sets (the attributes applied to the selected figures; the
  // measure-line one starts unset), the attribute measure-line setup, the
  // search and replace sets, the text styles and the slide setup that new
  // documents copy: each made on first request and kept until shutdown.
  CInterior* GetInterior();
  CDotAppearance* GetChangeDotAppearance();
  CBorder* GetChangeBorder();
  CInterior* GetChangeInterior();
  CMLineSetup* GetChangeMLineSetup();
  CMLineSetup* GetAtrMLineSetup();
  CBorder* GetSearchBorder();
  CBorder* GetReplaceBorder();
  CInterior* GetSearchInterior();
  CInterior* GetReplaceInterior();
  CDotAppearance* GetSearchDotAppearance();
  CDotAppearance* GetReplaceDotAppearance();
  CCharStyle* GetCharStyle();
  CCharStyle* GetChangeCharStyle();
  // The two text-frame styles; each made on first request with the
  // text-frame style defaults of settings record 8.
  CTextFrameStyle* GetTextFrameStyle();
  CTextFrameStyle* FindTextFrameStyle() const { return textFrameStyle_; }
  CTextFrameStyle* GetChangeTextFrameStyle();
  CStringSetup* GetStringSetup();
  CSlideSetup* GetSlideSetupTemplate();
  // A document going away: every shared object and the coordinate window
  // still bound to it are left bound to none, so that none acts on a
  // destroyed document.
  void UnbindSharedObjects(const CDravDoc* document);
  // Every document control counts itself in when it is constructed.
  void NoteDocumentCreated() { ++documentCount_; }
  int GetDocumentCount() const { return documentCount_; }
  // While set, the selection summary copies the change attributes it
  // filled from the selection into the document's current ones (activating
  // a document builds one).
  void SetCopyChangeAttributes(int32_t value) { copyChangeAttributes_ = value; }
  int32_t GetCopyChangeAttributes() const { return copyChangeAttributes_; }
  SettingsTextRecords* GetSettingsTextRecords() const { return settingsTextRecords_.get(); }
  PageSetupBlock* GetPageSetupBlock() const { return pageSetupBlock_.get(); }
  PageSetupBlock* MakePageSetupBlock();

  // Registered window messages.
  UINT GetMouseEnteredMessage() const { return mouseEnteredMessage_; }
  UINT GetMouseExitedMessage() const { return mouseExitedMessage_; }
  UINT GetReturnInputMacroMessage() const { return returnInputMacroMessage_; }
  // "DOLE_ChangeItemState", which the panes hand to their document's item
  // container.
  UINT GetItemStateMessage() const { return itemStateMessage_; }

  bool RegisterClipboardFormats();
  UINT GetClipboardFormat(DravClipboardFormat format) const;

  // The format to paste from data, the first it offers in the component's
  // order of preference (with preferImage the photo-retouch image before the
  // plain native document); 0 when it offers none.
  UINT ChoosePasteFormat(COleDataObject& data, bool preferImage);
  // The text format to paste from data; 0 when it offers none.
  UINT ChooseTextPasteFormat(COleDataObject& data);
  // Whether data's embed-source storage is a document of this component (its
  // class, or its stored user-type format "DRAV.Document.3").
  bool IsOwnEmbeddedObject(COleDataObject& data);
  // What the clipboard offers to paste: 1 something the component pastes,
  // 2 only the active document's embed-source format, 0 nothing (or the
  // clipboard or the formats are not to be had).
  int CanPaste();

  // Posts the next-operation command (WM_COMMAND 32781) to the active
  // view's window unless EditContinue is off; false when nothing was
  // posted.
  bool PostNextOperation();

  // The coordinate window. Showing (1) makes the window object and its
  // window when missing; hiding (0) destroys both and unregisters the
  // window class; the current value changes nothing.
  void ShowCoordinateWindow(int32_t value);
  CCoordinateWindow* GetCoordinateWindow() const { return coordinateWindow_.get(); }
  // Only for the current document: when the coordinate window exists its
  // title names the document's unit ("座標表示(mm)", "座標表示(inch)", or the
  // user unit's exponent and name) and it is repainted; in the measuring
  // mode (65) the document's measuring display is refreshed as well.
  void UpdateCoordinateWindowTitle(CDravDoc* document);
  // DisplaySimpleCoordinate: the stored flag is the inverse of value; the
  // window gets value and lays out again when it changes.
  void SetSimpleCoordinate(int32_t value);
  // DisplayCoordinateWindowTytle: an existing window gains (non-zero) or
  // loses (0) its title bar and system menu and its frame is recomputed;
  // the value is stored either way.
  void SetCoordinateWindowCaption(int32_t value);
  // CoordinateWindowFontSize: a new size is stored and the window measures
  // its font again.
  void SetCoordinateFontSize(int16_t size);
  // Values of the mouse modes, passed on only while the window is shown
  // and exists; a point only when the pane belongs to the active view.
  void NotifyCoordinateWindow(int32_t value);
  void UpdateCoordinateWindow(CEditPane* pane, int32_t x, int32_t y);
  // While the coordinate window is shown, hands it a mode's work record
  // with its point count or state and the keys for its live display.
  void ShowCoordinateValue(const uint8_t* record, int pointsOrState, uint32_t keys);
  // A mode's tracking ended: the coordinate window, while shown, drops the
  // work record it was given.
  void ClearCoordinateValue();

  // A bracket around long view operations that holds off automatic backup.
  void BeginBusy();
  void EndBusy();
  bool IsBusy() const { return busyMarker_ != nullptr; }

 private:
  struct BusyMarker {};
  static LRESULT MouseHookProc(int code, WPARAM wParam, LPARAM lParam);
  static void ExitTimerProc(HWND, UINT, UINT_PTR, DWORD);
  void OnMouseEvent(POINT screenPoint);
  void OnExitTimer();
  void SendMouseMessage(HWND hwnd, UINT message, POINT screenPoint);
  void InstallMouseHook();
  void RemoveMouseHook();

  void TakeSystemColours();
  bool MakeBrushesAndCursors(HINSTANCE instance);
  void ReleaseComponent();
  static void EndTextEditingOf(CDravDoc* document);

  // Binding state.
  IScriptObject* hostScriptObject_ = nullptr;  // borrowed, no reference held
  CDravDoc* activeDocument_ = nullptr;
  CDravView* activeView_ = nullptr;
  CEditPane* mousePane_ = nullptr;
  std::unique_ptr<BusyMarker> busyMarker_;
  int32_t copyChangeAttributes_ = 0;
  HGCI graphicsContext_ = nullptr;

  ProgramSettings settings_ = kInitialSettings;
  CoordinateDefaults coordinateDefaults_;
  DrawingViewDefaults drawingViewDefaults_ = kDrawingViewDefaults;
  int32_t hostCursorVisible_ = kInitialHostNotifyState.cursorVisible;
  MouseStateBlock mouseState_ = kInitialMouseState;
  MeasureValues measureValues_;
  int16_t pageTurnOption_ = 0;
  COLORREF paperColour_ = 0xFFFFFF;
  COLORREF deskColour_ = 0x808080;
  COLORREF shadowColour_ = kDefaultShadowColour;
  std::unique_ptr<SettingsTextRecords> settingsTextRecords_;
  std::unique_ptr<PageSetupBlock> pageSetupBlock_;
  CInputSetup* inputSetup_ = nullptr;
  CEditSetup* editSetup_ = nullptr;
  CDotAppearance* dotAppearance_ = nullptr;
  CArrowStyle* arrowStyle_ = nullptr;
  CArrowStyle* changeArrowStyle_ = nullptr;
  CMLineSetup* mlineSetup_ = nullptr;
  CInterior* interior_ = nullptr;
  CDotAppearance* changeDotAppearance_ = nullptr;
  CBorder* changeBorder_ = nullptr;
  CInterior* changeInterior_ = nullptr;
  CMLineSetup* changeMLineSetup_ = nullptr;
  CMLineSetup* atrMLineSetup_ = nullptr;
  CSlideSetup* slideSetupTemplate_ = nullptr;
  CBorder* searchBorder_ = nullptr;
  CBorder* replaceBorder_ = nullptr;
  CInterior* searchInterior_ = nullptr;
  CInterior* replaceInterior_ = nullptr;
  CDotAppearance* searchDotAppearance_ = nullptr;
  CDotAppearance* replaceDotAppearance_ = nullptr;
  // The five further slots, released only at shutdown.
  CCharStyle* charStyle_ = nullptr;
  CCharStyle* changeCharStyle_ = nullptr;
  CTextFrameStyle* textFrameStyle_ = nullptr;
  CTextFrameStyle* changeTextFrameStyle_ = nullptr;
  CStringSetup* stringSetup_ = nullptr;
  std::unique_ptr<CCoordinateWindow> coordinateWindow_;
  int documentCount_ = 0;
  bool coordinateClassRegistered_ = false;
  void DestroyCoordinateWindow();

  std::array<HCURSOR, kCursorCount> cursors_{};
  HandleImages handleImages_;
  std::array<HBRUSH, 2> patternBrushes_{};
  HPEN whitePen_ = nullptr;
  HBITMAP zoomBitmap_ = nullptr;
  std::array<COLORREF, kSystemColourCount> systemColours_{};
  int scrollBarHeight_ = 0;

  UINT mouseEnteredMessage_ = 0;
  UINT mouseExitedMessage_ = 0;
  UINT returnInputMacroMessage_ = 0;
  UINT itemStateMessage_ = 0;
  HHOOK mouseHook_ = nullptr;
  HWND lastMouseWindow_ = nullptr;
  UINT_PTR exitTimer_ = 0;

  static constexpr size_t kBorderCount = 5;
  std::array<CBorder*, kBorderCount> borders_{};
  void ReleaseSharedObjects();
  CTextFrameStyle* SharedTextFrameStyle(CTextFrameStyle*& slot);

  std::array<UINT, kDravClipboardFormatCount> clipboardFormats_{};
  bool clipboardFormatsRegistered_ = false;
};

CDravControlApp& TheDravApp();
