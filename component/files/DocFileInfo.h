// CDocFileInfo: the document-file information object, the texts a
// document shows of its file to containers and OLE objects: its title, its
// path, its name, the items of its document information, and whether links
// to the document may be offered:
// - the container's title is "図面" for a new document running embedded,
//   else the document information's first item (the title the document-property
//   library keeps);
// - path and name are the file object's full path's folder and name;
// - the names the document reports as its members (ReportedFullName,
//   ReportedPath, ReportedName) follow the host's restriction of the file
//   commands and the document's embedding; a document without a file name
//   of its own is titled "図面";
// - links are not offered while the document has no file (its file state
//   says it is new): a link names the document by its file, and a document
//   without one cannot be a link source.
// Every text is empty where the document has no file object; the title and
// the items also where it has no property object or the library cannot
// read the item.
//
// The object reads the file object when asked; it holds nothing of its own
// and lives as long as one question.
#pragma once

#include <cstdint>
#include <string>

class CDravDocFile;

class CDocFileInfo {
 public:
  // The name of a drawing that has no title of its own.
  static constexpr char16_t kDrawingTitle[] = u"図面";
  static constexpr char16_t kOwnerParticle[] = u"の";
  // The items of the document information that name the document: the
  // title the document-property library keeps, and the heading.
  static constexpr int kTitleItem = 1;
  static constexpr int kHeadingItem = 6;

  // file may be null; runEmbedded tells whether the document runs embedded
  // in a container, figureEditing whether it edits a figure for another
  // program.
  CDocFileInfo(const CDravDocFile* file, bool runEmbedded, bool figureEditing = false)
      : file_(file), runEmbedded_(runEmbedded), figureEditing_(figureEditing) {}

  std::u16string GetTitle() const;
  std::u16string GetPath() const;
  std::u16string GetName() const;
  // Item 1 to 17 of the document information as text
  // (kDocumentInformationItems); empty outside that range.
  std::u16string GetTextItem(int item) const;
  // Non-zero when links to the document are not offered.
  int AreLinksForbidden() const;

  // The names of the document's members FullName, Path and Name. A host
  // that restricts the file commands (xbwBAM) hides the file's name and
  // folder unless it lets the document work on its own file (xbwBAM9Spec,
  // mode 2); xbwSpecialBAM lifts the restriction. An embedded document is
  // the container's "図面". Name of a document editing a figure for
  // another program is its caller's (FigureEditDrawingTitle).
  std::u16string ReportedFullName() const;
  std::u16string ReportedPath() const;
  std::u16string ReportedName() const;

 private:
  bool IsNew() const;
  bool Has(uint32_t flag) const;
  // The name of the document's file, "図面" when it has none.
  std::u16string FileTitle() const;
  // Whether the host's restriction lets the file's own name show.
  bool RestrictionShowsTheFile() const;

  const CDravDocFile* file_;
  bool runEmbedded_;
  bool figureEditing_;
};

// The title of a drawing edited for another program's document: that
// document's name, "の" and "図面".
std::u16string FigureEditDrawingTitle(const std::u16string& clientName);
