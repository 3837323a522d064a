// Pictures for the script: full-view cards (512 x 512, shown stretched to 4:3, so they are
// drawn squeezed to 3/4 width), a plain picture and a masked picture pair (256 x 256, shown square).
#pragma once

#include <string>

#include "image.h"

Image titleCard();      // "HELIX7" over a glowing double helix
Image interludeCard();  // a sun setting over a grid plain
Image endCard();        // closing words
// Plain picture, multiplied into the frame: a round window in a dark riveted plate.
Image portholePicture();
// Masked pair: the mask multiplies the frame (black where the emblem goes), the emblem is added.
Image emblemMask();
Image emblemPicture();
