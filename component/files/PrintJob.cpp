#include "files/PrintJob.h"

#include "shared/ScriptString.h"

namespace {

// The positions of the nine options the first four kinds share, and of
// what follows them.
constexpr uint32_t kSharedOptions = 9;
constexpr uint32_t kPartRegionArguments = 6;

std::u16string TextAt(shared::ArgFrame* frame, uint32_t index) {
  if (frame->PeekArg(index).IsMissing()) return {};
  shared::CScriptString holder;
  frame->GetStringArg(index, holder);
  return holder.Text() ? std::u16string(holder.Text()) : std::u16string();
}

std::optional<int32_t> LongOrAbsent(shared::ArgFrame* frame, uint32_t index) {
  if (frame->PeekArg(index).IsMissing()) return std::nullopt;
  return frame->GetLongArg(index);
}

void ReadSharedOptions(shared::ArgFrame* frame, PrintJobOptions& options) {
  options.target = frame->GetShortArg(0);
  options.from = frame->GetLongArg(1);
  options.to = frame->GetLongArg(2);
  options.copies = frame->GetLongArg(3);
  options.pageNumbers = frame->GetBooleanArg(4);
  options.initialPageNumber = LongOrAbsent(frame, 5);
  options.reverse = frame->GetBooleanArg(6);
  options.pageType = frame->GetShortArg(7);
  options.printToFile = frame->GetBooleanArg(8);
}

void ReadLayoutOptions(shared::ArgFrame* frame, LayoutPrintOptions& layout) {
  uint32_t i = kSharedOptions + 1;
  layout.hDivision = frame->GetShortArg(i++);
  layout.vDivision = frame->GetShortArg(i++);
  layout.topMargin = frame->GetRealArg(i++);
  layout.bottomMargin = frame->GetRealArg(i++);
  layout.leftMargin = frame->GetRealArg(i++);
  layout.rightMargin = frame->GetRealArg(i++);
  layout.target = frame->GetShortArg(i++);
  layout.planeInfo = frame->GetBooleanArg(i++);
  layout.paperFrame = frame->GetBooleanArg(i++);
  layout.marginFrame = frame->GetBooleanArg(i);
}

// The part of a page: target, page, the region and position, copies and
// print to file; the page number is both ends of the range.
void ReadPartOptions(shared::ArgFrame* frame, PrintJobOptions& options) {
  options.target = frame->GetShortArg(0);
  options.from = options.to = frame->GetLongArg(1);
  PartPrintOptions& part = options.part;
  part.regionTop = frame->GetRealArg(2);
  part.regionBottom = frame->GetRealArg(3);
  part.regionLeft = frame->GetRealArg(4);
  part.regionRight = frame->GetRealArg(5);
  part.positionX = frame->GetRealArg(6);
  part.positionY = frame->GetRealArg(7);
  options.copies = frame->GetLongArg(2 + kPartRegionArguments);
  options.printToFile = frame->GetBooleanArg(3 + kPartRegionArguments);
  options.pageNumbers = false;
}

}  // namespace

PrintJobOptions ReadPrintJobArguments(shared::ArgFrame* frame, int kind) {
  PrintJobOptions options;
  options.kind = kind;
  if (kind == kPartPrintKind) {
    ReadPartOptions(frame, options);
    return options;
  }
  ReadSharedOptions(frame, options);
  switch (kind) {
    case kExpandPrintKind:
      options.paperName = TextAt(frame, kSharedOptions);
      options.ratio = LongOrAbsent(frame, kSharedOptions + 1);
      break;
    case kLayoutPrintKind:
      options.paperName = TextAt(frame, kSharedOptions);
      ReadLayoutOptions(frame, options.layout);
      break;
    case kTackPrintKind:
      options.tackSealStart = frame->GetLongArg(kSharedOptions);
      break;
    default:
      break;
  }
  return options;
}

void PrintEntry(shared::ArgFrame* frame, shared::ScriptValue* result, int kind) {
  ReadPrintJobArguments(frame, kind);
  result->SetBoolean(false);
}
