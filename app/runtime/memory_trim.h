// Handing freed heap memory back to the operating system after the large, short-lived
// allocations of a scene load and of the renderer's first frame in a new scene.
#pragma once

#include <string>

namespace sky {

/// Returns the free pages of the C heap to the system (a no-op where the C library cannot).
void returnFreedMemory();

/// One developer-log line: heap in use, heap held and resident memory, after `when`.
void logMemory(const std::string& when);

}  // namespace sky
