// Large buffers written once after they are made (a file read whole, its
// decoded text, the cells of an import source): the system is asked to back
// them with huge pages, so that their first writes cost one page fault per
// 2 MB instead of one per 4 KB, which on a virtual machine is most of the
// time spent reading a large file.
#pragma once

#include <QList>
#include <QtGlobal>

#include <algorithm>

// For the whole huge pages of [data, data + bytes), which nothing has
// written yet; nothing where the system has no such pages.
void adviseHugePages(void *data, qsizetype bytes);

// Room for more elements at the end of the list, grown by half its size at
// least: the elements are moved into a new buffer advised as above before
// anything is written to it.
template<typename T> void reserveLarge(QList<T> &list, qsizetype more)
{
    const qsizetype needed = list.size() + more;
    if (needed <= list.capacity())
        return;
    QList<T> grown;
    grown.reserve(std::max(needed, list.capacity() + list.capacity() / 2));
    adviseHugePages(grown.data(), grown.capacity() * qsizetype(sizeof(T)));
    grown.append(list);
    list = std::move(grown);
}
