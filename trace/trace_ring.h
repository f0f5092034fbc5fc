#pragma once
#include <cstdint>

namespace durnax {

struct TraceContext;

// Takes the trace store of traceStore.sizeKb from extended memory, leaving 256 KB of the
// largest free block to the rest of the program (none is taken when that block holds 320 KB or
// less), and empties it with the ring.
void ReserveTraceStore(TraceContext& d);
// Moves full halves of the trace ring into the trace store, the first half first: each goes
// to the page at the write position, which then moves on and wraps, overwriting the oldest
// page.
void FlushTraceRing(TraceContext& d);
// Empties every page of the store and the first half of the ring; the next flush writes the
// first page. Capture is paused meanwhile and keeps its state.
void ClearTraceStore(TraceContext& d);
// The PC slow trace's state: 0 running, 1 stopped, 2 triggered.
int PcTraceState(const TraceContext& d);

// Whether the store has a block to work on. Without one (too little extended memory at
// start-up, a size below one page, or every block lost to a driver failure) every store operation
// does nothing: the ring, its flags and the write position stay as they are and no copy is made.
bool TraceStoreHeld(TraceContext& d);
// Copies one page of 8192 bytes to the write position and moves the position on.
void StoreTracePage(TraceContext& d, const std::uint8_t* page);
// "no trace store (not enough extended memory)", or for a size set below the smallest store
// that it is, in a warning that waits for a key, when the store is missing; returns whether
// it is. noStoreTold remembers that it was said.
bool TellNoTraceStore(TraceContext& d);

}  // namespace durnax
