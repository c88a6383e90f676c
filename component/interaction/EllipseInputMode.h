#pragma once
#include "interaction/FigureInputMode.h"
class CEllipseInputMode : public CFigureInputMode { public: CEllipseInputMode(CDravDoc* d, int32_t s) : CFigureInputMode(d, s) {}
 int OnMouseMove(UINT, int, int32_t, int32_t) override { return 0; }
 int OnLButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
 int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
 int OnRButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
 int OnEnterKey(UINT, int, int32_t, int32_t) override { return 0; }
 int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 0; }
 int OnSpaceKey(UINT, int, int32_t, int32_t) override { return 0; }
 int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 0; }};
