// COleUtlDataSource: the data source of the maker's OLE library, on the class
// library's data source (format caching, delayed rendering, the clipboard and
// drag and drop). The component's data sources derive from it.
//
// Its render-data operation, RenderData, is the one entry through which a
// delayed format is rendered: it answers first from what the data source has
// cached for the request (a copy of the cached medium), and only then by the
// class library's own rendering (global memory through OnRenderGlobalData).
// Derived data sources override RenderData and chain to it.
#pragma once

#include "zidu/OleDataSource.h"

class COleUtlDataSource : public COleDataSource {
  DECLARE_DYNAMIC(COleUtlDataSource)

 public:
  COleUtlDataSource() = default;
  ~COleUtlDataSource() override = default;

  // TRUE with the medium filled; FALSE, the medium left alone, when neither
  // the cache nor the class library renders the request.
  virtual BOOL RenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium);

 protected:
  BOOL OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) final;
};
