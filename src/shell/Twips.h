// The main window was laid out in twips; 15 make a pixel at 96 dpi.
#pragma once

constexpr int Px(int twips) { return twips / 15; }
