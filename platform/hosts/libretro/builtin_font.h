// The text screen's glyphs: the data folder's font file as the build found it, built in, so
// that the text screen can show even the report of a missing font file.
#pragma once
#include "platform/hosts/libretro/text_picture.h"

namespace pc::libretro {

const Font& builtin_font();

}  // namespace pc::libretro
