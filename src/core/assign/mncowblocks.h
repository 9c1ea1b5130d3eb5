// A fixed-size array kept in blocks that copies share until one of them
// writes: a copy costs one pointer per block, and a write copies only the
// block it falls in. The candidate seatings of the search use it so that a
// child pays for the seats and tables its operator changed, not for the plan.
//
// The reference counts are plain ints: candidates live on one thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template<typename T, int BlockBits> class MNCowBlocks
{
public:
    static constexpr int BlockSize = 1 << BlockBits;

    MNCowBlocks() = default;
    MNCowBlocks(int size, const T &value) : m_size(size)
    {
        try {
            m_blocks.reserve(size_t((size + BlockSize - 1) / BlockSize));
            for (int i = 0; i < size; i += BlockSize) {
                Block *block = new Block;
                std::fill(std::begin(block->items), std::end(block->items), value);
                m_blocks.push_back(block);
            }
        } catch (...) {
            release();
            throw;
        }
    }
    MNCowBlocks(const MNCowBlocks &other) : m_blocks(other.m_blocks), m_size(other.m_size)
    {
        for (Block *block : m_blocks)
            ++block->refs;
    }
    MNCowBlocks &operator=(const MNCowBlocks &other)
    {
        if (this != &other) {
            MNCowBlocks copy(other);
            swap(copy);
        }
        return *this;
    }
    ~MNCowBlocks() { release(); }

    void swap(MNCowBlocks &other) noexcept
    {
        m_blocks.swap(other.m_blocks);
        std::swap(m_size, other.m_size);
    }

    int size() const { return m_size; }
    const T &at(int i) const { return m_blocks[size_t(i >> BlockBits)]->items[i & Mask]; }
    // The item, after giving its block to this array alone.
    T &write(int i)
    {
        Block *&block = m_blocks[size_t(i >> BlockBits)];
        if (block->refs > 1) {
            Block *own = new Block(*block);
            own->refs = 1;
            --block->refs;
            block = own;
        }
        return block->items[i & Mask];
    }
    void set(int i, const T &value)
    {
        // A write that changes nothing keeps the block shared.
        if (!(at(i) == value))
            write(i) = value;
    }

private:
    static constexpr int Mask = BlockSize - 1;
    struct Block
    {
        int refs = 1;
        T items[BlockSize];
    };

    void release()
    {
        for (Block *block : m_blocks) {
            if (--block->refs == 0)
                delete block;
        }
        m_blocks.clear();
    }

    std::vector<Block *> m_blocks;
    int m_size = 0;
};
