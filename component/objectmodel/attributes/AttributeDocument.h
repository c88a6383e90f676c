// IAttributeDocument: what the attribute objects (borders, dot appearances,
// arrow styles, the fill tree, the measure-line setup and the coordinate
// unit) ask of the document they are bound to, beyond what every
// macro-bound object asks (IObjectDocument). The document control
// implements it and binds the objects to it as this interface, so the
// attribute classes stay usable as plain records where no document control
// is linked.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/ObjectDocument.h"
#include "shared/ScriptValue.h"

class CBorder;
struct DocumentCoordinateState;
class CEditPane;

// The pending attribute-change bits that the attribute objects' puts set on
// the document; they follow the first eight flags of the attribute-changed
// event.
enum PendingAttributeChange : uint32_t {
  kPendingLineColor = 0x01,
  kPendingLineStyle = 0x02,
  kPendingLineWeight = 0x04,
  kPendingArrowSide = 0x08,
  kPendingFill = 0x10,
  kPendingDotColor = 0x20,
  kPendingDotStyle = 0x40,
  kPendingDotWeight = 0x80,
};

class IAttributeDocument : public IObjectDocument {
 public:
  // The five program-wide line-attribute sets: the one of an edit-mode
  // number, and the one of the current input mode bound to this document.
  virtual CBorder* GetBorderSet(int editModeNumber) = 0;
  virtual CBorder* GetCurrentBorderSet() = 0;
  virtual int GetCurrentEditModeNumber() const = 0;
  virtual int GetCurrentInputMode() const = 0;

  // ORs bits into the pending attribute-change word.
  virtual void AddPendingAttributeChanges(uint32_t flags) = 0;
  // The word of pending attribute notices that the attribute commands
  // leave after a run (kNoticeLines, kNoticeFills, kNoticeDots,
  // kNoticeArrowheads): the next selection summary reports those groups as
  // changed and clears the word.
  static constexpr uint16_t kNoticeLines = 0x1;
  static constexpr uint16_t kNoticeFills = 0x2;
  static constexpr uint16_t kNoticeDots = 0x4;
  static constexpr uint16_t kNoticeArrowheads = 0x8;

  // Marks groups of the selection's attributes (kNoticeLines ...) for a
  // fresh summary and reports the selection anew.
  virtual void RefreshSelectionAttributes(uint16_t groups) = 0;
  virtual void PostAttributeUpdateCode(uint32_t code) = 0;
  virtual void CancelAttributeUpdateCode(uint32_t code) = 0;
  virtual void FireAttributeGuidance(long message) = 0;
  // Raises the automation error 0x800A017E (invalid property value) with
  // the framework's description; does not return.
  [[noreturn]] virtual void ThrowInvalidPropertyValue() = 0;

  // The label shared by the guide posts of the current selection, whose
  // settings are read into the attribute measure-line setup; the empty
  // value without a selection manager or when two labels differ.
  virtual void GetSignPostChar(shared::ScriptValue* result) = 0;

  // The coordinate unit's conversions and refreshes (the settings are the
  // document's DocumentCoordinateState). Unit codes: -1 internal
  // coordinates, 0 millimetres, 1 inches, 2 the user unit.
  virtual DocumentCoordinateState& CoordinateSettings() = 0;
  virtual int32_t GetUnitScaleX(int unit) const = 0;
  virtual int32_t GetUnitScaleY(int unit) const = 0;
  virtual double ConvertUnit_PointX(double value, int source, int target) const = 0;
  virtual double ConvertUnit_PointY(double value, int source, int target) const = 0;
  virtual double ConvertUnit_LengthX(double value, int source, int target) const = 0;
  virtual double ConvertUnit_LengthY(double value, int source, int target) const = 0;
  // The digits a user unit of scale millimetres shows; false outside
  // 0.025..100.
  virtual bool CalcScaleDigits(double scale, int* digits, int* places) const = 0;
  virtual void UpdateUnitDigits() = 0;
  virtual void RedrawAllPanes() = 0;
  virtual void RefreshCoordinateWindowTitle() = 0;

  // Assist lines by name: the record (112 bytes) and its index; false when
  // no assist line has the name. SetAssistLine writes a record back.
  virtual bool FindAssistLineRecord(const char16_t* name, uint8_t* record, int32_t* index) = 0;
  virtual void SetAssistLine(const uint8_t* record, int32_t index) = 0;
  // A pane's scale guide (0-based line style); the pane is redrawn.
  virtual void SetPaneScaleGuideColor(CEditPane* pane, int32_t color) = 0;
  virtual void SetPaneScaleGuideStyle(CEditPane* pane, int16_t style) = 0;

 protected:
  ~IAttributeDocument() = default;
};

// The interface of a bound document.
inline IAttributeDocument& AttributeDocumentOf(IAttributeDocument* document) { return *document; }
