#include "demo/keys.h"

#include "platform/console.h"

namespace DEMO_NS {

bool ESCAPE() {
  if (!pc::console::keypressed()) return false;
  return pc::console::readkey() == 27;
}

}  // namespace DEMO_NS
