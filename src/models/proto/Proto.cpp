#include "Proto.h"

#include "WholeFile.h"

#include <QFile>

#include <iostream>
#include <type_traits>

namespace arcanum {

Proto::Proto()
    : diagnostics(&std::cout)
{
}

Proto::~Proto() = default;

int Proto::report(const std::string& line, std::string* diagnostic) const
{
    *diagnostics << line << std::endl;
    if (diagnostic)
        *diagnostic = line;
    return 0;
}

int Proto::load(const std::string& path, std::string* diagnostic)
{
    clear();
    QByteArray bytes;
    QString reason;
    FileStamp stamp;
    if (!readWholeFile(
            QFile::decodeName(QByteArray::fromStdString(path)), MAX_PROTO_FILE_SIZE, bytes, &reason, &stamp))
        return report("Proto::load() failed: " + QFile::encodeName(reason).toStdString(), diagnostic);
    ibytestream in(bytes.toStdString());
    const int result = read(in, path, diagnostic);
    if (!fileName.empty())
        onDisk = stamp;
    return result;
}

int Proto::read(ibytestream& in, const std::string& name, std::string* diagnostic)
{
    clear();
    if (diagnostic)
        diagnostic->clear();
    std::uint32_t signature = 0;
    in.io(signature);
    // A file of one to three bytes would otherwise make up the rest of the
    // signature from zeros.
    if (signature != PROTO_SIGNATURE || in.ranShort())
        return report("Proto::load() failed: wrong signature.", diagnostic);
    in.io(unknown0, unknown1, itemIndex, unknown2, itemType);
    if (itemType > ITEM_TRAP) {
        fileName = name;
        return report(
            "Read method unimplemented fot ItemType: " + std::to_string(std::int32_t(itemType)), diagnostic);
    }
    data = createBody(itemType);
    if (data->read(in) == 0) {
        clear();
        return report("Proto::load() failed: " + in.refusalReason() + " in " + name, diagnostic);
    }
    trailing = in.rest();
    fileName = name;
    // Still loaded, but a save would write the missing fields as zeros: the
    // user has to hear of it.
    if (in.ranShort())
        report("Proto::load() incomplete: " + name + " ends after " + std::to_string(in.tell())
                + " bytes, inside the layout of its item type; the fields past its end read as zero",
            diagnostic);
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

int Proto::save(const std::string& path, std::string* diagnostic)
{
    std::string line;
    const SaveStatus status = save(path, SaveConsent(), &line);
    // With no one to ask, a save held back is a failure like any other.
    if (status == SaveStatus::ChangedOnDisk || status == SaveStatus::FolderTakesNoNewFiles)
        report(line, nullptr);
    if (diagnostic)
        *diagnostic = line;
    return status == SaveStatus::Saved ? 1 : 0;
}

SaveStatus Proto::save(const std::string& path, SaveConsent consent, std::string* diagnostic)
{
    if (diagnostic)
        diagnostic->clear();
    if (!data) {
        report("Proto::save() failed: no prototype body to write to " + path, diagnostic);
        return SaveStatus::Failed;
    }
    obytestream out;
    if (write(out) == 0) {
        report("Proto::save() failed: " + out.refusalReason() + " for " + path, diagnostic);
        return SaveStatus::Failed;
    }
    QString error;
    const SaveStatus status = saveGameFile(QFile::decodeName(QByteArray::fromStdString(path)),
        QByteArray::fromStdString(out.bytes()), onDisk, consent, &error);
    const std::string line = "Proto::save() failed: " + QFile::encodeName(error).toStdString();
    // A save held back for a question is the caller's to report, should the
    // answer be No.
    if (status == SaveStatus::Failed)
        report(line, diagnostic);
    else if (status != SaveStatus::Saved && diagnostic)
        *diagnostic = line;
    return status;
}

void Proto::clear()
{
    fileName.clear();
    onDisk = {};
    data.reset();
    trailing.clear();
}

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

std::unique_ptr<Proto::Data> Proto::createBody(ItemType type)
{
    std::unique_ptr<Data> body;
    withBodyClass(type,
        [&body](auto* bodyClass) { body = std::make_unique<std::remove_pointer_t<decltype(bodyClass)>>(); });
    return body;
}

} // namespace arcanum
