#include "EntryArena.h"

#include <algorithm>

namespace arcanum {

namespace {

// Blocks double from small to large, so a file of three entries takes a
// kilobyte or two and one of a hundred thousand some three hundred blocks of
// 64 KB, each small enough for the allocator to reuse.
constexpr std::size_t FIRST_OBJECT_BLOCK = 1024;
constexpr std::size_t LARGEST_OBJECT_BLOCK = 64 * 1024;
constexpr qsizetype FIRST_TEXT_BLOCK = 512;
constexpr qsizetype LARGEST_TEXT_BLOCK = 32 * 1024;

} // namespace

EntryArena::~EntryArena()
{
    releaseUnusedReferences();
}

void* EntryArena::allocate(std::size_t size, std::size_t alignment)
{
    std::size_t start = (objectUsed + alignment - 1) / alignment * alignment;
    if (objectBlocks.empty() || start + size > objectBlockSize) {
        objectBlockSize = std::max(size,
            objectBlocks.empty() ? FIRST_OBJECT_BLOCK : std::min(2 * objectBlockSize, LARGEST_OBJECT_BLOCK));
        // new[] aligns for every fundamental type, which is all an entry holds.
        objectBlocks.emplace_back(new std::byte[objectBlockSize]);
        start = 0;
    }
    objectUsed = start + size;
    return objectBlocks.back().get() + start;
}

void EntryArena::startTextBlock(qsizetype atLeast)
{
    releaseUnusedReferences();
    const qsizetype grown = textData ? std::min(2 * textBlock.size(), LARGEST_TEXT_BLOCK) : FIRST_TEXT_BLOCK;
    // Exactly this size: a resized string would round its block up to the
    // next power of two.
    textBlock = QString(std::max(atLeast, grown), Qt::Uninitialized);
    textData = reinterpret_cast<char16_t*>(textBlock.data());
    textUsed = 0;
    // Every text takes two characters at least (one and its '\0'): the
    // references of as many texts as the block can hold are taken in one
    // step. Taking them one by one, each a locked increment, cost a tenth
    // of reading a file.
    referencesAhead = static_cast<int>(textBlock.size() / 2);
    textBlock.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(referencesAhead);
}

void EntryArena::releaseUnusedReferences()
{
    // The arena's own string still holds the block, so it cannot drop to
    // nothing here.
    if (textData)
        textBlock.data_ptr().d_ptr()->ref_.fetchAndSubRelaxed(referencesAhead);
    referencesAhead = 0;
}

QString EntryArena::keep(QStringView text)
{
    if (text.isEmpty())
        return QString();
    // Each text is followed by a '\0', as the toolkit expects of the
    // characters of every QString.
    const qsizetype needed = text.size() + 1;
    if (!textData || textBlock.size() - textUsed < needed)
        startTextBlock(needed);
    char16_t* const start = textData + textUsed;
    std::copy(text.utf16(), text.utf16() + text.size(), start);
    start[text.size()] = u'\0';
    textUsed += needed;

    // A string whose characters start inside the block and that holds one
    // of its references: the same sharing the toolkit uses between copies of
    // one string, without a heap block per text.
    --referencesAhead;
    return QString(QString::DataPointer(textBlock.data_ptr().d_ptr(), start, text.size()));
}

} // namespace arcanum
