#include "objects/t_string.h"

namespace DEMO_NS {

pc_types::PStr LEFT(const pc_types::PStr& SOURCE, int16_t) { return SOURCE; }
pc_types::PStr RIGHT(const pc_types::PStr& SOURCE, int16_t) { return SOURCE; }
int16_t FVAL(const pc_types::PStr&) { return 0; }

}  // namespace DEMO_NS
