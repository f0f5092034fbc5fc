#pragma once

namespace durnax {

// The compiler's 128-bit unsigned integer, for products of 64-bit values that must not
// overflow (clock conversions, the real type's exact mantissa arithmetic). It is an extension
// of GCC and Clang, marked as such so that pedantic builds accept it.
__extension__ typedef unsigned __int128 UInt128;

}  // namespace durnax
