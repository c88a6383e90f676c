// The pages of PDF files the printer writes, as a person sees them: a page
// rendered by poppler's pdftoppm at 96 dots per inch without anti-aliasing,
// and the text pdftotext finds.
#pragma once

#include <string>

#include "ReferencePicture.h"

namespace testsupport {

// Page number page (from 1) of the file; false when it cannot be rendered.
bool RenderPdfPage(const std::string& path, int page, Picture* picture);
// The text of one page (0: of every page), pages parted by form feeds.
std::string PdfText(const std::string& path, int page = 0);
// The number of pages pdfinfo counts; -1 when it cannot read the file.
int PdfPageCount(const std::string& path);

}  // namespace testsupport
