// CInputSetup: the application's input set-up, lent to the document that
// asks. It holds what the drawn special figures read so far, with their
// initial values: the railway's line interval (kind 27) and the private
// railway's width and interval (kind 58). Its other members and its macro
// bindings come with the object model.
#pragma once

#include <cstdint>

class CInputSetup {
 public:
  static constexpr int32_t kDefaultRailLineInterval = 3;
  static constexpr double kDefaultPrivateRailWidth = 0.2;
  static constexpr double kDefaultPrivateRailInterval = 1.0;

  int32_t m_railLineInterval = kDefaultRailLineInterval;
  double m_privateRailWidth = kDefaultPrivateRailWidth;
  double m_privateRailInterval = kDefaultPrivateRailInterval;
};
