#include "DrawnSpecialFigureBuilder.h"

#include <vector>

#include "CompositeRecord.h"
#include "FigureObjectFactory.h"
#include "shared/ByteOrder.h"

namespace {

constexpr int kBuiltSpecialKindAt = 0;
constexpr int kBuiltRotationAt = 4;
constexpr int kBuiltValuesAt = 8;

}  // namespace

shared::DocumentErrorCode DrawnSpecialFigureBuilder::Build(int kind, CFigureObject* drawn,
                                                           const std::array<double, 3>& values) {
  built_.reset();
  if (!document_ || !drawn || !IsDrawnSpecialKind(kind)) return kNotBuiltError;
  HFDM store = document_->FigureStore();
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  figures::InitCompositeRecord(record.data());
  record[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  record[0] = drawn->GetRecord()[0];
  if (!figures::AppendCompositeChild(store, record.data(), drawn->GetRecord())) {
    return kNotBuiltError;
  }
  std::array<uint8_t, kParameterBytes> parameters{};
  shared::PutU16LE(parameters.data() + kBuiltSpecialKindAt, static_cast<uint16_t>(kind));
  shared::PutI32LE(parameters.data() + kBuiltRotationAt, 0);
  for (size_t i = 0; i < values.size(); ++i) {
    shared::PutF64LE(parameters.data() + kBuiltValuesAt + 8 * i, values[i]);
  }
  if (!figures::SetAttachedBlock(store, record.data(), figures::kParametersKey, parameters)) {
    return kNotBuiltError;
  }
  std::unique_ptr<CFigureObject> figure = CreateFigureObject(
      document_, static_cast<int>(shared::FigureKind::Composite), figures::kPlainGroup, 0);
  if (!figure || !figure->SetRecord(record.data())) return kNotBuiltError;
  built_ = std::move(figure);
  return 0;
}
