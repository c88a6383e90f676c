// CFigureObject: the in-memory handle on one figure record. It belongs to a
// document (through IFigureDocument), holds the record in storage its kind
// class declares, and offers the operations the rest of the component
// calls without knowing the figure's kind. The base answers every virtual
// operation with the neutral result; kind classes override what they can do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "figures/FigureAttributes.h"
#include "figures/FigureDocument.h"
#include "interaction/items/SelectionItem.h"
#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"
#include "zidu/Object.h"

class CBorder;
class CCompositeFigure;
class CInterior;
class CShapeInfo;

class CFigureObject : public CObject {
  DECLARE_DYNAMIC(CFigureObject)

 public:
  static constexpr uint32_t kMaxBoundsRecordBytes = 28000;
  // Offset of the page's top-left corner in document coordinates.
  static constexpr int32_t kPageOriginOffset = 16384;
  // The line a null border resets to: black, style 1, 0.2 mm.
  static constexpr uint16_t kResetWeight = 8;
  static constexpr double kWeightUnitsPerMm = 40.0;
  // Modes of SplitInto that keep only one side.
  static constexpr int16_t kSplitKeepInside = 1;
  static constexpr int16_t kSplitKeepOutside = 2;

  ~CFigureObject() override = default;

  virtual uint8_t* GetRecord() = 0;
  const uint8_t* GetRecord() const { return const_cast<CFigureObject*>(this)->GetRecord(); }
  virtual uint8_t* GetRecordData() { return GetRecord(); }
  // The figure's own line or dot attributes (present 0 when it has none);
  // 0 for a null output. Fills and composites merge their parts.
  virtual bool GetBorder(CBorder* border, int* present);
  // The figure's interior (present 0 when it has none); outline kinds (4,
  // 6, 8, 9), which can be closed but carry no fill, report interior type
  // 0. 0 for a null output. Fills and composites read their own.
  virtual bool GetInterior(CInterior* interior, int* present);
  virtual bool GetDotAppearance(figures::DotAttributes* dots, int* present);
  // The line weight in millimetres; -1 when the figure cannot tell.
  virtual double GetLineWeight();
  // Adds millimetres to the line weight of the record (AddLineWeightToRecord).
  virtual void AddLineWeight(double millimetres);
  virtual int IsDrawnShape() { return 1; }
  virtual bool GetReferencePoint(FDMPOINT* out);
  virtual bool GetEditPoints(FDMPOINT** points, int16_t* count);
  virtual bool GetHandlePoints(FDMPOINT** points, int16_t* count);
  virtual bool GetVertices(FDMPOINT** points, int16_t* count);
  virtual int GetEndPoints(FDMPOINT* first, FDMPOINT* last);
  virtual int ReservedA(int, int) { return 1; }
  virtual bool Transform(const FDMMATRIX* matrix);
  // The figure, read as the referred figure of the kind-12 record
  // reference, placed as that reference shows it (its offset, scales and
  // angle).
  bool ApplyReferencePlacement(const uint8_t* reference);
  virtual bool Move(FDMPOINT delta);
  virtual bool TransformEx(const FDMMATRIX* matrix) { return CFigureObject::Transform(matrix); }
  virtual bool MovePointToPageOrigin(FDMPOINT p);
  // Moves every point of the ranges by delta through MovePoint; 0 for a
  // null list or a node without data (points before it stay moved).
  virtual bool MovePointRanges(FDMPOINT delta, const PointRangeList* ranges);
  virtual void MovePoint(FDMPOINT delta, int16_t index);
  // Puts a copy of the record into inside when its geometry bounds lie
  // within area, else into outside (SortWholeByBounds, CompositeCut.h);
  // mode 2 leaves inside figures out and mode 1 outside ones (answering 1).
  // Kinds that can be cut override it.
  virtual bool SplitInto(CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT* area,
                         int16_t mode);
  virtual int ReservedB(int, int) { return 0; }
  virtual int ReservedC(int, int) { return 0; }
  virtual bool ReserveRecord(int32_t length, int exact);
  // Placements are records with the offset at 10 and 14, the scales at 18
  // and 20 and the angle at 22; the base has nothing to place.
  virtual int ApplyPlacementEx(const uint8_t*) { return 1; }
  virtual int ApplyPlacement(const uint8_t*) { return 1; }
  // Conversions to a new record (null: the kind has none) or into a buffer.
  virtual std::unique_ptr<uint8_t[]> ToBezier(IFigureDocument*) { return nullptr; }
  virtual bool ToBezierInto(uint8_t*, int*) { return false; }
  virtual std::unique_ptr<uint8_t[]> ToPolyline() { return nullptr; }
  virtual bool ToPolylineInto(uint8_t*, int*) { return false; }
  virtual bool ExtractPointRange(const PointRange&, uint8_t*, PointRangeList*) { return true; }
  // Angles in radians (0 to 2 pi) from the selected vertex to its
  // neighbours; -1 where there is none. The base knows no vertices.
  virtual void GetVertexDirections(const CSelectionItem*, FDMPOINT*, double* toPrevious,
                                   double* toNext);
  virtual bool InsertVertex(FDMPOINT, CSelectionItem*) { return false; }
  // Why a point selection is refreshed: the selected points were moved.
  static constexpr int kRefreshAfterPointMove = 2;
  // After an edit of the record: the item keeps selected only the points
  // the figure still has (its edit points); a figure without edit points
  // leaves the item as it is. Every reason is treated alike.
  virtual void RefreshPointSelection(CSelectionItem* item, int reason);
  // Snap points; the base offers none.
  virtual bool GetNearestEndPoint(FDMPOINT*, FDMPOINT) { return false; }
  virtual bool GetMidPoint(FDMPOINT*, FDMPOINT) { return false; }
  virtual bool GetCircleCenter(FDMPOINT*, FDMPOINT) { return false; }
  virtual bool GetNearestPoint(FDMPOINT*, FDMPOINT) { return false; }
  virtual bool GetPerpendicularFoot(FDMPOINT*, FDMPOINT, FDMPOINT, int) { return false; }
  virtual bool GetTangentPoint(FDMPOINT*, FDMPOINT, FDMPOINT) { return false; }
  virtual bool DropSpecialFigureParametersForPointEdit(CSelectionItem*, int16_t) { return true; }
  virtual bool GetCenter(FDMPOINT* out, FDMPOINT ignored);
  virtual void Activate() {}
  // After the figure's points were edited: a figure laid out from its
  // points lays itself out again. An error code, 0 on success.
  virtual shared::DocumentErrorCode RebuildAfterEdit() { return 0; }
  // Parts of FillInfo: everything, the geometry only, the attributes only.
  static constexpr int16_t kInfoAll = 0;
  static constexpr int16_t kInfoGeometry = 1;
  static constexpr int16_t kInfoAttributes = 2;
  // Fills the information of the figure (parts kInfoAll and kInfoGeometry:
  // the user-visible corner, size, lock, shape type and name, plane and
  // data size; parts kInfoAll and kInfoAttributes: the document's
  // change-attribute objects, each first copied from the document's current
  // one, then given the figure's own border, interior and dot appearance
  // where it has them); answers 1, 0 for a null info or without a document.
  // Kind classes call it first.
  virtual int FillInfo(CShapeInfo* info, int16_t part);
  // Applies the document's information object to the figure: the lock flag
  // and the low byte of the plane number, whatever snapshot (the figure's
  // information before the change) holds. 0 without a document or its
  // information object. Kind classes call it first.
  virtual bool ApplyInfo(const CShapeInfo& snapshot);
  virtual bool DropSpecialFigureParameters(int16_t, int) { return true; }
  virtual bool UnwrapSingleChild() { return true; }
  virtual int ValidateEdit() { return 0; }

  void SetDocument(IFigureDocument* document) { document_ = document; }
  IFigureDocument* Document() const { return document_; }
  void InitRecord(int kind);
  // Copies a whole record in (its size as the store measures it: flag 1
  // below kind 13, else flag 0); 0 for a null source, a record the store
  // cannot measure or one the object's ReserveRecord refuses.
  bool SetRecord(const uint8_t* source);

  // Writes a border's set values (null resets to black, style 1, 0.2 mm).
  // Line style 0 on a line record without a user pattern first gives it the
  // pattern block; a record that would then pass 6500 bytes keeps its style.
  void ApplyBorder(const CBorder* border) { ApplyBorderToRecord(GetRecord(), border); }
  static void ApplyBorderToRecord(uint8_t* record, const CBorder* border);
  void ApplyDotAppearance(const figures::DotAttributes& dots);
  void SetLineColor(uint32_t colour);
  void SetLineWeightRaw(int16_t weight);

  bool IsLocked() const;
  void SetLocked(int locked);
  uint8_t GetPlaneNumber() const { return GetRecord()[0]; }
  uint32_t GetRecordSize() const;
  // The 24-byte bounds block of a copy of the record; 0 for a null output,
  // a record the store cannot measure or one above 28000 bytes.
  bool GetBounds(uint8_t* out, int flag) const;
  bool GetBoundsRect(FDMRECT* out, int flag = 1) const;
  // 1 when the bounds lie inside the document's work area.
  bool IsInsideWorkArea() const;
  // The bounds in the document's user unit (0 without bounds).
  double GetLeft() const;
  double GetRight() const;
  double GetTop() const;
  double GetBottom() const;
  double GetWidth() const;
  double GetHeight() const;
  // Moves the user-visible corner (the right or bottom edge on a reversed
  // axis) to a user position; a refused move raises the store's error.
  bool MoveToPosition(double x, double y);
  // Scales by (sx, sy) about p through Transform.
  bool ScaleAbout(FDMPOINT p, double sx, double sy);
  // Whether Left, Top, Width or Height differ.
  static bool HasGeometryChanged(const CShapeInfo& a, const CShapeInfo& b);
  // Moves the figure to current's corner when it differs from snapshot's,
  // then scales it about its user-visible corner to current's size: a
  // factor of 1 for an unchanged side, 0 for a side of snapshot size 0.
  // 0 for a changed size that is not above 0, refused before anything moves.
  bool ApplyGeometry(const CShapeInfo& snapshot, const CShapeInfo& current);

  int GetShapeType() const;
  std::u16string FigureKindName() const;
  static double AngleToDegrees(uint16_t angle);
  static int32_t DegreesToAngle(double degrees);

 protected:
  CFigureObject() = default;
  // The document's figure store; null without a document.
  HFDM Store() const;
  // The direction in radians (0 to 2 pi, y down) from a vertex to a
  // neighbour: acos(dx / length), 2 pi less that when dy < 0; -1 when the
  // two points coincide.
  static double VertexDirection(FDMPOINT from, FDMPOINT to);

 private:
  FDMRECT UserBounds() const;
  void FillAttributeObjects();
  uint32_t MeasureRecord() const;

  IFigureDocument* document_ = nullptr;
};
