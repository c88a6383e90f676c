// The least a figure object asks of the document that owns it: the figure
// store its records belong to and the raising of the store's last error.
// The document implements it, so that the figure classes never depend on
// the document's own library.
#pragma once

#include "bwfdm/FdmTypes.h"

class IFigureDocument {
 public:
  virtual HFDM FigureStore() const = 0;
  // Raises the store's last error as the document's error; does not return.
  [[noreturn]] virtual void RaiseLastStoreError() = 0;

 protected:
  ~IFigureDocument() = default;
};
