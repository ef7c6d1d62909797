#include "profiles/Errors.h"

namespace zirbel {

namespace {
const char* describe(ConversionKind kind) {
  switch (kind) {
    case ConversionKind::TypeMismatch: return "type mismatch";
    case ConversionKind::Overflow: return "overflow";
    case ConversionKind::DivisionByZero: return "division by zero";
  }
  return "conversion error";
}
}  // namespace

ConversionError::ConversionError(ConversionKind kind, int profile, int field)
    : std::runtime_error(describe(kind)), kind_(kind), profile_(profile), field_(field) {}

}  // namespace zirbel
