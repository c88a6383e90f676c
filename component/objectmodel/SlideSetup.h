// CSlideSetup: how a document is played as a slide show: how mouse input
// acts during the show, how pages are displayed, whether a click changes
// the page, whether animations run and whether the base colour is white.
// Each document owns one; the application keeps one more as the template
// that new documents copy.
//
// It holds its settings with their defaults, its binding to a document,
// the play state, the copy a new document takes, and its three parts: the
// transition effect, the background and the marker. It starts and ends the
// show on the document's active view, and keeps its part of the document
// file (the slide record, and the compact record of the older format).
#pragma once

#include <cstdint>
#include <vector>

#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/SlideBackground.h"
#include "objectmodel/SlideEffect.h"
#include "objectmodel/SlideMarker.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;
class CDravView;

inline constexpr IID IID_ISlideSetup = com::MakeGuid("F8E979F0-A1F0-11D1-80C6-0060089D09E4");

class CSlideSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CSlideSetup)

 public:
  // The settings a document keeps and a new document copies.
  struct Values {
    int32_t inputMode = 2;    // 1 marker strokes, 2 page changes
    int32_t displayType = 1;  // 1 or 2
    int32_t baseColorWhite = 1;
    int32_t clickChangeable = 0;
    int32_t runAnimation = 0;
  };

  CSlideSetup();
  ~CSlideSetup() override;

  // Every field back to its default, bound to document (the background
  // attached to it).
  void Bind(CDravDoc* document);
  // The document goes while a macro may still hold the setup or its
  // background's gradation: the setup and the gradation forget it.
  void LetGoOfDocument();
  // Takes every setting of the template; the binding and the play state
  // stay.
  void CopySettingsFrom(const CSlideSetup& source);
  // The setters behind the members InputMode, DisplayType, BaseColorWhite
  // and xbwRunAnimation, for the settings records of the core: input mode
  // and display type take 1 or 2 and refuse (false, nothing stored) any
  // other value; a display type, even the current one, and a white base
  // colour that changes ask for the slide to be shown again.
  bool SetInputMode(int32_t mode);
  bool SetDisplayType(int32_t type);
  void SetBaseColorWhite(bool white);
  void SetRunAnimation(bool run) { m_values.runAnimation = run ? 1 : 0; }

  // The play state; 1 while a control frame is put in place during a show.
  void SetPlayState(int32_t state) { m_playState = state; }
  int32_t GetPlayState() const { return m_playState; }
  int32_t GetRunAnimation() const { return m_values.runAnimation; }

  // The slide pane's mouse during the show: while the input mode is 1 a
  // button press, a move and a release draw a marker stroke on the pane
  // and answer true; otherwise they answer false and the pane handles the
  // message as usual.
  bool BeginMarkerStroke(HWND pane, UINT keys, int x, int y);
  bool ContinueMarkerStroke(HWND pane, UINT keys, int x, int y);
  bool EndMarkerStroke(HWND pane);

  // The show on the document's active view: entering from page (0: the
  // first page) switches the view to the slide show and the document to
  // input mode 46 (45 when a page was given); false when page has bit 15
  // set, the show runs already, or there is no active view. A view that
  // fails to switch leaves the show off and passes its exception on.
  // Leaving switches the view back and, unless the host asked to be told,
  // posts the view's command 32780; false when no show runs. The show's
  // mode, ending because the document switches to another mode, leaves
  // with restoreMode false: the input mode is then neither switched back
  // (the switch in progress would be entered again) nor asked back by
  // 32780.
  static constexpr int kSlideInputModeAtPage = 45;
  static constexpr int kSlideInputModeFromStart = 46;
  static constexpr uint16_t kSlideShowEndedCommand = 32780;
  static constexpr uint32_t kSlideUpdateCode = 0x202008F;
  bool EnterSlideMode(int16_t page);
  bool ExitSlideMode(bool restoreMode = true);
  // During the show: the view's base colour, the slide shown again when a
  // display setting asked for it, the active pane repainted; always marks
  // the document modified.
  void ApplyNow();
  CDravView* GetSlideView() const { return m_pView; }

  // The slide record of the document file: 24-byte head (length 24, input
  // mode, display type, click changes page, run animation, white base
  // colour, most significant byte first), then the marker, effect and
  // background records. Reading answers the bytes taken, 0 (nothing
  // applied) when the head's length is not 24 or a part is unreadable.
  static constexpr uint32_t kSlideRecordHeadBytes = 24;
  std::vector<uint8_t> WriteSlideRecord();
  uint32_t ReadSlideRecord(const uint8_t* bytes, size_t available);
  // The compact record of the older format (kind 10, 62 bytes with its
  // 6-byte head, least significant byte first). Writing gives no bytes
  // when the effect has no older coding; reading takes the 56 bytes after
  // the head and answers 56, 0 when fewer are at hand.
  static constexpr uint16_t kCompactRecordKind = 10;
  static constexpr uint32_t kCompactRecordBytes = 62;
  static constexpr uint32_t kCompactHeadBytes = 6;
  std::vector<uint8_t> WriteCompactRecord() const;
  uint32_t ReadCompactRecord(const uint8_t* body, size_t available);

  CSlideEffect& GetEffect() const { return *effect_; }
  CSlideBackground& GetBackground() const { return *background_; }
  CSlideMarker& GetMarker() const { return *marker_; }

  CDravDoc* m_pDocument = nullptr;
  bool m_inSlideMode = false;
  bool m_reshowPending = false;
  int32_t m_playState = 0;
  Values m_values;
  // The view that shows the slides while the show runs.
  CDravView* m_pView = nullptr;

 public:
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  HeldObject<CSlideEffect> effect_;
  HeldObject<CSlideBackground> background_;
  HeldObject<CSlideMarker> marker_;
};

// A new slide setup bound to document with its defaults, holding the
// caller's reference; std::bad_alloc (the framework's memory exception)
// when it cannot be made.
CSlideSetup* CreateSlideSetupObject(CDravDoc* document);
