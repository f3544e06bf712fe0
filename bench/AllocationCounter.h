#pragma once

// Heap allocations made by the whole process so far (operator new is replaced in
// AllocationCounter.cpp for the benchmark binaries that link it).
long AllocationCount();
