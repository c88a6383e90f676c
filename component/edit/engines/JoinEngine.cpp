/*
 * Joins figures whose end points lie close together into single curves. Join first gathers the end
 * points of the listed figures, linking pairs as they are added, then follows the links into
 * ordered chains, builds one new figure per chain, and finally writes that figure over the chain's
 * first member and deletes the others. The steps share the engine's member lists, so they depend
 * on that order. Fill outlines are already converted in place while end points are gathered, so a
 * failed run can leave figures changed; JoinChildren puts a composite back for that reason.
 */
#include "edit/engines/JoinEngine.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "figures/CompositeFigure.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureClasses.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillFigure.h"
#include "edit/engines/RecordCopyTool.h"
#include "geometry/TraceSmoother.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::FigureKind;

namespace {

constexpr uint32_t kCurveBytes = kSimpleRecordCapacity;

bool WithinTolerance(int32_t a, int32_t b, int32_t tolerance) {
  // The difference is taken in 64 bits, as two far-apart 32-bit coordinates could overflow.
  return std::abs(int64_t{a} - b) <= tolerance;
}

bool Is(int16_t kind, FigureKind k) { return kind == static_cast<int16_t>(k); }

// A composite's children as the figures of a join, by child index.
class CompositeJoinList final : public JoinFigureList {
 public:
  explicit CompositeJoinList(CCompositeFigure* composite) : composite_(composite) {}

  std::vector<int16_t> Numbers() override {
    std::vector<int16_t> numbers(static_cast<size_t>(composite_->ChildCount()));
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int16_t>(i);
    return numbers;
  }
  const uint8_t* Record(int16_t number) override { return composite_->GetChild(number); }
  bool Replace(int16_t number, uint8_t* record) override {
    // Inserting at the index just vacated keeps the numbers of the other children valid. If the
    // insertion fails the old child is already gone, and the caller has to restore the composite.
    return composite_->RemoveChild(number) && composite_->InsertChild(number, record, 0);
  }
  bool Delete(const std::vector<int16_t>& numbers) override {
    // Removal runs from the back, so the numbers must come in ascending order: taking out child 2
    // first would turn child 5 into child 4.
    for (auto n = numbers.rbegin(); n != numbers.rend(); ++n) {
      if (!composite_->RemoveChild(*n)) return false;
    }
    return true;
  }

 private:
  CCompositeFigure* composite_;
};

}  // namespace

JoinEngine::JoinEngine(IFigureDocument* document, uint16_t mode, uint16_t area)
    : document_(document), mode_(mode), area_(area) {}
JoinEngine::~JoinEngine() = default;

void JoinEngine::WriteSettings(IFigureDocument* document, const JoinSettings& settings) {
  if (!document) return;
  TraceSettingsRecord record;
  record.unitMode = static_cast<int16_t>(settings.mode);
  record.secondMode = static_cast<int16_t>(settings.area);
  record.precision = static_cast<int16_t>(settings.precision);
  record.smoothness = static_cast<int16_t>(settings.smoothing);
  record.length = static_cast<int16_t>(settings.length);
  document->SetTraceSettings(record);
}

int JoinEngine::JoinComposite(IFigureDocument* document, CCompositeFigure* composite,
                              const JoinSettings& settings) {
  if (!composite || !document) return 0;
  JoinSettings used = settings;
  // The caller's mode is ignored here: both the stored settings and the join itself use kKeepKind.
  used.mode = kKeepKind;
  WriteSettings(document, used);
  return JoinChildren(document, composite, kKeepKind, settings.area, nullptr);
}

int JoinEngine::JoinChildren(IFigureDocument* document, CCompositeFigure* composite, uint16_t mode,
                             uint16_t area, int32_t* conversionError) {
  if (!composite || !document) return 0;
  uint8_t* record = composite->GetRecord();
  // A byte copy of the whole record, taken before the engine touches the children, for putting
  // back after a failure.
  const std::vector<uint8_t> before(record,
                                    record + shared::ReadU16LE(record + figures::kLengthAt));
  CompositeJoinList children(composite);
  JoinEngine engine(document, mode, area);
  if (engine.Join(&children)) return 1;
  // Set on failure alone; it is 0 when the join failed for a reason other than a conversion.
  if (conversionError) *conversionError = engine.GetConversionError();
  // A refused step may have changed some children: the composite goes back
  // as it was.
  std::copy(before.begin(), before.end(), composite->GetRecord());
  return 0;
}

// Answers 1 also when there was nothing to join. The list is borrowed for the duration of the
// call, and the working lists are emptied on failure as well as on success.
int JoinEngine::Join(JoinFigureList* figures) {
  figures_ = figures;
  conversionError_ = 0;
  joined_ = 0;
  deleted_.clear();
  visited_.clear();
  bool done = CollectEndPoints();
  if (done && !endPoints_.empty()) {
    BuildChains();
    done = FilterChains() && (chains_.empty() || ReplaceChains());
  }
  endPoints_.clear();
  chains_.clear();
  newFigures_.clear();
  figures_ = nullptr;
  return done ? 1 : 0;
}

bool JoinEngine::CollectEndPoints() {
  // The numbers are fetched once, before the loop, so they must stay valid while fill outlines are
  // replaced inside it.
  for (const int16_t number : figures_->Numbers()) {
    const uint8_t* record = figures_->Record(number);
    if (!record) return false;
    const auto kind = static_cast<int16_t>(figures::RecordKindOf(record));
    if (Is(kind, FigureKind::Fill) && !ConvertFillOutline(number, record)) return false;
    if (!figures::HasOwnLine(kind)) continue;
    std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document_, record);
    FDMPOINT first{}, last{};
    const int ends = figure ? figure->GetEndPoints(&first, &last) : 0;
    // One end point marks a closed figure, which is noted but never linked. Any answer other than
    // 1 or 2 keeps the figure out of the join.
    if (ends == 1) {
      AddEndPoint({number, kind, 0, 1, first.x, first.y});
    } else if (ends == 2) {
      // The end with the smaller x is added first, and on equal x the one with the smaller y. Of a
      // figure from (50,10) to (20,80) the last end is therefore added first, and a chain that
      // begins with this figure alone enters it there and reverses it.
      const bool firstIsStart = first.x < last.x || (first.x == last.x && first.y <= last.y);
      const JoinEndPoint atFirst{number, kind, 0, 0, first.x, first.y};
      const JoinEndPoint atLast{number, kind, 1, 0, last.x, last.y};
      AddEndPoint(firstIsStart ? atFirst : atLast);
      AddEndPoint(firstIsStart ? atLast : atFirst);
    }
  }
  return true;
}

// Answers true also when there is nothing to convert, such as a fill with several outlines; false
// stops the whole join.
bool JoinEngine::ConvertFillOutline(int16_t number, const uint8_t* record) {
  std::unique_ptr<CFigureObject> object = CreateFigureObjectFromRecord(document_, record);
  auto* fill = dynamic_cast<CFillFigure*>(object.get());
  if (!fill || fill->GetOutlineCount() != 1) return true;
  const uint8_t* outline = fill->GetOutline(0);
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document_, outline);
  if (!figure) return false;
  const auto kind = static_cast<int16_t>(figures::RecordKindOf(outline));
  FigureKind to{};
  if (Is(kind, FigureKind::Circle)) {
    FDMPOINT first{}, last{};
    // A closed arc keeps its form.
    if (figure->GetEndPoints(&first, &last) != 2) return true;
    // An open arc becomes a polyline in kKeepKind too, unlike a polyline or Bezier outline, which
    // that mode leaves alone.
    to = mode_ == kMakeBeziers ? FigureKind::Bezier : FigureKind::Polyline;
  } else if (Is(kind, FigureKind::Polyline) && mode_ == kMakeBeziers) {
    to = FigureKind::Bezier;
  } else if (Is(kind, FigureKind::Bezier) && mode_ == kMakePolylines) {
    to = FigureKind::Polyline;
  } else {
    return true;
  }
  std::vector<uint8_t> converted(kCurveBytes);
  int error = 0;
  const bool done = to == FigureKind::Bezier ? figure->ToBezierInto(converted.data(), &error)
                                             : figure->ToPolylineInto(converted.data(), &error);
  if (!done) {
    conversionError_ = error;
    return false;
  }
  // The splice changes just the temporary object; Replace is what carries the new outline to the
  // listed figure.
  return fill->SpliceOutline(0, converted.data()) && figures_->Replace(number, fill->GetRecord());
}

// Links the new end to the first free end within tolerance, not the nearest one. The tolerance
// holds for x and y separately, so the reach is a square. An end takes part in one link at most,
// which keeps chains from branching.
void JoinEngine::AddEndPoint(JoinEndPoint point) {
  const int32_t tolerance = area_ * kAreaStep + kLinkSlack;
  if (!point.closed) {
    for (JoinEndPoint& other : endPoints_) {
      if (other.closed || other.linkedFigure >= 0 ||
          !WithinTolerance(other.x, point.x, tolerance) ||
          !WithinTolerance(other.y, point.y, tolerance)) {
        continue;
      }
      // A figure whose ends meet each other is not joined to itself.
      if (other.figure == point.figure) break;
      other.linkedFigure = point.figure;
      other.linkedEnd = point.end;
      point.linkedFigure = other.figure;
      point.linkedEnd = other.end;
      break;
    }
  }
  endPoints_.push_back(point);
}

// A closed figure has a single entry, which answers for either end. The pointer stays valid only
// while no end point is added.
const JoinEndPoint* JoinEngine::FindEndPoint(int16_t figure, int16_t end) const {
  const auto found = std::find_if(endPoints_.begin(), endPoints_.end(), [&](const JoinEndPoint& p) {
    return p.figure == figure && (p.closed || p.end == end);
  });
  return found == endPoints_.end() ? nullptr : &*found;
}

bool JoinEngine::IsVisited(int16_t figure) const {
  return std::find(visited_.begin(), visited_.end(), figure) != visited_.end();
}

void JoinEngine::BuildChains() {
  // Free ends go first so that an open chain is walked from one of its tips. Started in the
  // middle, the walk would go one way and split the chain in two.
  for (const JoinEndPoint& point : endPoints_) {
    if (!IsVisited(point.figure) && point.linkedFigure < 0) FollowChain(point);
  }
  // What is left are loops: every end point linked.
  for (const JoinEndPoint& point : endPoints_) {
    if (!IsVisited(point.figure)) FollowChain(point);
  }
}

// Enters a figure at one end and leaves by the other. If figure 1 is entered at end 0 and its end
// 1 is linked to end 1 of figure 2, the members are figure 1 forward and figure 2 reversed, so
// that the points run on without a jump.
void JoinEngine::FollowChain(const JoinEndPoint& start) {
  JoinChain chain;
  std::vector<int16_t> kinds;
  int16_t figure = start.figure;
  int16_t end = start.end;
  bool open = start.linkedFigure < 0 && !start.closed;
  for (;;) {
    const JoinEndPoint* entry = FindEndPoint(figure, end);
    chain.members.push_back({figure, end == 1});
    kinds.push_back(entry->kind);
    visited_.push_back(figure);
    if (entry->closed) break;
    const JoinEndPoint* exit = FindEndPoint(figure, static_cast<int16_t>(1 - end));
    if (!exit || exit->linkedFigure < 0) break;
    // Coming back to a figure already taken means a loop; without this test the walk would never
    // end.
    if (exit->linkedFigure == start.figure || IsVisited(exit->linkedFigure)) {
      open = false;
      break;
    }
    figure = exit->linkedFigure;
    end = exit->linkedEnd;
  }
  // An open chain starts at its lower-numbered end figure.
  if (open && chain.members.back().figure < chain.members.front().figure) {
    // Turning the order round also turns each member's direction: 7 forward, 3 reversed becomes 3
    // forward, 7 reversed. The kinds turn as well because ChainKind looks at the first, and the
    // first member is the one whose place the result takes.
    std::reverse(chain.members.begin(), chain.members.end());
    std::reverse(kinds.begin(), kinds.end());
    for (JoinChain::Member& member : chain.members) member.reversed = !member.reversed;
  }
  chain.resultKind = ChainKind(kinds);
  chains_.push_back(std::move(chain));
}

// Mode 0 keeps the chain's first kind, raised: a line joined to anything
// becomes a polyline, and an arc, a free curve or a Bezier curve makes the
// chain a Bezier curve.
int16_t JoinEngine::ChainKind(const std::vector<int16_t>& kinds) const {
  // In kKeepKind a line and a polyline give a polyline, while a line and an arc give a Bezier
  // curve. A lone figure keeps its kind there and is dropped by FilterChains.
  if (mode_ == kMakePolylines) return static_cast<int16_t>(FigureKind::Polyline);
  if (mode_ == kMakeBeziers) return static_cast<int16_t>(FigureKind::Bezier);
  const int16_t first = kinds.front();
  if (kinds.size() < 2) return first;
  const bool curved = std::any_of(kinds.begin(), kinds.end(), [](int16_t kind) {
    return Is(kind, FigureKind::Circle) || Is(kind, FigureKind::FreeCurve) ||
           Is(kind, FigureKind::Bezier);
  });
  if (curved) return static_cast<int16_t>(FigureKind::Bezier);
  return Is(first, FigureKind::Line) ? static_cast<int16_t>(FigureKind::Polyline) : first;
}

// Tells whether a chain of one figure still has work to do, namely a conversion to the kind the
// mode asks for. A lone line is left as it is by kMakePolylines but converted by kMakeBeziers.
bool JoinEngine::KeepsSingleFigure(const JoinChain& chain) const {
  const uint8_t* record = figures_->Record(chain.members.front().figure);
  if (!record) return false;
  const auto kind = static_cast<int16_t>(figures::RecordKindOf(record));
  if (mode_ == kMakePolylines) {
    return !Is(kind, FigureKind::Line) && !Is(kind, FigureKind::Polyline);
  }
  if (mode_ == kMakeBeziers) return !Is(kind, FigureKind::Bezier);
  return false;
}

bool JoinEngine::FilterChains() {
  // Chains are dropped before any figure is built, because ReplaceChains pairs chains and new
  // figures by position.
  std::erase_if(chains_, [this](const JoinChain& chain) {
    return chain.members.size() < 2 && !KeepsSingleFigure(chain);
  });
  return std::all_of(chains_.begin(), chains_.end(),
                     [this](const JoinChain& chain) { return BuildChainFigure(chain); });
}

bool JoinEngine::ConvertMember(const uint8_t* record, int16_t kind, uint8_t* out) {
  if (!record) return false;
  // A record already of the wanted kind is copied whole, provided it fits the buffer. Otherwise a
  // kind other than Bezier means conversion to a polyline.
  if (static_cast<int16_t>(figures::RecordKindOf(record)) == kind) {
    const uint32_t size = figures::RecordByteSize(document_->FigureStore(), record);
    if (size == 0 || size > kCurveBytes) return false;
    std::copy_n(record, size, out);
    return true;
  }
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document_, record);
  if (!figure) return false;
  int error = 0;
  const bool converted = Is(kind, FigureKind::Bezier) ? figure->ToBezierInto(out, &error)
                                                      : figure->ToPolylineInto(out, &error);
  if (!converted) conversionError_ = error;
  return converted;
}

// Grows the curve in result: each further member is converted into its own buffer, joined with
// result into a third, and the two are swapped. The listed figures are only read here.
bool JoinEngine::BuildChainFigure(const JoinChain& chain) {
  const FigureRecordTool tool(document_->FigureStore());
  std::vector<uint8_t> result(kCurveBytes);
  std::vector<uint8_t> member(kCurveBytes);
  std::vector<uint8_t> joined(kCurveBytes);
  uint8_t firstPlane = 0;
  bool mixedPlanes = false;
  for (size_t k = 0; k < chain.members.size(); ++k) {
    const JoinChain::Member& m = chain.members[k];
    uint8_t* target = k == 0 ? result.data() : member.data();
    const uint8_t* source = figures_->Record(m.figure);
    if (!source) return false;
    if (k == 0) firstPlane = source[figures::kPlaneAt];
    // Compared with the source records, since the plane byte of the growing result is itself
    // changed by JoinRecords when planes differ.
    mixedPlanes = mixedPlanes || source[figures::kPlaneAt] != firstPlane;
    if (!ConvertMember(source, chain.resultKind, target)) return false;
    // Turns the converted copy, not the listed figure, so that its start meets the end of the
    // curve built so far.
    if (m.reversed && !RecordCopyTool::Reverse(target)) return false;
    if (k == 0) continue;
    if (!tool.JoinRecords(result.data(), member.data(), joined.data())) return false;
    std::swap(result, joined);
  }
  if (chain.members.size() > 1) {
    const int32_t tolerance = area_ * kAreaStep + kCloseSlack;
    // An answer of 0 fails the chain, and after success the output buffer becomes the result. A
    // lone converted figure skips this step and is not closed.
    if (!tool.CloseIfNear(result.data(), tolerance, joined.data())) return false;
    std::swap(result, joined);
  }
  // Figures of different planes make a curve on the plane the user draws
  // on.
  if (mixedPlanes) document_->StampInputPlaneOfActivePane(result.data());
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document_, result.data());
  if (!figure) return false;
  newFigures_.push_back(std::move(figure));
  return true;
}

// Deletions wait until all replacements are done, as removing a child would shift the numbers
// still to be used. Chains 0-3 and 1-2 write to 0 and 1, then delete 2 and 3.
bool JoinEngine::ReplaceChains() {
  for (size_t k = 0; k < chains_.size(); ++k) {
    const JoinChain& chain = chains_[k];
    if (!figures_->Replace(chain.members.front().figure, newFigures_[k]->GetRecord())) {
      return false;
    }
    ++joined_;
    for (size_t i = 1; i < chain.members.size(); ++i) deleted_.push_back(chain.members[i].figure);
  }
  // Each figure belongs to one chain, so the list has no duplicates; sorting gives the ascending
  // order that deleting from the back relies on.
  std::sort(deleted_.begin(), deleted_.end());
  return deleted_.empty() || figures_->Delete(deleted_);
}
