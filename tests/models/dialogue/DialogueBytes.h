#pragma once

#include "DialogueFileNew.h"

#include <QByteArray>

#include <memory>

// A dialogue model read from and written to bytes in memory.
namespace dialogue_bytes {

inline std::unique_ptr<arcanum::DialogueFileNew> fromBytes(
    const QByteArray& bytes, arcanum::Diagnostic* said = nullptr)
{
    auto model = std::make_unique<arcanum::DialogueFileNew>(nullptr);
    model->read(bytes, said);
    return model;
}

// Empty when the model cannot be written.
inline QByteArray toBytes(const arcanum::DialogueFileNew& model)
{
    QByteArray bytes;
    model.toBytes(bytes);
    return bytes;
}

} // namespace dialogue_bytes
