#pragma once

namespace engine {

/// Backs the main heap with huge pages where the kernel offers them on request. The game's objects are many
/// small allocations spread over the heap, and a frame reads them after its thread slept (waiting for the
/// display). By then most of their page translations are gone: each 4 KiB page costs a walk of the page
/// tables again, a 2 MiB one covers 512 of them.
class HugePageHeap {
public:
    /// Once per process, before the game loads its objects; later calls do nothing. The heap then takes
    /// 256 MiB of room at a time and keeps that much free at its top rather than giving it back. True when
    /// the room is advised; not when the allocator is not glibc's heap (a sanitizer's, say), or the kernel
    /// turns the advice down.
    static bool Enable();
};

}  // namespace engine
