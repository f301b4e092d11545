// The WebAssembly SIMD128 kernel of the quadrant mirror. It gives exactly the bytes of the plain
// mirror; the public mirror chooses it in the browser build.
#pragma once

#include <cstdint>

namespace Wasm {

void MirrorQuadrants(uint8_t* page);

} // namespace Wasm
