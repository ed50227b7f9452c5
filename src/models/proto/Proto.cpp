#include "Proto.h"

#include <QFile>
#include <QSaveFile>

#include <iostream>

namespace arcanum {

namespace {

// Replaces the file only once every byte has reached a temporary file next to
// it; where the folder does not allow a temporary file, writes in place.
bool commitFile(const std::string& path, const std::string& bytes, bool& opened)
{
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    file.setDirectWriteFallback(true);
    opened = file.open(QIODevice::WriteOnly);
    if (!opened)
        return false;
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

Proto::Proto()
    : diagnostics(&std::cout)
{
}

Proto::~Proto() = default;

int Proto::fail(const std::string& line) const
{
    *diagnostics << line << std::endl;
    return 0;
}

int Proto::load(const std::string& path)
{
    clear();
    ibytestream in;
    if (!in.open(path))
        return fail("Proto::load() failed: can't open " + path);
    return read(in, path);
}

int Proto::read(ibytestream& in, const std::string& name)
{
    clear();
    std::uint32_t signature = 0;
    in.io(signature);
    if (signature != PROTO_SIGNATURE)
        return fail("Proto::load() failed: wrong signature.");
    in.io(unknown0, unknown1, itemIndex, unknown2, itemType);
    if (itemType > ITEM_TRAP) {
        fileName = name;
        return fail("Read method unimplemented fot ItemType: " + std::to_string(std::int32_t(itemType)));
    }
    data = createBody(itemType);
    if (data->read(in) == 0) {
        clear();
        return fail("Proto::load() failed: " + in.refusalReason() + " in " + name);
    }
    trailing = in.rest();
    fileName = name;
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

int Proto::save(const std::string& path) const
{
    if (!data)
        return fail("Proto::save() failed: no prototype body to write to " + path);
    obytestream out;
    if (write(out) == 0)
        return fail("Proto::save() failed: " + out.refusalReason() + " for " + path);
    bool opened = false;
    if (!commitFile(path, out.bytes(), opened))
        return fail(
            (opened ? "Proto::save() failed: can't write " : "Proto::save() failed: can't open ") + path);
    return 1;
}

void Proto::clear()
{
    fileName.clear();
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
    switch (type) {
    case ITEM_WALL:
        return std::make_unique<WallData>();
    case ITEM_PORTAL:
        return std::make_unique<PortalData>();
    case ITEM_CONTAINER:
        return std::make_unique<ContainerData>();
    case ITEM_SCENERY:
        return std::make_unique<SceneryData>();
    case ITEM_PROJECTILE:
        return std::make_unique<ProjectileData>();
    case ITEM_WEAPON:
        return std::make_unique<WeaponData>();
    case ITEM_AMMO:
        return std::make_unique<AmmoData>();
    case ITEM_ARMOR:
        return std::make_unique<ArmorData>();
    case ITEM_GOLD:
        return std::make_unique<GoldData>();
    case ITEM_FOOD:
        return std::make_unique<FoodData>();
    case ITEM_SCROLL:
        return std::make_unique<ScrollData>();
    case ITEM_KEY:
        return std::make_unique<KeyData>();
    case ITEM_KEYRING:
        return std::make_unique<KeyringData>();
    case ITEM_SCHEMATIC:
        return std::make_unique<SchematicData>();
    case ITEM_GENERIC:
        return std::make_unique<GenericData>();
    case ITEM_PC:
        return std::make_unique<PCData>();
    case ITEM_NPC:
        return std::make_unique<NPCData>();
    case ITEM_TRAP:
        return std::make_unique<TrapData>();
    }
    return nullptr;
}

} // namespace arcanum
