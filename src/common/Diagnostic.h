#pragma once

#include <QString>

#include <exception>
#include <iosfwd>
#include <utility>

namespace arcanum {

// What a reader or a writer has to tell about one file: the file, and the one
// line the user is shown. Empty while there is nothing to tell. Whether the
// file was refused, read only in part or its save held back for a question,
// the result that comes with it says.
struct Diagnostic {
    Diagnostic() = default;
    // Nothing to tell yet about the file at path.
    explicit Diagnostic(QString path, QString line = QString())
        : path(std::move(path))
        , line(std::move(line))
    {
    }

    QString path;
    QString line;

    bool isEmpty() const { return line.isEmpty(); }
};

// Writes said's line, when it has one, on a model's channel: a stream
// (standard output, unless a caller redirects it) or the Qt warning channel.
void print(const Diagnostic& said, std::ostream& out);
void warn(const Diagnostic& said);

// Runs work, the whole of one read or save, and returns what it returns.
// Nothing below throws on purpose; what can escape is std::bad_alloc, when
// memory runs out while a file of tens or hundreds of megabytes is decoded,
// parsed or built. That ends the job as failed, and said, which names the
// file already, gets the exception's description after prefix as its line.
template <class Result, class Work>
Result guarded(Diagnostic& said, const QString& prefix, Result failed, Work&& work)
{
    try {
        return work();
    } catch (const std::exception& exception) {
        said.line = prefix + QString::fromLocal8Bit(exception.what());
        return failed;
    }
}

} // namespace arcanum
