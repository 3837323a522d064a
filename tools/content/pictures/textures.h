// Material textures for the worlds: all 256 x 256 and seamless, so that maps may repeat.
#pragma once

#include "image.h"

Image checkerTexture();       // 8 x 8 squares, deep blue and cream, with a faint worn surface
Image marbleTexture();        // white marble with grey-green veins
Image brushedMetalTexture();  // steel brushed along u
Image gridTexture();          // dark panel with glowing cyan grid lines
Image sphereMapTexture();     // a sky, horizon and ground seen in a mirror ball (reflection map)
Image glowTexture();          // a soft round light ("data/licht.jpg")
