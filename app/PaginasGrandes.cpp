// SPDX-License-Identifier: MIT
// Large blocks of memory on large pages. A mesh of millions of triangles is
// built into a few blocks of tens or hundreds of megabytes, each written
// once from start to end: on 4 KiB pages, a third of that building is the
// kernel faulting in fresh pages one by one. Where the system offers
// transparent huge pages on request (its "madvise" setting, Debian's
// default), every block from 4 MiB up is asked for them, so it faults in
// 2 MiB at a time. Nothing is zero-filled that the caller did not ask to be:
// the block comes from malloc as always, and goes back to free.
//
// This replaces the global operator new of the program alone (the model and
// its tests keep the standard one): the program is where the large meshes
// are made. Not in sanitized builds, whose run-time owns operator new.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t BlocoGrande = std::size_t { 4 } << 20;
constexpr std::uintptr_t Pagina = 4096;

void* Aloca(std::size_t Tamanho)
{
    void* p = std::malloc(Tamanho ? Tamanho : 1);
    if (!p)
        throw std::bad_alloc();
    if (Tamanho >= BlocoGrande) {
        // The advice covers the block's own whole pages (madvise takes no
        // less), whether malloc mapped it apart or took it from its heap.
        const auto inicio = (reinterpret_cast<std::uintptr_t>(p) + Pagina - 1) & ~(Pagina - 1);
        const auto fim = (reinterpret_cast<std::uintptr_t>(p) + Tamanho) & ~(Pagina - 1);
        madvise(reinterpret_cast<void*>(inicio), fim - inicio, MADV_HUGEPAGE);
    }
    return p;
}

} // namespace

void* operator new(std::size_t Tamanho)
{
    return Aloca(Tamanho);
}

void* operator new[](std::size_t Tamanho)
{
    return Aloca(Tamanho);
}
