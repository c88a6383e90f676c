// The application's coordinate window, shown for one test and closed again
// however the test ends.
#pragma once

#include "shell/CoordinateWindow.h"
#include "shell/DravControlApp.h"

namespace modetest {

class CoordinateWindowShown {
 public:
  explicit CoordinateWindowShown(CDravControlApp& app) : app_(app) { app_.ShowCoordinateWindow(1); }
  ~CoordinateWindowShown() { app_.ShowCoordinateWindow(0); }
  CoordinateWindowShown(const CoordinateWindowShown&) = delete;
  CoordinateWindowShown& operator=(const CoordinateWindowShown&) = delete;

  CCoordinateWindow* Get() const { return app_.GetCoordinateWindow(); }

 private:
  CDravControlApp& app_;
};

}  // namespace modetest
