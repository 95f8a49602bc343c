// The own heap: one zero-filled arena handed out as guarded blocks, and the whole-file helpers.
#pragma once

#include <cstddef>
#include <cstdint>

// Called when no free block fits; gets the request's retry count and returns true when it released
// memory and the search is to be repeated.
using HeapOutOfMemoryHook = bool (*)(int16_t* retryCount);

extern HeapOutOfMemoryHook gHeapOutOfMemoryHook;
extern const int16_t gHeapOutOfMemoryRetryLimit; // 1

bool CreateBlockHeap(uint32_t size);
void DestroyBlockHeap();
void* AllocBlock(uint32_t n);
void* AllocZeroedBlock(int32_t count, int32_t size);
int FreeBlock(void* p);
// Sets n bytes from p to zero. In a large range inside the arena the whole pages are given back to
// the system, to be faulted in again as zero pages when next touched: bytes never touched again cost
// nothing. AllocZeroedBlock zeroes through it.
void ZeroBlockBytes(void* p, size_t n);
uint32_t BlockGrossSize(const void* p);
bool IsBlockInUse(const void* p);
int CheckBlockHeap();
// Usable data bytes of a block in use (grossSize - 13); 0 for null.
uint32_t BlockDataSize(const void* p);

int32_t FileSize(const char* path);
// Reads the whole file into the buffer, or into a new block when buffer is null. With a caller's
// buffer, capacity bounds the read: a file larger than capacity is refused (null). With no buffer,
// capacity is ignored. size, when given, receives the file's size.
void* ReadFileIntoBlock(const char* path, void* buffer, uint32_t capacity = 0, uint32_t* size = nullptr);
