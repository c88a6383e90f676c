// The select mode (input-mode types 1 to 3): the mode in which the user
// picks, moves and reshapes figures. Its mouse and key handling runs through
// seven sub-modes that it makes when it starts; the feedback kind (0, 1 or 2
// for types 1, 2 and 3) chooses the form of the selection feedback.
//
// Least form: the sub-modes are made in their order and kept, but they do
// not act yet, so the mode's mouse and key handlers consume nothing; the
// sub-modes' behaviour comes with the selection modes' own work.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "MouseMode.h"

class CSelectMode;

// The base of the select mode's sub-modes: the owning mode, the flag it was
// made with, and the mode it hands its events to while one runs (its
// delegate, owned).
class CSelectSubMode {
 public:
  CSelectSubMode(CSelectMode* owner, int flag) : owner_(owner), flag_(flag) {}
  // Ends a delegate still held.
  virtual ~CSelectSubMode();
  CSelectSubMode(const CSelectSubMode&) = delete;
  CSelectSubMode& operator=(const CSelectSubMode&) = delete;

  CSelectMode* GetOwner() const { return owner_; }
  int GetFlag() const { return flag_; }
  // The sub-mode's class: 1 to 5 for the five small ones, 6 for the larger
  // class of the last two.
  virtual int GetClassNumber() const = 0;

  void SetDelegate(std::unique_ptr<CMouseMode> delegate) { delegate_ = std::move(delegate); }
  CMouseMode* GetDelegate() const { return delegate_.get(); }
  // With a delegate held: deletes it and shows the owner's guidance again.
  // Without one nothing happens.
  void EndDelegate();

 private:
  CSelectMode* owner_;
  int flag_;
  std::unique_ptr<CMouseMode> delegate_;
};

class CSelectMode : public CMouseMode {
 public:
  static constexpr int kSubModeCount = 7;
  // Guidance and operation guidance of ShowGuidance: guidance 10; operation
  // guidance 31 (kinds 0 and 1) or 33 (kind 2) under select style 8, else
  // 32 or 34.
  static constexpr LONG kGuidance = 10;
  static constexpr int kFramedSelectStyle = 8;

  // feedbackKind: 0, 1 or 2 (types 1, 2, 3).
  CSelectMode(CDravDoc* document, int feedbackKind);
  // Deletes the sub-modes (DeleteSubModes) while the mode is still whole.
  ~CSelectMode() override;

  // Fails when the mode has begun already or when its sub-modes cannot be
  // made (the list is left empty).
  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;

  int OnMouseMove(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnSpaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  void End() override {}
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override { return kStateIdle; }

  // Makes the seven sub-modes in their order (five classes with flag 1,
  // then the larger class with flags 1 and 0); on any failure the list is
  // emptied and false answered.
  bool CreateSubModes();
  void DeleteSubModes() { subModes_.clear(); }
  const std::vector<std::unique_ptr<CSelectSubMode>>& GetSubModes() const { return subModes_; }
  int GetFeedbackKind() const { return feedbackKind_; }

 private:
  int16_t begun_ = 0;
  std::vector<std::unique_ptr<CSelectSubMode>> subModes_;
  int feedbackKind_;
};
