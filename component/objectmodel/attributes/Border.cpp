/*
 * Lets macros read and change a border's colour, line style and weight, and offers ways to copy,
 * merge and compare those values. Where a put goes depends on the owner: an assist line's border
 * writes through to the document's record, a scale guide's goes to its pane, and an unowned set 1
 * stands in for the border set of the current input mode. Each handler written here runs Prologue
 * first, which refreshes the m_pDocument that later steps use. Negative values mean mixed or not
 * set.
 */
#include "objectmodel/attributes/Border.h"

#include <algorithm>
#include <new>

#include "objectmodel/attributes/AttributeDocument.h"
#include "objectmodel/attributes/AttributeMembers.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"

namespace {

using namespace shared;

// The edit-mode numbers whose sets the document's Border pairs: set 1
// (every number without a set of its own) shares its colour with set 5
// (227); sets 2-5 share their weight.
constexpr int kSet1EditMode = 100;
constexpr int kSet5EditMode = 227;
constexpr int kSharedWeightEditModes[] = {400, 410, 420, 227};
constexpr int16_t kSet1 = 1;
constexpr int16_t kSet5 = 5;
constexpr int16_t kFirstFixedStyleSet = 3;
// The lowest weight the sets 2-5 take.
constexpr double kSharedMinimumWeight = 1.0;
constexpr double kHighestWeight = 100.0;
constexpr int16_t kHighestLineStyle = 5;
constexpr int16_t kLowestOwnedLineStyle = 1;

// Fields of an assist-line record that its borders write.
constexpr uint32_t kAssistXColorAt = 40;
constexpr uint32_t kAssistYColorAt = 44;
constexpr uint32_t kAssistXStyleAt = 48;
constexpr uint32_t kAssistYStyleAt = 50;
constexpr size_t kAssistLineRecordBytes = 112;

bool InSharedWeightModes(int editMode) {
  return (editMode >= 400 && editMode <= 406) || (editMode >= 410 && editMode <= 416) ||
         (editMode >= 420 && editMode <= 426);
}

bool SameUserLineStyle(const CBorder& a, const CBorder& b) {
  return std::equal(std::begin(a.m_userLineStyle), std::end(a.m_userLineStyle),
                    std::begin(b.m_userLineStyle));
}

using BorderTables =
    DeziObjectClass<IID_IBorder,
                    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CBorder>>,
                    DeziProperty<u"Parent", Arg(kDeziObject), &CBorder::GetParent>,
                    DeziProperty<u"Color", Arg(kDeziLong).InRange(-1, 0xFFFFFF), &CBorder::GetColor,
                                 &CBorder::SetColor>,
                    DeziProperty<u"LineStyle", Arg(kDeziShort).InRange(-1, 5),
                                 &CBorder::GetLineStyle, &CBorder::SetLineStyle>,
                    DeziProperty<u"weight", Arg(kDeziDouble).InRealRange(-1.0, 100.0),
                                 &CBorder::GetWeight, &CBorder::SetWeight>,
                    DeziProperty<u"UserLineStyle", Arg(kDeziObject), &CBorder::GetUserLineStyle,
                                 &DeziEmptyForwarder>>;

}  // namespace

IMPLEMENT_DYNCREATE(CBorder, CCmdTarget)
BEGIN_INTERFACE_MAP(CBorder, CCmdTarget)
INTERFACE_PART(CBorder, IID_IScriptObject, Script)
INTERFACE_PART(CBorder, IID_IBorder, Script)
END_INTERFACE_MAP()

IAttributeDocument* CBorder::CurrentDocument() {
  // An owned border with a document callback takes its document anew at each member call, so
  // m_pDocument must not be relied on before Prologue has run.
  if (m_ownerKind == kAssistLineOwner && m_assistLineDocument) m_pDocument = m_assistLineDocument();
  if ((m_ownerKind == kScaleGuideOwner || m_ownerKind == kRangeOwner) && m_ownerDocument) {
    SetDocument(m_ownerDocument());
  }
  return m_pDocument;
}

void CBorder::Prologue() { DeziHandlerPrologue(CurrentDocument()); }

CBorder::CBorder() : m_xScript(this, &BorderTables::descriptor) {}
// A macro may still hold the user line style: it lets go of the border and
// the document, so that its members answer as unbound ones.
CBorder::~CBorder() {
  if (!userLineStyle_) return;
  userLineStyle_->m_pOwner = nullptr;
  userLineStyle_->m_pDocument = nullptr;
}

// The user line style carries its own document pointer, which must change together with the
// border's.
void CBorder::SetDocument(IAttributeDocument* document) {
  m_pDocument = document;
  if (userLineStyle_) userLineStyle_->m_pDocument = document;
}

// Redirects an unowned set 1 to the set of the current input mode, so reads and writes on it
// follow the mode; the other borders act on themselves. The redirect needs a bound document, hence
// Prologue first.
CBorder& CBorder::Target() {
  if (m_ownerKind == kNoOwner && m_setNumber == kSet1) {
    return *AttributeDocumentOf(m_pDocument).GetCurrentBorderSet();
  }
  return *this;
}

void CBorder::GetParent(ArgFrame*, ScriptValue* result) {
  Prologue();
  if (m_ownerKind == kNoOwner) {
    AttributeDocumentOf(m_pDocument).ReturnDocumentObject(result);
    return;
  }
  result->SetEmpty();
  if (!m_makeParent) return;
  // Running out of memory while the parent is made gives an empty result instead of an error;
  // other exceptions pass through. The second SetEmpty clears whatever the callback had already
  // written.
  try {
    m_makeParent(result);
  } catch (const std::bad_alloc&) {
    result->SetEmpty();
  }
}

void CBorder::GetColor(ArgFrame*, ScriptValue* result) {
  Prologue();
  result->SetLong(static_cast<int32_t>(Target().m_color));
}

void CBorder::GetLineStyle(ArgFrame*, ScriptValue* result) {
  Prologue();
  result->SetShort(Target().m_lineStyle);
}

void CBorder::GetWeight(ArgFrame*, ScriptValue* result) {
  Prologue();
  result->SetDouble(Target().m_weight);
}

void CBorder::GetUserLineStyle(ArgFrame*, ScriptValue* result) {
  Prologue();
  CUserLineStyle* style = Target().GetUserLineStyleObject();
  if (!style) {
    result->SetEmpty();
    return;
  }
  GetHeldSubObject(style, result);
}

// Writes a field of the assist line of the stored name, in the document's
// table and in the assist-line object's copy; false when the document has
// no assist line of that name.
bool CBorder::UpdateAssistLine(uint32_t at, int32_t value, int bytes) {
  if (!m_pAssistLine) return false;
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  // Filled from the document's table by the lookup, so the write back changes one field and keeps
  // the rest as the table has it. The lookup key is the text at the start of the object's own
  // copy.
  uint8_t record[kAssistLineRecordBytes] = {};
  int32_t index = 0;
  if (!document.FindAssistLineRecord(reinterpret_cast<const char16_t*>(m_pAssistLine), record,
                                     &index)) {
    return false;
  }
  for (uint8_t* copy : {record, m_pAssistLine}) {
    if (bytes == 4) {
      PutI32LE(copy + at, value);
    } else {
      PutI16LE(copy + at, static_cast<int16_t>(value));
    }
  }
  document.SetAssistLine(record, index);
  return true;
}

void CBorder::PutOwnedColor(uint32_t color) {
  if (m_ownerKind == kAssistLineOwner) {
    m_color = color;
    UpdateAssistLine(m_setNumber == 1 ? kAssistXColorAt : kAssistYColorAt,
                     static_cast<int32_t>(color), 4);
  } else if (m_pPane) {
    AttributeDocumentOf(m_pDocument).SetPaneScaleGuideColor(m_pPane, static_cast<int32_t>(color));
  }
}

void CBorder::SetColor(ArgFrame* frame, ScriptValue*) {
  Prologue();
  const uint32_t color = static_cast<uint32_t>(frame->GetLongArg(0));
  if (m_ownerKind == kAssistLineOwner || m_ownerKind == kScaleGuideOwner) {
    PutOwnedColor(color);
    return;
  }
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  // Raises the bit only for a real difference, so storing into two sets signals a change if either
  // of them differed.
  auto store = [&](CBorder& border) {
    if (border.m_color == color) return;
    border.m_color = color;
    document.AddPendingAttributeChanges(kPendingLineColor);
  };
  CBorder& target = Target();
  store(target);
  // The pairing goes by the set actually written, not by this border's number: with set 1 current,
  // set 5 takes the colour too, and the reverse.
  if (target.m_ownerKind != kNoOwner) return;
  if (target.m_setNumber == kSet1) store(*document.GetBorderSet(kSet5EditMode));
  if (target.m_setNumber == kSet5) store(*document.GetBorderSet(kSet1EditMode));
}

void CBorder::PutOwnedLineStyle(int16_t style) {
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  // The declared range lets -1 and 0 through, but an owned border has to name one of the styles 1
  // to 5.
  if (style < kLowestOwnedLineStyle || style > kHighestLineStyle) {
    document.ThrowInvalidPropertyValue();
  }
  if (m_ownerKind == kAssistLineOwner) {
    // The record counts styles from 0 and this class from 1: style 3 is stored as 2, while
    // m_lineStyle keeps 3.
    UpdateAssistLine(m_setNumber == 1 ? kAssistXStyleAt : kAssistYStyleAt, style - 1, 2);
    m_lineStyle = style;
  } else if (m_pPane) {
    document.SetPaneScaleGuideStyle(m_pPane, static_cast<int16_t>(style - 1));
  }
}

void CBorder::SetLineStyle(ArgFrame* frame, ScriptValue*) {
  Prologue();
  const int16_t style = frame->GetShortArg(0);
  if (m_ownerKind == kAssistLineOwner || m_ownerKind == kScaleGuideOwner) {
    PutOwnedLineStyle(style);
    return;
  }
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  if (style < kMixedLineStyle || style > kHighestLineStyle) document.ThrowInvalidPropertyValue();
  CBorder& target = Target();
  if (style == target.m_lineStyle) return;
  if (target.m_ownerKind == kNoOwner && target.m_setNumber >= kFirstFixedStyleSet) {
    // These sets draw one line style only: the selection shows it again.
    document.RefreshSelectionAttributes(IAttributeDocument::kNoticeLines);
    return;
  }
  target.m_lineStyle = style;
  document.AddPendingAttributeChanges(kPendingLineStyle);
}

void CBorder::SetWeight(ArgFrame* frame, ScriptValue*) {
  Prologue();
  const double weight = frame->GetRealArg(0);
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  // Written as a negated range so that NaN, for which both comparisons are false, is refused as
  // well.
  if (!(weight >= kMixedWeight && weight <= kHighestWeight)) document.ThrowInvalidPropertyValue();
  auto store = [&](CBorder& border, double value) {
    if (border.m_weight == value) return;
    border.m_weight = value;
    document.AddPendingAttributeChanges(kPendingLineWeight);
  };
  // In these modes the weight goes to the sets of all four listed edit modes at once, none below
  // 1.0: 0.5 is stored as 1.0 and the selection is reported again, while 2.5 goes in unchanged and
  // without that report.
  if (m_ownerKind == kNoOwner && m_setNumber == kSet1 &&
      InSharedWeightModes(document.GetCurrentEditModeNumber())) {
    const double shared = std::max(weight, kSharedMinimumWeight);
    for (int editMode : kSharedWeightEditModes) store(*document.GetBorderSet(editMode), shared);
    if (weight < kSharedMinimumWeight)
      document.RefreshSelectionAttributes(IAttributeDocument::kNoticeLines);
    return;
  }
  store(Target(), weight);
}

bool CBorder::HasDefaultUserLineStyle() const {
  static constexpr uint8_t kDefaultStyle[CUserLineStyle::kStyleBytes] = {1, 0, 0, 0, 0, 0};
  return std::equal(std::begin(m_userLineStyle), std::end(m_userLineStyle), kDefaultStyle);
}

void CBorder::CopyFrom(const CBorder& other) {
  m_color = other.m_color;
  m_lineStyle = other.m_lineStyle;
  m_weight = other.m_weight;
  std::copy(std::begin(other.m_userLineStyle), std::end(other.m_userLineStyle), m_userLineStyle);
}

// Takes only what other has set: style 2 with colour 0xFFFFFFFF and weight -1 changes the style
// and its pattern and nothing else. The pattern has no marker of its own, so it travels with the
// style.
void CBorder::AssignSetValues(const CBorder& other) {
  if (other.m_lineStyle >= 0) {
    m_lineStyle = other.m_lineStyle;
    std::copy(std::begin(other.m_userLineStyle), std::end(other.m_userLineStyle), m_userLineStyle);
  }
  if (static_cast<int32_t>(other.m_color) >= 0) m_color = other.m_color;
  if (other.m_weight >= 0) m_weight = other.m_weight;
}

// Folds other into this border, turning each value that differs into its mixed marker: weights 2
// and 3 give kMixedWeight. A mixed value stays mixed in later merges. Returns false once all three
// are mixed, when further merges can change nothing.
bool CBorder::MergeWith(const CBorder& other) {
  if (m_color != other.m_color) m_color = kMixedColor;
  const bool patternsDiffer = m_lineStyle == kUserLineStyle && !SameUserLineStyle(*this, other);
  if (m_lineStyle != other.m_lineStyle || patternsDiffer) m_lineStyle = kMixedLineStyle;
  if (m_weight != other.m_weight) m_weight = kMixedWeight;
  return m_color != kMixedColor || m_lineStyle != kMixedLineStyle || m_weight != kMixedWeight;
}

// Patterns count only under the user line style; with another style, two borders are equal even
// though their stored patterns differ.
bool CBorder::Equals(const CBorder& other) const {
  return m_color == other.m_color && m_lineStyle == other.m_lineStyle &&
         m_weight == other.m_weight &&
         (m_lineStyle != kUserLineStyle || SameUserLineStyle(*this, other));
}

// Unlike in Equals, a negative value in criteria matches anything, so criteria with all three
// negative fit every border.
bool CBorder::Matches(const CBorder& criteria) const {
  if (criteria.m_lineStyle >= 0) {
    if (m_lineStyle != criteria.m_lineStyle) return false;
    if (criteria.m_lineStyle == kUserLineStyle && !SameUserLineStyle(*this, criteria)) {
      return false;
    }
  }
  if (static_cast<int32_t>(criteria.m_color) >= 0 && m_color != criteria.m_color) return false;
  return criteria.m_weight < 0 || m_weight == criteria.m_weight;
}

CBorder* CreateBorderObject(IAttributeDocument* document) {
  CBorder* border = CreateBoundObject<CBorder>();
  try {
    border->userLineStyle_.reset(CreateBoundObject<CUserLineStyle>());
  } catch (...) {
    // Drops the reference just made, or the border would leak when its line style cannot be
    // created.
    border->ExternalRelease();
    throw;
  }
  border->userLineStyle_->m_pOwner = border;
  // Has to follow the attaching of the line style, as SetDocument binds that object only if it is
  // there.
  border->SetDocument(document);
  return border;
}
