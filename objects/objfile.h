// The object file reader: fills the object store, OBJECTS and OBJECTSCHAR.
#pragma once
#include <string_view>

#include "demo/build.h"

namespace DEMO_NS {

void READDATA3D(std::string_view FILENAME);  // main sequence

}  // namespace DEMO_NS
