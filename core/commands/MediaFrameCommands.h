// The picture, video and telop frames: frames on a page of the drawing
// component that hold a control (a picture file cut out by a clip pattern,
// the movie control "BW.MovieCtrl.1", a marquee scrolling a text). The
// commands make new frames through the document's "OLEObjects" and change
// the control of the selected frame through an edit item, each change one
// document backup step so that it is undone at once.
//
// The change operations also serve the component's events that ask for a
// picture, video or telop frame to be replaced.
#pragma once

#include <cstdint>

namespace core {

// No frame is selected whose picture could be changed.
inline constexpr uint32_t kNoSelectedFrameMessage = 0x02030BF6;

// 252 new picture frame, 250 new video frame, 251 new telop frame, 1788
// change the selected picture frame, 1792 the selected video frame (with
// the argument the command runs with as its flag), 1791 the selected
// telop frame. 1 done, 2 cancelled or not made.
int MediaFrameCommand(uint32_t command);

// Dialog 321 with the selected frame's picture, clip pattern, style and
// stretching; after OK they are put on its control. 1 when changed or
// when nothing is selected (said); 2 when cancelled or a put failed.
int ChangePictureFrame(uint32_t command, int32_t flag);
// Dialog 322 with the selected video frame's movie file. 1 also when the
// selection is no video frame (nothing said).
int ChangeVideoFrame(uint32_t command, int32_t flag);
// Dialog 119 with the selected telop's settings. 1 when changed, else 2.
int ChangeTelopFrame();

}  // namespace core
