/*
 * Reads and writes one prototype file. load reads the whole file into memory, and parse checks the
 * signature, reads the header fields and hands the rest to a body chosen by item type; bytes after
 * the body are kept as trailing. Saving reverses this into an in-memory stream, and only the
 * finished bytes go to saveGameFile together with the stamp of the last load. Every path fills a
 * Diagnostic, which is printed to the diagnostics stream and copied to the caller's when one is
 * given.
 */
#include "Proto.h"

#include "WholeFile.h"

#include <QFile>

#include <iostream>
#include <type_traits>

namespace arcanum {

// By default diagnostics are printed to standard output.
Proto::Proto()
    : diagnostics(&std::cout)
{
}

Proto::~Proto() = default;

namespace {

// Paths arrive as bytes; QFile::decodeName turns them into a QString the way Qt reads local file
// names.
QString decoded(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

int Proto::load(const std::string& path, Diagnostic* diagnostic)
{
    // Clearing first means a failed read leaves nothing of an earlier prototype behind, including
    // its file stamp.
    clear();
    Diagnostic refused { decoded(path) };
    QByteArray bytes;
    FileStamp stamp;
    if (!readWholeFile(refused.path, MAX_PROTO_FILE_SIZE, bytes, &refused, &stamp)) {
        refused.line.prepend(QStringLiteral("Proto::load() failed: "));
        print(refused, *diagnostics);
        if (diagnostic)
            *diagnostic = refused;
        return 0;
    }
    ibytestream in(bytes.toStdString());
    const int result = read(in, path, diagnostic);
    // fileName is set only after a full read or for an item type past ITEM_TRAP, so the stamp is
    // kept only in those cases.
    if (!fileName.empty())
        onDisk = stamp;
    return result;
}

int Proto::read(ibytestream& in, const std::string& name, Diagnostic* diagnostic)
{
    Diagnostic said { decoded(name) };
    const int result = parse(in, name, said);
    print(said, *diagnostics);
    if (diagnostic)
        *diagnostic = said;
    return result;
}

int Proto::parse(ibytestream& in, const std::string& name, Diagnostic& said)
{
    clear();
    std::uint32_t signature = 0;
    in.io(signature);
    // A file of one to three bytes would otherwise make up the rest of the
    // signature from zeros.
    if (signature != PROTO_SIGNATURE || in.ranShort()) {
        said.line = QStringLiteral("Proto::load() failed: wrong signature.");
        return 0;
    }
    // The header fields follow the signature in this order, each in its own width; write emits
    // them in the same order.
    in.io(unknown0, unknown1, itemIndex, unknown2, itemType);
    // Types past ITEM_TRAP get no body, but the name is still recorded.
    if (itemType > ITEM_TRAP) {
        fileName = name;
        said.line = QStringLiteral("Read method unimplemented fot ItemType: %1").arg(std::int32_t(itemType));
        return 0;
    }
    data = createBody(itemType);
    // A body that refuses its data leaves the model cleared, and the stream supplies the reason
    // and offset.
    if (data->read(in) == 0) {
        clear();
        said.line = QStringLiteral("Proto::load() failed: %1 in %2")
                        .arg(QString::fromStdString(in.refusalReason()), said.path);
        return 0;
    }
    // Whatever follows the body is written back unchanged by write, so unknown tail data survives
    // a save.
    trailing = in.rest();
    fileName = name;
    // Still loaded, but a save would write the missing fields as zeros: the
    // user has to hear of it.
    if (in.ranShort())
        said.line = QStringLiteral("Proto::load() incomplete: %1 ends after %2 bytes, inside the layout of "
                                   "its item type; the fields past its end read as zero")
                        .arg(said.path, QString::number(in.tell()));
    return 1;
}

int Proto::write(obytestream& out) const
{
    if (!data)
        return 0;
    out.io(PROTO_SIGNATURE, unknown0, unknown1, itemIndex, unknown2, itemType);
    if (data->write(out) == 0)
        return 0;
    out.write(trailing.data(), trailing.size());
    return 1;
}

int Proto::save(const std::string& path, Diagnostic* diagnostic)
{
    Diagnostic said;
    // Only Saved counts as success here; a status that asks a question is printed here, because
    // the consent overload leaves it unprinted.
    const SaveStatus status = save(path, SaveConsent(), &said);
    // With no one to ask, a save held back is a failure like any other.
    if (isQuestion(status))
        print(said, *diagnostics);
    if (diagnostic)
        *diagnostic = said;
    return status == SaveStatus::Saved ? 1 : 0;
}

SaveStatus Proto::save(const std::string& path, SaveConsent consent, Diagnostic* diagnostic)
{
    Diagnostic said { decoded(path) };
    // The target path reaches writeFile only through said; fileName is not changed by a save.
    const SaveStatus status = writeFile(consent, said);
    // A save held back for a question is the caller's to report, should the
    // answer be No.
    if (status == SaveStatus::Failed)
        print(said, *diagnostics);
    if (diagnostic)
        *diagnostic = said;
    return status;
}

SaveStatus Proto::writeFile(SaveConsent consent, Diagnostic& said)
{
    if (!data) {
        said.line = QStringLiteral("Proto::save() failed: no prototype body to write to %1").arg(said.path);
        return SaveStatus::Failed;
    }
    obytestream out;
    if (write(out) == 0) {
        said.line = QStringLiteral("Proto::save() failed: %1 for %2")
                        .arg(QString::fromStdString(out.refusalReason()), said.path);
        return SaveStatus::Failed;
    }
    // The whole file is built in memory first, so a refused body never reaches the disk.
    const SaveStatus status
        = saveGameFile(said.path, QByteArray::fromStdString(out.bytes()), onDisk, consent, &said);
    if (status != SaveStatus::Saved)
        said.line.prepend(QStringLiteral("Proto::save() failed: "));
    return status;
}

void Proto::clear()
{
    fileName.clear();
    onDisk = {};
    data.reset();
    trailing.clear();
}

// dynamic_cast gives null when there is no body or it is of another class, so each asX accessor
// returns null unless data holds that class.
template <class Body> static Body* bodyAs(const std::unique_ptr<Proto::Data>& data)
{
    return dynamic_cast<Body*>(data.get());
}

Proto::WallData* Proto::asWall() const
{
    return bodyAs<WallData>(data);
}

Proto::StaticData* Proto::asStatic() const
{
    return bodyAs<StaticData>(data);
}

Proto::MovableData* Proto::asMovable() const
{
    return bodyAs<MovableData>(data);
}

Proto::WeaponData* Proto::asWeapon() const
{
    return bodyAs<WeaponData>(data);
}

Proto::ArmorData* Proto::asArmor() const
{
    return bodyAs<ArmorData>(data);
}

Proto::ScrollData* Proto::asScroll() const
{
    return bodyAs<ScrollData>(data);
}

Proto::SchematicData* Proto::asSchematic() const
{
    return bodyAs<SchematicData>(data);
}

// The lambda uses only the pointee type of its argument to make a default-constructed body; if
// withBodyClass never calls it, the result stays null.
std::unique_ptr<Proto::Data> Proto::createBody(ItemType type)
{
    std::unique_ptr<Data> body;
    withBodyClass(type,
        [&body](auto* bodyClass) { body = std::make_unique<std::remove_pointer_t<decltype(bodyClass)>>(); });
    return body;
}

} // namespace arcanum
