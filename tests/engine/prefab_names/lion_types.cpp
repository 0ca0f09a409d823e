// Another patient's types under the same short names as the crocodile's.
#include "engine/prefab/type_registry.h"

namespace lion {
class ToothCtrl : public engine::Named<ToothCtrl> {
 public:
  float shine = 0;
};
struct Chart {
  int teeth = 0;
};
}  // namespace lion

ENGINE_COMPONENT(lion::ToothCtrl) { type.Field("shine", &lion::ToothCtrl::shine); }
ENGINE_RECORD(lion::Chart) { type.Field("teeth", &lion::Chart::teeth); }
