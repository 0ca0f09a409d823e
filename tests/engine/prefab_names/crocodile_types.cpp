// One patient's types: a ToothCtrl and a Chart record, and a name of its own.
#include "engine/prefab/type_registry.h"

namespace crocodile {
class ToothCtrl : public engine::Named<ToothCtrl> {
 public:
  int count = 0;
};
struct Chart {
  int teeth = 0;
};
class CrocodileGauzeCtrl : public engine::Named<CrocodileGauzeCtrl> {};
}  // namespace crocodile

ENGINE_COMPONENT(crocodile::ToothCtrl) { type.Field("count", &crocodile::ToothCtrl::count); }
ENGINE_RECORD(crocodile::Chart) { type.Field("teeth", &crocodile::Chart::teeth); }
ENGINE_COMPONENT(crocodile::CrocodileGauzeCtrl) {}
