// CBorder: the macro object of a line's appearance (colour, line style,
// weight in millimetres). The application keeps five line-attribute sets
// (one per group of input modes) and the change, search and replace
// borders, and lends them to the document that asks; an assist line, a
// range and a pane's scale guide make borders of their own; figure classes
// read and fill plain borders as attribute records.
//
// A new border draws a solid black line of 0.2 mm: colour 0, line style 1,
// weight 0.2. -1 in any value means not set: mixed between selected
// figures, matching anything in a search, or left unchanged when applied.
//
// The document's Border (set 1) shows and changes the set of the input mode
// that is current; sets 3, 4 and 5 keep their line style; sets 1 and 5
// share their colour and sets 2-5 their weight. Every changed value is
// recorded in the document's pending attribute-change word.
#pragma once

#include <cstdint>

#include <functional>

#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/UserLineStyle.h"
#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"

class IAttributeDocument;
class CEditPane;

inline constexpr IID IID_IBorder = com::MakeGuid("BD2B35C0-9C55-11D1-AFE5-0060976E8297");

class CBorder : public CCmdTarget {
  DECLARE_DYNCREATE(CBorder)

 public:
  static constexpr uint32_t kDefaultColor = 0;
  static constexpr int16_t kDefaultLineStyle = 1;
  static constexpr double kDefaultWeight = 0.2;
  // The values that mark a border value as not set.
  static constexpr uint32_t kMixedColor = 0xFFFFFFFF;
  static constexpr int16_t kMixedLineStyle = -1;
  static constexpr double kMixedWeight = -1.0;
  // The line style drawn with the border's own user line style.
  static constexpr int16_t kUserLineStyle = 0;

  // Who owns the border; the owner's settings are written through.
  enum OwnerKind : int16_t {
    kNoOwner = 0,
    kAssistLineOwner = 2,
    kRangeOwner = 11,
    kScaleGuideOwner = 40,
  };

  CBorder();
  ~CBorder() override;

  IAttributeDocument* m_pDocument = nullptr;
  uint32_t m_color = kDefaultColor;
  int16_t m_lineStyle = kDefaultLineStyle;
  double m_weight = kDefaultWeight;
  int16_t m_ownerKind = kNoOwner;
  // Owner kind 2: the assist-line object's copy of its 112-byte record,
  // which begins with the line's name.
  uint8_t* m_pAssistLine = nullptr;
  // Owner kind 2: the assist-line object that holds that copy, kept alive
  // as long as the border points into it, and where the line keeps its
  // document: the border works on that document and raises 0x20209B9 once
  // it is gone.
  HeldObject<CCmdTarget> m_assistLineOwner;
  std::function<IAttributeDocument*()> m_assistLineDocument;
  // Owner kind 40: the pane whose scale guide the border shows.
  CEditPane* m_pPane = nullptr;
  // Owner kinds 11 and 40: the object the border belongs to (the range;
  // the edit-window collection of the pane's view), kept alive, and where
  // it keeps its document. The owner clears that document when the
  // document goes, and the border then raises 0x20209B9 instead of
  // reaching a document that may have gone.
  HeldObject<CCmdTarget> m_documentOwner;
  std::function<IAttributeDocument*()> m_ownerDocument;
  // Owner kinds 2, 11 and 40: what Parent answers, made by the owner when
  // it makes the border (a new assist-line object of the stored name, the
  // document's range, a new edit window of the pane). Parent answers empty
  // without one, and when it leaves the result empty or runs out of memory.
  std::function<void(shared::ScriptValue*)> m_makeParent;
  // Owner kind 0: 1-5 for the program-wide line-attribute sets, 0 for any
  // other border; owner kind 2: 1 the X border, 0 the Y border.
  int16_t m_setNumber = 0;
  // The user line style as figure records carry it: {u16 length (LE), 4
  // pattern bytes}.
  uint8_t m_userLineStyle[CUserLineStyle::kStyleBytes] = {};

  // The macro object of the user line style; null for plain borders and
  // those of an assist line, a range or a scale guide.
  CUserLineStyle* GetUserLineStyleObject() const { return userLineStyle_.get(); }
  // Binds the border and its user line style.
  void SetDocument(IAttributeDocument* document);

  // Takes colour, line style, weight and user line style of other.
  void CopyFrom(const CBorder& other);
  // Takes each value of other that is set (a line style with its user line
  // style).
  void AssignSetValues(const CBorder& other);
  // Marks each value that differs from other's as not set (two user line
  // styles differ when their patterns do); false when nothing is left in
  // common.
  bool MergeWith(const CBorder& other);
  bool Equals(const CBorder& other) const;
  // Each set criterion must equal (line style 0 with its user line style).
  bool Matches(const CBorder& criteria) const;
  // Length 1 with all bits clear: figure records then carry no user line
  // style.
  bool HasDefaultUserLineStyle() const;

  // The document the border works on now: the border of an assist line, a
  // scale guide or a range takes its owner's (null once that has let it
  // go); its user line style works on the same.
  IAttributeDocument* CurrentDocument();

  void GetParent(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetColor(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetColor(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetLineStyle(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetLineStyle(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetWeight(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetWeight(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetUserLineStyle(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  friend CBorder* CreateBorderObject(IAttributeDocument* document);
  // The border the getters read and the puts change: the set of the current
  // input mode for the document's Border, else this one.
  CBorder& Target();
  void PutOwnedColor(uint32_t color);
  void PutOwnedLineStyle(int16_t style);
  bool UpdateAssistLine(uint32_t at, int32_t value, int bytes);
  // The handler prologue on the border's document (an assist line's border:
  // the line's; a scale guide's or a range's border: its owner's).
  void Prologue();

  HeldObject<CUserLineStyle> userLineStyle_;
};

// A new border with its user line style (each pointing to the other),
// bound to document, holding the caller's reference; std::bad_alloc (the
// framework's memory exception) when it cannot be made.
CBorder* CreateBorderObject(IAttributeDocument* document);
