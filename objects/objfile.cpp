#include "objects/objfile.h"

#include "demo/state.h"

namespace DEMO_NS {

void READDATA3D(std::string_view) {
  OBJECTS = 0;
  OBJECTSCHAR = '0';
}

}  // namespace DEMO_NS
