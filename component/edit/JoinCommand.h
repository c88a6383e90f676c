// CJoinCommand: connects open line-like figures whose end points meet into
// continuous curves. Lines, arcs, polylines and Bezier curves that touch
// become one polyline or one Bezier curve per chain.
//
// This is the join engine in its use without undo on the children of a
// composite figure object, which the special figures call when they build
// their outlines (through IFigureDocument::JoinCompositeChildren). It keeps
// the first figure's kind (mode 0): a chain of lines and polylines becomes
// a polyline, a chain with an arc or a Bezier curve a Bezier curve, and a
// figure that meets no other stays as it is. The command on the selection
// (its undo record, the page targets, fills reduced to their outline, the
// modes that make polylines or Bezier curves of single figures, and the
// join settings kept in the document) builds on this engine.
//
// The engine's steps:
//  1. CollectEndPoints: each child of kinds 1, 4, 6, 9 that its figure
//     object can tell the ends of gives its end points, the one with the
//     smaller x (then y) first; a closed figure gives one. Each new end
//     point of an open figure is linked with the first unlinked end point
//     of an open figure collected before it that lies within area x 20 + 4
//     on both axes; the search ends without a link when that end point is
//     the figure's own.
//  2. BuildChains: chains start at unlinked end points, lowest figure
//     first, then at the remaining figures (loops), and follow the links.
//  3. FilterChains: chains of one figure are dropped; every other chain is
//     built into one record (BuildChainFigure): each member converted to
//     the chain's kind and turned round where it is followed backwards,
//     appended in order, and closed when its ends lie within area x 20 + 3.
//  4. ReplaceChains: each chain's record takes its first figure's place;
//     the other members are removed, from the highest index down.
// Any failure puts the composite back as it was and answers 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CCompositeFigure;
class CFigureObject;
class IFigureDocument;

// An end point of a figure; end 0 is the record's first point, 1 its last.
struct JoinEndPoint {
  int16_t figure = 0;
  int16_t kind = 0;
  int16_t end = 0;
  int16_t closed = 0;
  int32_t x = 0;
  int32_t y = 0;
  int16_t linkedFigure = -1;
  int16_t linkedEnd = 0;
};

// A chain of figures, in the order their records are appended; reversed
// members are followed from their last point to their first.
struct JoinChain {
  struct Member {
    int16_t figure;
    bool reversed;
  };
  int16_t resultKind = 0;
  std::vector<Member> members;
};

class CJoinCommand {
 public:
  // End points match within area x 20 + 4 on each axis; a chain closes
  // within area x 20 + 3.
  static constexpr int32_t kAreaStep = 20;
  static constexpr int32_t kLinkSlack = 4;
  static constexpr int32_t kCloseSlack = 3;

  explicit CJoinCommand(IFigureDocument* document);
  ~CJoinCommand();
  CJoinCommand(const CJoinCommand&) = delete;
  CJoinCommand& operator=(const CJoinCommand&) = delete;

  // Joins the children of composite in place with the given settings; 1
  // on success (also when nothing meets), 0 when a conversion, a join or
  // the composite refuses (the composite then as it was).
  int JoinComposite(CCompositeFigure* composite, int16_t area, int16_t precision, int16_t smoothing,
                    int16_t length);
  // JoinComposite with area 4, precision 4, smoothing 0 and length 4.
  int JoinCompositeDefault(CCompositeFigure* composite);
  // The error code a failed figure conversion left (0 for none).
  int32_t GetConversionError() const { return conversionError_; }

 private:
  // The join settings record: mode, end-point tolerance step, and the
  // precision, smoothing and length the trace conversions take.
  struct JoinSettings {
    uint16_t mode = 0;
    uint16_t area = 0;
    uint16_t precision = 0;
    uint16_t smoothing = 0;
    uint16_t length = 0;
  };

  int Join();
  void CollectEndPoints();
  void AddEndPoint(JoinEndPoint point);
  const JoinEndPoint* FindEndPoint(int16_t figure, int16_t end) const;
  void BuildChains();
  void FollowChain(const JoinEndPoint& start, std::vector<bool>* visited);
  bool FilterChains();
  bool BuildChainFigure(const JoinChain& chain);
  bool ConvertMember(const uint8_t* record, int16_t kind, uint8_t* out);
  bool ReplaceChains();

  IFigureDocument* document_;
  JoinSettings settings_;
  int32_t conversionError_ = 0;
  CCompositeFigure* composite_ = nullptr;
  std::vector<JoinEndPoint> endPoints_;
  std::vector<JoinChain> chains_;
  std::vector<std::unique_ptr<CFigureObject>> newFigures_;
};
