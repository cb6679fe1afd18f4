#pragma once

namespace engine {

/// Backs the main heap with huge pages where the kernel offers them on request. The game's objects are many
/// small allocations spread over the heap, and a frame reads them after its thread slept (waiting for the
/// display). By then most of their page translations are gone: each 4 KiB page costs a walk of the page
/// tables again, a 2 MiB one covers 512 of them.
///
/// Where the kernel can gather pages already in use into huge ones (`MADV_COLLAPSE`), a load runs on small
/// pages and `Settle` gathers what it made, on a thread of its own. A fresh huge page is a whole 2 MiB the
/// kernel must find and clear at once: on a virtual machine whose host took back the guest's free memory,
/// the 20-odd a level's load faulted in took about 0.4 s of the game thread's start. Elsewhere the room is
/// advised for huge pages at once, and the load's own faults bring them in.
class HugePageHeap {
public:
    /// Once per process, before the game loads its objects; later calls do nothing. The heap then takes
    /// 256 MiB of room at a time and keeps that much free at its top rather than giving it back. True when
    /// the room is advised or will be gathered; not when the allocator is not glibc's heap (a sanitizer's,
    /// say), or the kernel turns both down.
    static bool Enable();

    /// After a load, once the run starts: the heap's part in use is gathered into huge pages on the
    /// heap's own thread, while the game goes on. Allocates nothing, and does nothing unless `Enable`
    /// chose gathering.
    static void Settle();

    /// What `Settle` has done on its thread, here and now: true when some of the part in use was gathered,
    /// or lay in huge pages already.
    static bool SettleNow();
};

}  // namespace engine
