// The edit command behind the dimension value mode: the host has put the
// new value into the document's ChangeMLineSetup, and the command applies
// that setup to the selected dimension as the measure-setup command does.
#pragma once

#include "edit/ApplyMeasureSetupCommand.h"

class CChangeMeasureValueCommand : public CApplyMeasureSetupCommand {
 public:
  explicit CChangeMeasureValueCommand(CDravDoc* document) : CApplyMeasureSetupCommand(document) {}
};
