#include "mnmemory.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void adviseHugePages(void *data, qsizetype bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr page = quintptr(2) << 20;
    const quintptr begin = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(data) + quintptr(std::max<qsizetype>(bytes, 0))) & ~(page - 1);
    // Advice only: where it is not taken, the pages are the usual ones.
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}
