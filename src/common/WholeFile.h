#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Every reader and writer of game files goes through these two steps, so
// that each file is opened, refused and replaced the same way.
namespace arcanum {

// The largest file each reader takes, far above any file of the game, so that
// a wrong or hostile file is refused before it is read.
constexpr qint64 MAX_TEXT_FILE_SIZE = 64 * 1024 * 1024; // .mes, .dlg
constexpr qint64 MAX_SCRIPT_FILE_SIZE = 16 * 1024 * 1024; // .scr
constexpr qint64 MAX_PROTO_FILE_SIZE = 16 * 1024 * 1024; // .pro
constexpr qint64 MAX_ART_FILE_SIZE = 256 * 1024 * 1024; // .art
constexpr qint64 MAX_PALETTE_FILE_SIZE = 16 * 1024 * 1024; // .vxp

// Reads the whole regular file at path. A directory, FIFO, device or socket,
// and a file larger than maxSize, are refused before a byte is read, and
// opening never waits for a writer. On failure bytes is empty and error (when
// given) holds one line naming the path.
bool readWholeFile(const QString& path, qint64 maxSize, QByteArray& bytes, QString* error = nullptr);

// Replaces the file at path with bytes, or leaves it exactly as it was: the
// bytes go to a temporary file beside it, which is renamed over it only when
// every write and the final flush succeeded. Nothing is ever written in place;
// a folder that cannot take the temporary file is refused, naming the folder.
// The file keeps its permissions. On failure error (when given) holds one
// line naming the path and the reason.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace arcanum
