#pragma once
// The one error type of the profile core: a conversion that a rule refuses.
// The core only reports; the windows turn it into a Spanish message.

#include <stdexcept>
#include <string>

namespace zirbel {

enum class ConversionKind {
  TypeMismatch,    // not a number, or no valid time of day
  Overflow,        // outside the range of the target type
  DivisionByZero,  // a Piño or cadence that reads as zero
};

class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(ConversionKind kind, int profile = -1, int field = -1);

  ConversionKind kind() const { return kind_; }
  // Where the failing text came from; -1 when the rule was called on a bare text.
  int profile() const { return profile_; }
  int field() const { return field_; }

  // The same failure, located in the table.
  ConversionError at(int profile, int field) const { return ConversionError(kind_, profile, field); }

 private:
  ConversionKind kind_;
  int profile_;
  int field_;
};

}  // namespace zirbel
