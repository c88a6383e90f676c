// ISetupDocument: what the program-wide setup and style objects (input
// setup, edit setup, character and text-frame styles, string search setup)
// ask of the document that borrowed them last, beyond what every
// macro-bound object asks (IObjectDocument). The document control
// implements it; the objects keep it as their document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objectmodel/attributes/ObjectDocument.h"
#include "bwfdm/FdmTypes.h"
#include "shared/ScriptValue.h"

class CCharStyle;
class CTextFrameStyle;
struct TracedOutlines;

// The application's program-wide values that the setup objects show.
enum class SetupAppValue {
  kSmartMouseSnap,
  kSimpleDrag,
  kSnapAngle,
  kSnapAngleDegree,
  kSnapRegionCorner,
  kSnapRulerGuideToRuler,
  kSelectMethod,
  kSelectOneObject,
  kSelectAperture,
  kSelectPriority,
  kSelectRestriction,
  kSelectRestrictionFigure,
  kSelectMovePlane,
};

class ISetupDocument : public IObjectDocument {
 public:
  // Input modes the setup objects look at.
  static constexpr int kTextFrameEditMode = 50;
  static constexpr int kSpecialFigureMode = 51;
  static constexpr int kTracePlaneMode = 64;
  static constexpr int kMeasureMode = 65;
  static constexpr int kTemporaryTextMode = 99;

  // The current input-mode number (0 before any).
  virtual int GetSetupInputMode() const = 0;
  virtual int32_t GetAppValue(SetupAppValue which) const = 0;
  virtual void SetAppValue(SetupAppValue which, int32_t value) = 0;

  // Notices to the current mouse mode, when there is one: the input
  // settings changed; the snap settings changed (the active pane's snap
  // mark is also erased and its remembered snap position forgotten).
  virtual void NotifyInputSettingsChanged() = 0;
  virtual void NotifySnapSettingsChanged() = 0;
  // Snaps the cursor point of the active pane with snap kind and hands the
  // found point to the current mouse mode as an input point.
  virtual void SnapCursorPoint(int32_t kind) = 0;
  // Hands the reference point of the first selected figure to the current
  // mouse mode as an input point.
  virtual void SnapToSelectedFigure() = 0;
  // The trace-by-plane mode takes the edit setup's new plane choice.
  virtual void NotifyTracePlaneChanged() = 0;
  // The guidance and operation-guidance events.
  virtual void FireSetupGuidance(int32_t guidance, int32_t operationGuidance) = 0;

  // The data region of the current selection (document coordinates);
  // false without a selection.
  virtual bool GetSelectionDataRegion(FDMRECT* region) = 0;
  // The masters of the reference figures (the figures of page 0): their
  // count and the name of one (at most 16 bytes, the multibyte code page);
  // a store failure raises the store's error.
  virtual int GetReferenceMasterCount() = 0;
  virtual std::string GetReferenceMasterName(int index) = 0;

  // Runs the all-points corner command of corner type on the selection;
  // false when it cannot be run.
  virtual bool RunAllPointsChamfer(int16_t type) = 0;
  // A picture of the current selection (the image frame's own picture, at
  // 24 bits per pixel, when the selection is one image frame), as a
  // picture handle the caller owns; its size and the plane of the first
  // selected figure (1 when it cannot be read). 0 without a selection.
  virtual uint32_t TakeSelectionPicture(int32_t* width, int32_t* height, int16_t* plane) = 0;
  // Places outlines traced from a picture of width x height pixels as
  // polylines on the selection's region and plane, in one undo group.
  virtual void PlaceTracedOutlines(const TracedOutlines& outlines, int32_t width, int32_t height,
                                   int16_t plane) = 0;

  // Text-frame editing: whether the document has a text-frame editor, and
  // whether it is editing a frame; a component method run through the
  // document (the editor, or a temporary editor over the selected text
  // frame outside editing); the input-reference style of the editor.
  virtual bool HasTextEditor() const = 0;
  virtual bool IsTextEditing() const = 0;
  virtual int RunTextCommand(int command) = 0;
  virtual void SetTextInputReference(int style) = 0;
  // The editor's answers: whether the caret stands on an information
  // character; the Kanji font text at the caret.
  virtual uint8_t IsCaretOnInfoChar() = 0;
  virtual bool GetEditorKanjiFont(std::u16string* text) = 0;
  virtual bool GetEditorCharSize(int32_t* tenths) = 0;
  // The text of the frame being edited; false without a text-frame editor.
  virtual bool GetEditedText(std::u16string* text) = 0;
  // In text editing (input mode 50) the open frame's group at the caret:
  // its even-spacing (or with superscript, superscript) text appended to
  // the change text-frame style's, or written from it.
  virtual void TransferGroupText(bool /*superscript*/, bool /*write*/) {}

  // The text frames of the current selection: the count of unlocked text
  // frames, and the record of the first selected figure when it is one.
  virtual int CountSelectedTextFrames() = 0;
  virtual bool ReadSelectedTextFrame(std::vector<uint8_t>* record) = 0;

  // The program-wide styles.
  virtual CCharStyle* GetChangeCharStyle() = 0;
  virtual CTextFrameStyle* GetTextFrameStyle() = 0;
  virtual CTextFrameStyle* GetChangeTextFrameStyle() = 0;

 protected:
  ~ISetupDocument() = default;
};
