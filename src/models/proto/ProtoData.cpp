/*
 * Reads and writes the wall, static and movable body blocks through stream.io, each returning 1
 * unless the stream refused a record. The movable list here walks the same fields in the same
 * order as MovableData::transfer, which the weapon, armor and other movable tails build on.
 */
#include "Proto.h"

namespace arcanum {

namespace {

// The movable block's fields, once, in file order; read and write both go
// through this list.
template <class Self, class Stream> void transferMovable(Self& self, Stream& stream)
{
    // kept3 is 13 bytes here against 9 for static bodies, so the two block layouts differ in
    // length by four bytes.
    ObjectBlock<13>::transfer(self, stream);
    stream.io(self.scripts, self.sound, self.kept11, self.itemFlags1, self.itemFlags2, self.itemFlags3,
        self.kept12, self.weight, self.magickalWeight, self.worth, self.manaStore, self.kept13, self.kept14,
        self.kept15, self.magickComplexity, self.kept16, self.kept17, self.effectIndex, self.kept18,
        self.spellsManaStore);
}

} // namespace

int Proto::WallData::read(ibytestream& in)
{
    in.io(unknown);
    return streamResult(in);
}

int Proto::WallData::write(obytestream& out) const
{
    out.io(unknown);
    return streamResult(out);
}

int Proto::StaticData::read(ibytestream& in)
{
    transfer(*this, in);
    return streamResult(in);
}

int Proto::StaticData::write(obytestream& out) const
{
    transfer(*this, out);
    return streamResult(out);
}

int Proto::MovableData::read(ibytestream& in)
{
    transferMovable(*this, in);
    return streamResult(in);
}

int Proto::MovableData::write(obytestream& out) const
{
    transferMovable(*this, out);
    return streamResult(out);
}

} // namespace arcanum
