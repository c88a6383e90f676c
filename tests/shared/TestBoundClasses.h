// A small bound object and collection of our own, to prove the binding:
// CTestShape (an object with typed, ranged, indexed and defaulted members
// and results of every kind), CTestShapes (its collection) with its
// enumerator, and CTestLibrary (a library of plain natives).
#pragma once

#include <cstdint>

#include "bwpre/SprEnumBase.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

namespace bindingtest {

using shared::ArgFrame;
using shared::ScriptValue;

inline constexpr IID IID_ITestShape = com::MakeGuid("6A1F0C10-0000-4000-8000-00000000A001");
inline constexpr IID IID_ITestShapes = com::MakeGuid("6A1F0C10-0000-4000-8000-00000000A002");
inline constexpr IID IID_ITestLibrary = com::MakeGuid("6A1F0C10-0000-4000-8000-00000000A003");

struct TestDocument {
  int number = 0;
};

class CTestShapes;

class CTestShape : public CCmdTarget {
  DECLARE_DYNCREATE(CTestShape)

 public:
  CTestShape();
  ~CTestShape() override;

  static int liveCount;
  // The program-wide shape that Lent lends to the asking document; created
  // on the first request, released by its creator's owner (the test).
  static CTestShape* lent;

  TestDocument* m_pDocument = nullptr;
  int16_t m_width = 10;
  int16_t m_depth = 0;
  double m_angle = 0;
  int32_t m_icon = 0;
  bool m_visible = true;
  int32_t m_cells[4] = {0, 0, 0, 0};
  shared::CScriptString m_name;
  int32_t m_number = 0;  // its position in its collection
  CTestShapes* m_shapes = nullptr;
  int handlerCalls = 0;

  // Width: short, 0 to 1000. Angle: double, 0 to 360 without 360. Icon: long,
  // -1 to 2147483647 without -1. Visible: boolean. Name: text. Cell(i): long,
  // i from 0 to 3.
  void GetWidth(ArgFrame* frame, ScriptValue* result);
  void SetWidth(ArgFrame* frame, ScriptValue* result);
  // Depth: short without a range.
  void GetDepth(ArgFrame* frame, ScriptValue* result);
  void SetDepth(ArgFrame* frame, ScriptValue* result);
  void GetAngle(ArgFrame* frame, ScriptValue* result);
  void SetAngle(ArgFrame* frame, ScriptValue* result);
  void GetIcon(ArgFrame* frame, ScriptValue* result);
  void SetIcon(ArgFrame* frame, ScriptValue* result);
  void GetVisible(ArgFrame* frame, ScriptValue* result);
  void SetVisible(ArgFrame* frame, ScriptValue* result);
  void GetName(ArgFrame* frame, ScriptValue* result);
  void SetName(ArgFrame* frame, ScriptValue* result);
  void GetCell(ArgFrame* frame, ScriptValue* result);
  void SetCell(ArgFrame* frame, ScriptValue* result);
  // Scale(factor 1 to 10, times = 3, optional offset): width * factor * times
  // (+ offset when given), a long.
  void Scale(ArgFrame* frame, ScriptValue* result);
  // Label(text = "none"): the text, owned.
  void Label(ArgFrame* frame, ScriptValue* result);
  // Results of every kind.
  void GetNumberShort(ArgFrame* frame, ScriptValue* result);
  void GetNothingAtAll(ArgFrame* frame, ScriptValue* result);
  void GetSharedText(ArgFrame* frame, ScriptValue* result);
  void GetInfo(ArgFrame* frame, ScriptValue* result);
  void GetSelf(ArgFrame* frame, ScriptValue* result);
  void GetOwner(ArgFrame* frame, ScriptValue* result);
  // Shapes: the cached collection, or its item for an argument.
  void GetShapes(ArgFrame* frame, ScriptValue* result);
  // DocumentNumber: the number of the shape's document.
  void GetDocumentNumber(ArgFrame* frame, ScriptValue* result);
  // Lent: the program-wide shape, lent to this shape's document.
  void GetLent(ArgFrame* frame, ScriptValue* result);
  // NewShape: a fresh shape on the same document.
  void GetNewShape(ArgFrame* frame, ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

class CTestShapes : public CCmdTarget {
  DECLARE_DYNCREATE(CTestShapes)

 public:
  CTestShapes();
  ~CTestShapes() override;

  static int liveCount;
  static constexpr int32_t kCount = 3;

  TestDocument* m_pDocument = nullptr;

  void NewEnum(ArgFrame* frame, ScriptValue* result);
  // Item(i): a fresh shape numbered i for 1 to 3, else empty.
  void Item(ArgFrame* frame, ScriptValue* result);
  void GetCount(ArgFrame* frame, ScriptValue* result);
  void GetCurrent(ArgFrame* frame, ScriptValue* result);

  // A fresh shape numbered n of this collection, or null.
  CTestShape* NewElement(int32_t n);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

class CTestShapeEnum : public CSprEnumBase {
  DECLARE_DYNCREATE(CTestShapeEnum)

 public:
  CTestShapeEnum();
  ~CTestShapeEnum() override;

  static int liveCount;

  CTestShapes* m_collection = nullptr;  // holds a reference
  int32_t m_position = 1;

 protected:
  BOOL SkipItems(ULONG n) override;
  void ResetItems() override;
  CSprEnumBase* CloneItems() override;
  BOOL NextItem(SprValue* item) override;
};

class CTestLibrary : public CCmdTarget {
 public:
  CTestLibrary();
  // What the forwarders of the library passed on: calls without arguments,
  // the count of the last frame passed alone, the last constant.
  static int callsWithoutArguments;
  static int lastFrameCount;
  static int lastConstant;
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// The descriptor of a class whose members are only names, for the order of
// its index.
const SprClassDescriptor& WindowLikeDescriptor();
const SprClassDescriptor& ShapeDescriptor();
const SprClassDescriptor& ShapesDescriptor();
const SprClassDescriptor& LibraryDescriptor();

}  // namespace bindingtest
