// The window system and graphics stand-in in one include: windows and
// messages, input, timers, painting, GDI, fonts, images, image lists and the
// clipboard.
#pragma once

#include "win/Accelerators.h"
#include "win/Caret.h"
#include "win/Clipboard.h"
#include "win/DragDrop.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Geometry.h"
#include "win/GlobalMemory.h"
#include "win/Image.h"
#include "win/ImageList.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Mdi.h"
#include "win/Metafile.h"
#include "win/Monitor.h"
#include "win/Paint.h"
#include "win/ProgressBar.h"
#include "win/ScrollBar.h"
#include "win/ScrollBarControl.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "win/Window.h"
