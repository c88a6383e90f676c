// Group 4000 of the EC router: the figure-input numbers start their input
// modes; 4019 turns the selected figures into one image frame.
#include "shell/services/DocumentError.h"
#include "shell/DravDoc.h"
#include "interaction/SelectionManager.h"
#include "edit/ConvertToPictureCommand.h"

namespace {

constexpr int kG4ImageFromFigures = 4019;

struct G4ModeNumber {
  int number;
  int mode;
};
// The numbers have gaps that belong to no mode: 4015, 4041 and 4051 fall through to the return of
// 0, and 4019 is a command handled after the search.
constexpr G4ModeNumber kG4ModeNumbers[] = {
    {4001, 10}, {4002, 16}, {4003, 13}, {4004, 14}, {4005, 15}, {4006, 17}, {4007, 18}, {4008, 19},
    {4009, 20}, {4010, 21}, {4011, 51}, {4012, 22}, {4013, 55}, {4014, 62}, {4016, 78}, {4017, 79},
    {4018, 80}, {4020, 11}, {4021, 12}, {4022, 44}, {4030, 23}, {4031, 24}, {4032, 25}, {4033, 26},
    {4034, 27}, {4035, 28}, {4036, 29}, {4040, 30}, {4042, 32}, {4043, 33}, {4044, 34}, {4045, 35},
    {4046, 36}, {4050, 37}, {4052, 39}, {4053, 40}, {4054, 41}, {4055, 42}, {4056, 43}};

}  // namespace

int CDravDoc::RunCommandGroup4000(int number) {
  for (const G4ModeNumber& m : kG4ModeNumbers) {
    if (m.number == number) return SetInputMode(m.mode);
  }
  // Past the table only 4019 does anything, so a number such as 4041 ends here with 0.
  if (number != kG4ImageFromFigures) return 0;
  CSelectionManager* manager = GetSelectionManager();
  // The count is checked before the command is built, so an empty selection raises the command's
  // own error and the manager is known to exist below.
  if (!manager || manager->GetSelectionCount(CSelectionManager::kCurrentSlot) < 1) {
    ThrowDocumentError(CConvertToPictureCommand::kNoSelectionError);
  }
  CConvertToPictureCommand command(this);
  return manager->ExecuteCommand(command, nullptr);
}
