// The font rasterizer's library: the desktop links Debian's libstb, the browser compiles it here.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
