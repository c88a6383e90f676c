// The window class of the collection viewer (outside/FileViewer.h), made
// known while the viewer's class is registered.
#pragma once

namespace outside {

void RegisterCollectionViewerClass();
void UnregisterCollectionViewerClass();

}  // namespace outside
