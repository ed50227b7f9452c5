// Feeds arbitrary bytes to the message-file reader, as a message table and as
// an old-style dialogue table, touches every entry the editor would show and
// checks that a saved file reads back to the same bytes.
#include "DialogueFile.h"
#include "Mesfile.h"

#include <QTextCodec>

#include <cstdint>
#include <cstdlib>

namespace {

void touchEntries(const arcanum::Mesfile& model)
{
    for (const auto& entry : model.entries) {
        (void)entry->getLine();
        (void)entry->getValidationError();
        (void)entry->getInfoAbout(arcanum::Mesfile::ENTRY_INDEX);
        (void)entry->getInfoAbout(arcanum::Mesfile::ENTRY_COMMENT);
        // Only sound entries are sure to hold every item; the others report
        // the missing ones on standard error, which would flood the run.
        if (entry->isValid())
            for (int i = 0; i < entry->getItemCount(); ++i)
                (void)entry->getInfoAbout(arcanum::Mesfile::EntryType(i));
    }
}

bool mayHoldByteOrderMark(const QByteArray& bytes)
{
    return bytes.contains("\xEF\xBB\xBF") || bytes.contains("\xFF\xFE") || bytes.contains("\xFE\xFF");
}

template <typename Model> void roundTrip(const QByteArray& bytes, QTextCodec* codec)
{
    Model model;
    if (!model.read(bytes, codec))
        return;
    touchEntries(model);
    const QByteArray saved = model.toBytes(codec);

    // A zero-width no-break space (the byte-order mark's character) inside
    // the text may turn into a mark at the start of the saved file, or be
    // dropped by a codec that cannot write it; and a saved file that begins
    // with a mark's bytes (such as Windows-1251 text starting with "п»ї") is
    // read in that mark's encoding. The others must come back unchanged.
    if (!mayHoldByteOrderMark(bytes) && !QTextCodec::codecForUtfText(saved, nullptr)) {
        Model again;
        if (!saved.isEmpty() && (!again.read(saved, codec) || again.toBytes(codec) != saved))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    static QTextCodec* const cyrillic = QTextCodec::codecForName("windows-1251");
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    roundTrip<arcanum::Mesfile>(bytes, utf8);
    roundTrip<arcanum::DialogueFile>(bytes, utf8);
    roundTrip<arcanum::Mesfile>(bytes, cyrillic);
    return 0;
}
