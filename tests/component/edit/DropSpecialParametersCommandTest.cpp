// Dropping the parameters of the selected special figures: a special
// figure made of one polyline becomes that polyline, other figures stay,
// and the step (category 32) undoes byte for byte and redoes by running
// the command again.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "edit/ShapeCommands.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "interaction/SelectionRecords.h"

namespace dropspecial {

using edittest::Bytes;

// A corner of the page, which lies around (-16385, -16385).
constexpr int32_t kX = -15000;
constexpr int32_t kY = -15000;

class DropSpecialParametersCommandTest : public edittest::EditCommandTest {
 protected:
  // A special figure of one polyline carrying a parameter block.
  Bytes SpecialPolyline() {
    CCompositeFigure special;
    special.SetDocument(doc);
    const Bytes group = seltest::Composite(doc->GetStore(), figures::kSpecialFigure,
                                           {Polyline()});
    EXPECT_TRUE(special.SetRecord(group.data()));
    uint8_t parameters[16] = {};
    shared::PutU16LE(parameters, 7);
    EXPECT_NE(FdmSetFigureData(doc->GetStore(), special.GetRecord(), figures::kParametersKey,
                               parameters, sizeof parameters),
              0);
    EXPECT_TRUE(special.IsSpecialFigure());
    const uint16_t length = shared::ReadU16LE(special.GetRecord() + figures::kLengthAt);
    return Bytes(special.GetRecord(), special.GetRecord() + length);
  }
  static Bytes Polyline() {
    return figtest::Polyline({{kX, kY}, {kX + 100, kY}, {kX + 100, kY + 100}});
  }
};

TEST_F(DropSpecialParametersCommandTest, ASpecialFigureBecomesItsPolylineAndTheStepUndoesAndRedoes) {
  const Bytes plainLine = figtest::Line(kX, kY + 500, kX + 100, kY + 500);
  Append(plainLine);
  Append(SpecialPolyline());
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 1});
  CDropSpecialParametersCommand command(doc);
  ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);

  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(RecordAt(0), plainLine) << "a plain figure stays as it is";
  EXPECT_EQ(RecordAt(1), Polyline()) << "the lone child takes the composite's place";
  const std::vector<Bytes> after = PageRecords(page);

  ASSERT_NE(Manager()->GetActiveList()->GetUndoHead(), nullptr);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 32);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
}

}  // namespace dropspecial
