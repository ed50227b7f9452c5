// Feeds arbitrary bytes to the message-file reader, as a message table and as
// an old-style dialogue table, in UTF-8 and in two 8-bit code pages, and
// checks what a user relies on:
// - the reader's word on whether the encoding read the file exactly is the
//   definition itself: decoding and encoding again give back the bytes after
//   any byte-order mark, in the encoding chosen, and bytes that are UTF-8
//   with letters beyond ASCII are read as UTF-8;
// - a file not read exactly is never written;
// - a file read exactly is written, and reading what was written gives the
//   same model, every field of every entry, and writing it again the same
//   bytes.
// Byte-order marks in the input are covered like everything else: the mark is
// not part of the text and is not written back. The one exception is a saved
// file whose own first bytes spell a mark (a text beginning with U+FEFF, or
// with "п»ї" in windows-1251, "ÿþ" in Latin-1): reading it back follows the
// mark, so the text read is not the text saved. For those the check is the
// strongest that holds: the file read back is either reported as not read
// exactly, and so never written, or it is written, and what it writes passes
// this whole check in turn (each turn drops one mark, so the turns end).
#include "DialogueFile.h"
#include "Mesfile.h"

#include <QStringDecoder>
#include <QTextCodec>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using arcanum::Mesfile;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void touchEntries(const Mesfile& model)
{
    for (const auto& entry : model.entries) {
        (void)entry->getInfoAbout(Mesfile::ENTRY_INDEX);
        (void)entry->getInfoAbout(Mesfile::ENTRY_COMMENT);
        // Only sound entries are sure to hold every item; the others report
        // the missing ones on standard error, which would flood the run.
        if (entry->isValid())
            for (int i = 0; i < entry->getItemCount(); ++i)
                (void)entry->getInfoAbout(Mesfile::EntryType(i));
    }
}

// Every field the model and its entries show. An entry that failed to parse
// is all made from its text as read (its line), so equal lines give equal
// entries.
bool sameModel(const Mesfile& a, const Mesfile& b)
{
    if (a.commentary != b.commentary || a.getEntryCount() != b.getEntryCount())
        return false;
    for (int i = 0; i < a.getEntryCount(); ++i) {
        const Mesfile::Entry& x = *a.entries[i];
        const Mesfile::Entry& y = *b.entries[i];
        if (x.isValid() != y.isValid() || x.getValidationError() != y.getValidationError()
            || x.getMesIndex() != y.getMesIndex() || x.getComment() != y.getComment()
            || x.getLine() != y.getLine() || x.getItemCount() != y.getItemCount())
            return false;
        if (x.isValid())
            for (int item = 0; item < x.getItemCount(); ++item)
                if (x.getItemAt(item) != y.getItemAt(item))
                    return false;
    }
    return true;
}

int markLength(const QByteArray& bytes)
{
    QTextCodec* marked = QTextCodec::codecForUtfText(bytes, nullptr);
    if (!marked)
        return 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return 3;
    const int mib = marked->mibEnum();
    return mib == 1017 || mib == 1018 || mib == 1019 ? 4 : 2;
}

// The definition: the codec that reads the file gives back its bytes, and
// the bytes are not UTF-8 text that another codec merely happens to keep.
bool readsExactly(const QByteArray& bytes, QTextCodec* chosen)
{
    QTextCodec* reader = QTextCodec::codecForUtfText(bytes, chosen);
    if (reader->mibEnum() != chosen->mibEnum())
        return false;
    if (chosen->fromUnicode(reader->toUnicode(bytes)) != bytes.mid(markLength(bytes)))
        return false;
    constexpr int UTF8_MIB = 106;
    if (chosen->mibEnum() == UTF8_MIB
        || !std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; }))
        return true;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    (void)QString(utf8.decode(bytes));
    return utf8.hasError();
}

template <typename Model> void roundTrip(const QByteArray& bytes, QTextCodec* codec, int turn = 0)
{
    Model first;
    if (!first.read(bytes, codec)) {
        check(bytes.isEmpty());
        return;
    }
    touchEntries(first);
    check(first.getEncodingProblem().isEmpty() == readsExactly(bytes, codec));
    QByteArray saved;
    if (!first.getEncodingProblem().isEmpty()) {
        check(!first.encode(codec, saved) && saved.isEmpty());
        return;
    }
    check(first.encode(codec, saved));

    Model again;
    check(again.read(saved, codec));
    QByteArray savedAgain;
    const bool written = again.encode(codec, savedAgain);
    if (markLength(saved) > 0) {
        check(written == again.getEncodingProblem().isEmpty());
        check(savedAgain.size() < saved.size() && turn < 4096);
        if (written)
            roundTrip<Model>(savedAgain, codec, turn + 1);
        return;
    }
    check(sameModel(first, again));
    // Dropping a lone carriage return, as the format does, can join the bytes
    // around it into UTF-8 that the reader then names as such; that file is
    // not written again.
    check(again.getEncodingProblem().isEmpty() == readsExactly(saved, codec));
    check(written == again.getEncodingProblem().isEmpty());
    check(!written || savedAgain == saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    static QTextCodec* const cyrillic = QTextCodec::codecForName("windows-1251");
    static QTextCodec* const latin1 = QTextCodec::codecForName("ISO-8859-1");
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    roundTrip<arcanum::Mesfile>(bytes, utf8);
    roundTrip<arcanum::DialogueFile>(bytes, utf8);
    roundTrip<arcanum::Mesfile>(bytes, cyrillic);
    roundTrip<arcanum::DialogueFile>(bytes, latin1);
    return 0;
}
