// The edit-mode number a document reports to its container for an
// input-mode type: most types have a fixed number; five take it from one
// setting of a setup object. Every type, and every setting value, without
// a number gives kDefaultEditMode.
#pragma once

#include <cstdint>
#include <optional>

inline constexpr uint16_t kDefaultEditMode = 100;

// The settings the number depends on; empty where the setup object that
// holds it does not exist.
struct EditModeSettings {
  std::optional<int> circleShape;        // input setup, type 14
  std::optional<int> ellipseShape;       // input setup, type 15
  std::optional<int> specialFigureKind;  // input setup, type 51
  std::optional<int> measureLineType;    // measure-line setup's type byte, type 62
  std::optional<int> zoomMode;           // edit setup, type 77
};

uint16_t EditModeNumberOf(int inputModeType, const EditModeSettings& settings);
