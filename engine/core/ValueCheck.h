// The one rule for setters that take a value from content or game code: a value that is not finite,
// or lies outside what the property allows, is reported with the object's path and the property
// keeps the value it had. The caller stores the value only when AcceptValue says yes:
//
//   void Rigidbody::drag(float d) {
//       if (!AcceptValue(*this, "drag", d, 0, INFINITY, _drag)) return;
//       _drag = d;
//   }
#pragma once

namespace es {

class Component;

// True when `value` is finite and within [min, max] (either bound may be infinite).
// Otherwise logs an error naming the component's type, the property, the object's path, the value
// refused and the value kept, and returns false.
bool AcceptValue(const Component& owner, const char* property, double value, double min, double max,
                 double kept);

} // namespace es
