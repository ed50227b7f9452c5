#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace arcanum {

// Storage for the entries of one loaded file and for their texts, taken from a
// few large blocks. A file of a hundred thousand entries would otherwise be
// several hundred thousand heap blocks, and allocating and freeing them cost
// more than reading and writing the file itself.
class EntryArena {
public:
    EntryArena() = default;
    ~EntryArena();
    EntryArena(const EntryArena&) = delete;
    EntryArena& operator=(const EntryArena&) = delete;

    // An object built in the arena. The arena frees its memory but never runs
    // its destructor: whoever holds the object does.
    template <class T, class... Args> T* create(Args&&... args)
    {
        return new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }

    // A copy of text that lives in one of the arena's text blocks and shares
    // it the way copies of one QString share their characters: the block
    // stays as long as any text in it does, so copies handed to widgets may
    // outlive the arena, and changing one gives it characters of its own.
    QString keep(QStringView text);

private:
    void* allocate(std::size_t size, std::size_t alignment);
    void startTextBlock(qsizetype atLeast);
    void releaseUnusedReferences();

    std::vector<std::unique_ptr<std::byte[]>> objectBlocks;
    std::size_t objectBlockSize = 0;
    std::size_t objectUsed = 0;

    QString textBlock;
    char16_t* textData = nullptr;
    qsizetype textUsed = 0;
    // References to the current text block taken ahead for texts to come.
    int referencesAhead = 0;
};

} // namespace arcanum
