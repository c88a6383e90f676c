// The base of the document's edit commands, in the least form the figure
// access needs: a command is built with the document, is given the
// selection it works on, checks its targets and runs once. Undo groups,
// redraw modes and the base's further steps come with the edit commands.
#pragma once

#include <cstdint>

class IEditDocument;
struct CSelection;

class CEditCommand {
 public:
  explicit CEditCommand(IEditDocument* document) : document_(document) {}
  virtual ~CEditCommand() = default;
  CEditCommand(const CEditCommand&) = delete;
  CEditCommand& operator=(const CEditCommand&) = delete;

  void SetTarget(CSelection* target) { target_ = target; }
  // 0 without a document or target, or when the target check refuses;
  // else the execution's result.
  int Run(const uint8_t* argument);

 protected:
  // The base refuses an empty target.
  virtual bool CheckTargets();
  virtual int Execute(const uint8_t* argument) = 0;

  IEditDocument* document_;
  CSelection* target_ = nullptr;
};
