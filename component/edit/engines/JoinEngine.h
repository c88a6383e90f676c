// The join engine: connects open line-like figures whose end points meet
// into continuous curves. Lines, arcs, polylines and Bezier curves that
// touch become one polyline or one Bezier curve per chain. The join command
// runs it on the target figures of a page; the special figures run it
// without undo on the children of a composite (through
// IFigureDocument::JoinCompositeChildren), which is JoinComposite below.
//
// The engine works on a JoinFigureList, which names the figures by number
// (a composite's child indexes, or a page's figure numbers), reads their
// records and writes the joined figures back.
//
// The engine's steps:
//  1. CollectEndPoints: a fill of one outline first has that outline
//     converted for the mode (an open arc to a polyline, or in mode 2 a
//     Bezier curve; a polyline in mode 2 to a Bezier curve; a Bezier curve
//     in mode 1 to a polyline) and is written back; fills give no end
//     points. Each figure of kinds 1, 4, 6, 8 and 9 that its
//     figure object can tell the ends of gives its end points, the one
//     with the smaller x (then y) first; a closed figure gives one. Each
//     new end point of an open figure is linked with the first unlinked end
//     point of an open figure collected before it that lies within
//     area x 20 + 4 on both axes; the search ends without a link when that
//     end point is the figure's own.
//  2. BuildChains: chains start at unlinked end points, lowest figure
//     first, then at the remaining figures (loops), and follow the links;
//     an open chain starts at its lower-numbered end figure.
//  3. FilterChains: a chain of one figure stays only when the mode makes
//     it change kind (mode 1 a figure that is no line or polyline, mode 2
//     one that is no Bezier curve); every kept chain is built into one
//     record: each member converted to the chain's kind (mode 1 polylines,
//     mode 2 Bezier curves, mode 0 the first figure's kind raised as
//     figures join) and turned round where it is followed backwards,
//     appended in order, and a chain of more than one figure closed when
//     its ends lie within area x 20 + 3.
//  4. ReplaceChains: each chain's record takes its first figure's place;
//     the other members are deleted as one ascending list.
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

// The figures a join works on.
class JoinFigureList {
 public:
  virtual ~JoinFigureList() = default;
  // The figures' numbers, ascending.
  virtual std::vector<int16_t> Numbers() = 0;
  // The figure's whole record, valid until the next call; null when it
  // cannot be read.
  virtual const uint8_t* Record(int16_t number) = 0;
  // Puts record in place of the figure, at the same number.
  virtual bool Replace(int16_t number, uint8_t* record) = 0;
  // Deletes the figures; numbers ascending and distinct.
  virtual bool Delete(const std::vector<int16_t>& numbers) = 0;
};

// The join settings: the document's join settings record holds them in
// this order, and the undo record of the join packs them.
struct JoinSettings {
  uint16_t mode = 0;
  uint16_t area = 0;
  uint16_t precision = 0;
  uint16_t smoothing = 0;
  uint16_t length = 0;
};

class JoinEngine {
 public:
  // Modes: keep the first figure's kind, make polylines, make Bezier
  // curves.
  static constexpr uint16_t kKeepKind = 0;
  static constexpr uint16_t kMakePolylines = 1;
  static constexpr uint16_t kMakeBeziers = 2;
  // End points match within area x 20 + 4 on each axis; a chain closes
  // within area x 20 + 3.
  static constexpr int32_t kAreaStep = 20;
  static constexpr int32_t kLinkSlack = 4;
  static constexpr int32_t kCloseSlack = 3;
  // The settings of the special figures' joins.
  static constexpr JoinSettings kDefaultSettings{kKeepKind, 4, 4, 0, 4};

  JoinEngine(IFigureDocument* document, uint16_t mode, uint16_t area);
  ~JoinEngine();
  JoinEngine(const JoinEngine&) = delete;
  JoinEngine& operator=(const JoinEngine&) = delete;

  // Writes the settings into the document's join settings record, which the
  // figure conversions read.
  static void WriteSettings(IFigureDocument* document, const JoinSettings& settings);
  // Joins the children of composite in place with mode 0 and the given
  // settings; 1 on success (also when nothing meets), 0 when a conversion,
  // a join or the composite refuses (the composite then as it was).
  static int JoinComposite(IFigureDocument* document, CCompositeFigure* composite,
                           const JoinSettings& settings);
  // Joins the children of composite in place with the mode and area (the
  // settings record as it is); on failure the composite goes back as it was
  // and conversionError (when given) takes the conversion's error code.
  static int JoinChildren(IFigureDocument* document, CCompositeFigure* composite, uint16_t mode,
                          uint16_t area, int32_t* conversionError);

  // Joins the figures; 1 on success (also when nothing meets), 0 when a
  // conversion, a join or a write fails. The lists are empty afterwards.
  int Join(JoinFigureList* figures);
  // The error code a failed figure conversion left (0 for none).
  int32_t GetConversionError() const { return conversionError_; }
  // After a join: the figures deleted, ascending, and how many joined
  // figures were written.
  const std::vector<int16_t>& GetDeletedFigures() const { return deleted_; }
  int GetJoinedCount() const { return joined_; }

 private:
  bool CollectEndPoints();
  bool ConvertFillOutline(int16_t number, const uint8_t* record);
  void AddEndPoint(JoinEndPoint point);
  const JoinEndPoint* FindEndPoint(int16_t figure, int16_t end) const;
  void BuildChains();
  void FollowChain(const JoinEndPoint& start);
  bool IsVisited(int16_t figure) const;
  int16_t ChainKind(const std::vector<int16_t>& kinds) const;
  bool KeepsSingleFigure(const JoinChain& chain) const;
  bool FilterChains();
  bool BuildChainFigure(const JoinChain& chain);
  bool ConvertMember(const uint8_t* record, int16_t kind, uint8_t* out);
  bool ReplaceChains();

  IFigureDocument* document_;
  uint16_t mode_;
  uint16_t area_;
  JoinFigureList* figures_ = nullptr;
  int32_t conversionError_ = 0;
  int joined_ = 0;
  std::vector<int16_t> visited_;
  std::vector<int16_t> deleted_;
  std::vector<JoinEndPoint> endPoints_;
  std::vector<JoinChain> chains_;
  std::vector<std::unique_ptr<CFigureObject>> newFigures_;
};
